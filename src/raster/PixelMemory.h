#pragma once

#include <cstddef>
#include <cstdint>

namespace lumbra {

// The memory of one surface's pixels, left unwritten when made: the surface writes each pixel before it
// reads one. Small memory comes from the heap, large memory from the large buffers (see PixelBuffers.h).
class PixelMemory {
public:
    PixelMemory() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit PixelMemory(std::size_t count);
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    ~PixelMemory() { release(); }

    std::uint32_t* data() { return data_; }
    const std::uint32_t* data() const { return data_; }
    std::size_t size() const { return count_; }

    // The pixels are never written again: large memory becomes read-only, so that a write, which would
    // show in the copies sharing its pages, stops the program instead.
    void freeze();
    bool isFrozen() const { return frozen_; }
    // Writable memory holding the same pixels. The copy of frozen large memory shares its pages until it
    // writes them, each page copied by the system at its first write; other memory is copied whole.
    PixelMemory copy() const;

private:
    bool isLarge() const;
    void release();

    std::uint32_t* data_ = nullptr;
    std::size_t count_ = 0;
    int file_ = -1;  // the memory file of large memory of its own
    bool frozen_ = false;
};

}  // namespace lumbra
