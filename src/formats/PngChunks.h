#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lumbra {

// Whether each chunk of a PNG stream that libpng reads whole, from the signature to the end chunk or the
// end of the bytes, lies inside the bytes. libpng sets aside the memory that a text or profile chunk
// claims before it reads it, so a file of a few hundred bytes that names a chunk of 2 GiB has it ask for
// 2 GiB, for a chunk it can never read; such a file is refused before it reaches Qt. The image data are
// read as they come, so data cut short (a file half downloaded) are left for libpng to find out.
bool pngChunksFit(std::span<const std::uint8_t> png);

// How many bytes of image data (IDAT chunks) the stream holds, counting only those inside the bytes.
std::uint64_t pngImageDataBytes(std::span<const std::uint8_t> png);

// The signature a PNG stream starts with.
bool startsAsPng(std::span<const std::uint8_t> bytes);

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size that the header chunk, the first of every PNG stream, names; none when there is no header chunk.
std::optional<PngSize> pngHeaderSize(std::span<const std::uint8_t> png);

}  // namespace lumbra
