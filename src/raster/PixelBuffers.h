#pragma once

#include <cstddef>
#include <cstdint>

namespace lumbra {

// Where the pixels of large surfaces (8 MB and more) live: each in a memory file of its own, mapped shared.
// A frozen buffer (one never written again) can then be copied without copying: the copy maps the same
// file privately, and the system copies a page of it only when the copy first writes there. The first
// drawing on a big picture thus costs the pages it touches, not the picture.
//
// The catch of a private mapping: a page that the copy has not written yet still shows the file, so a
// write to the file would show through. The file is written only through its buffer, which is made
// read-only when frozen, and a frozen buffer goes back to the system when let go, never to the spares.
//
// A large buffer let go that was never frozen is kept as a spare, for the next surface of its size to
// take: erasing a big canvas or a new picture on it then writes into memory already mapped, instead of
// memory that the system must first find and clear. The spares are bounded (see sparePixelBytes), given
// back before a request that cannot be met otherwise, and hold whatever pixels they held: a surface that
// takes one writes every pixel before it is read.
struct LargeBuffer {
    std::uint32_t* memory = nullptr;
    int file = -1;  // -1 for a private copy, whose written pages are in no file
};

bool isLargeBuffer(std::size_t bytes);
// A buffer of its own file, its pixels unwritten or as a spare left them; throws std::bad_alloc.
LargeBuffer takeLargeBuffer(std::size_t bytes);
// The pages of a frozen buffer's file, mapped privately; throws std::bad_alloc.
std::uint32_t* mapPrivateCopy(int file, std::size_t bytes);
// Makes the buffer read-only for good: a write to it from now on stops the program at once.
void freezeLargeBuffer(std::uint32_t* memory, std::size_t bytes);
// Lets the buffer go: kept as a spare when `reusable` (a buffer of its own file, never frozen), otherwise
// given back to the system.
void giveBackLargeBuffer(LargeBuffer buffer, std::size_t bytes, bool reusable);

// The bytes kept in spares. A few are kept, none larger than the largest buffer in use and all of them
// together at most half what the buffers in use hold, so that memory kept idle stays a part of what the
// pictures being worked on hold and goes once they go.
std::size_t sparePixelBytes();

// Whether a buffer of this many bytes outgrows the cache, so that writing it whole is best done by the
// stream functions below: their stores go to memory without first reading each line they overwrite,
// which plain stores must, and so move half the bytes.
bool outgrowsCache(std::size_t bytes);
void streamFill(std::uint32_t* to, std::size_t count, std::uint32_t value);
void streamCopy(const std::uint32_t* from, std::uint32_t* to, std::size_t count);

}  // namespace lumbra
