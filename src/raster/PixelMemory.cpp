/*
 * Owns one block of pixels, taken from the heap or from the mapped large buffers by its size
 * alone. Size, file and frozen flag later decide how the block is copied and let go, so they move
 * and reset together with the pointer.
 */
#include "raster/PixelMemory.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "raster/PixelBuffers.h"

namespace lumbra {

PixelMemory::PixelMemory(std::size_t count) {
    if (count == 0) return;
    // Tested by division, because the product would wrap round to a small size and be allocated.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (isLargeBuffer(bytes)) {
        const LargeBuffer buffer = takeLargeBuffer(bytes);
        data_ = buffer.memory;
        file_ = buffer.file;
    } else {
        data_ = static_cast<std::uint32_t*>(::operator new(bytes));
    }
    count_ = count;
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      file_(std::exchange(other.file_, -1)),
      frozen_(std::exchange(other.frozen_, false)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this == &other) return *this;
    release();
    data_ = std::exchange(other.data_, nullptr);
    count_ = std::exchange(other.count_, 0);
    file_ = std::exchange(other.file_, -1);
    frozen_ = std::exchange(other.frozen_, false);
    return *this;
}

bool PixelMemory::isLarge() const { return isLargeBuffer(count_ * sizeof(std::uint32_t)); }

void PixelMemory::release() {
    if (data_ == nullptr) return;
    // Relies on count_ being unchanged since allocation: 2097152 pixels (8 MB) were mapped, one
    // fewer came from the heap.
    if (isLarge())
        giveBackLargeBuffer({data_, file_}, count_ * sizeof(std::uint32_t), file_ >= 0 && !frozen_);
    else
        ::operator delete(data_);
    data_ = nullptr;
    count_ = 0;
    file_ = -1;
    frozen_ = false;
}

void PixelMemory::freeze() {
    if (frozen_ || data_ == nullptr) return;
    if (isLarge()) freezeLargeBuffer(data_, count_ * sizeof(std::uint32_t));
    frozen_ = true;
}

PixelMemory PixelMemory::copy() const {
    PixelMemory copied;
    // A frozen private copy has file_ -1 and takes the full copy below, since no file holds its
    // changes.
    if (frozen_ && file_ >= 0) {
        copied.data_ = mapPrivateCopy(file_, count_ * sizeof(std::uint32_t));
        // file_ stays -1, so release() unmaps this copy and never offers it as a spare.
        copied.count_ = count_;
        return copied;
    }
    copied = PixelMemory(count_);
    // One memcpy, which writes a large copy past the cache where a loop of element copies would first
    // read every line it is about to write.
    if (count_ > 0) std::memcpy(copied.data_, data_, count_ * sizeof(std::uint32_t));
    return copied;
}

}  // namespace lumbra
