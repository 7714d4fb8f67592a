#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace lumbra {

// Where the pixels of surfaces live. A large buffer (8 MB and more) is asked for in huge pages where the
// system has them: a 40-megapixel picture then costs a few hundred page faults instead of forty thousand.
// A large buffer let go is kept as a spare, for the next surface of its size to take: erasing a big
// canvas, a new picture on it or its first drawing then writes into memory already mapped, instead of
// memory that the system must first find and clear. The spares are bounded (see sparePixelBytes), given
// back before a request that cannot be met otherwise, and hold whatever pixels they held: a surface that
// takes one writes every pixel before it is read.
void* allocatePixelMemory(std::size_t bytes);
void freePixelMemory(void* memory, std::size_t bytes);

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

// Leaves the pixels of a new surface unwritten, for one that is written whole next (decoded, composed,
// filled): each pixel is then written once, not cleared first.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    T* allocate(std::size_t count) { return static_cast<T*>(allocatePixelMemory(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) { freePixelMemory(memory, count * sizeof(T)); }
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
    friend bool operator==(const UnfilledAllocator&, const UnfilledAllocator&) { return true; }
};

}  // namespace lumbra
