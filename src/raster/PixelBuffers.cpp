#include "raster/PixelBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <set>
#include <vector>

namespace lumbra {
namespace {

constexpr std::size_t kSizeStep = std::size_t(2) << 20;
constexpr std::size_t kLargeBuffer = 4 * kSizeStep;
constexpr std::size_t kMostSpares = 4;
// The last-level cache of the machines we meet: a buffer beyond it cannot stay cached anyway.
constexpr std::size_t kCacheBytes = std::size_t(32) << 20;

// Sizes are rounded up to whole steps, so that surfaces of nearly the same size can take each other's
// spares; the pages past the pixels are never touched and cost nothing.
std::size_t mappedSize(std::size_t bytes) { return (bytes + kSizeStep - 1) / kSizeStep * kSizeStep; }

// No MADV_HUGEPAGE: on the virtual machines we run on, the first touch of a big picture in huge pages
// took four times what it takes in 4 KB pages, and a memory file's pages are not huge here anyway.
LargeBuffer mapOwnFile(std::size_t mapped) {
    const int file = ::memfd_create("lumbra-pixels", MFD_CLOEXEC);
    if (file < 0) return {};
    if (::ftruncate(file, off_t(mapped)) == 0) {
        void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (memory != MAP_FAILED) return {static_cast<std::uint32_t*>(memory), file};
    }
    ::close(file);
    return {};
}

std::uint32_t* mapPrivately(int file, std::size_t mapped) {
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<std::uint32_t*>(memory);
}

void unmap(const LargeBuffer& buffer, std::size_t mapped) {
    ::munmap(buffer.memory, mapped);
    if (buffer.file >= 0) ::close(buffer.file);
}

struct Spare {
    LargeBuffer buffer;
    std::size_t bytes = 0;
};

// The large buffers in use, by size, and the spares, oldest first. Pictures are decoded on a thread of
// their own, so the books are kept under a lock; memory is mapped and unmapped outside it.
class LargeBuffers {
public:
    LargeBuffers() { spares_.reserve(kMostSpares + 1); }

    LargeBuffer take(std::size_t mapped) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            inUse_.insert(mapped);
            inUseBytes_ += mapped;
            const auto same = std::find_if(spares_.rbegin(), spares_.rend(),
                                           [mapped](const Spare& spare) { return spare.bytes == mapped; });
            if (same != spares_.rend()) {
                const LargeBuffer buffer = same->buffer;
                spares_.erase(std::next(same).base());
                return buffer;
            }
        }
        return mapBooked(mapped, [mapped] { return mapOwnFile(mapped); });
    }

    std::uint32_t* takePrivate(int file, std::size_t mapped) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            inUse_.insert(mapped);
            inUseBytes_ += mapped;
        }
        return mapBooked(mapped,
                         [file, mapped] {
                             return LargeBuffer{mapPrivately(file, mapped), -1};
                         })
            .memory;
    }

    void give(const LargeBuffer& buffer, std::size_t mapped, bool reusable) {
        Evicted evicted;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            forget(mapped);
            if (reusable) spares_.push_back({buffer, mapped});  // within the capacity reserved: cannot throw
            evicted = takeSparesBeyondBound();
        }
        if (!reusable) unmap(buffer, mapped);
        unmapAll(evicted);
    }

    std::size_t spareBytes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return heldInSpares();
    }

private:
    using Evicted = std::array<Spare, kMostSpares + 1>;

    // Maps memory for a buffer already booked as in use; unbooks it and throws when there is none.
    template <class Map>
    LargeBuffer mapBooked(std::size_t mapped, const Map& map) {
        LargeBuffer buffer = map();
        if (buffer.memory == nullptr) {
            // The spares may be what stands in the way, under a limit on the address space.
            unmapAll(takeAllSpares());
            buffer = map();
        }
        if (buffer.memory == nullptr) {
            const std::lock_guard<std::mutex> lock(mutex_);
            forget(mapped);
            throw std::bad_alloc();
        }
        return buffer;
    }

    void forget(std::size_t mapped) {
        if (const auto used = inUse_.find(mapped); used != inUse_.end()) {
            inUse_.erase(used);
            inUseBytes_ -= mapped;
        }
    }

    std::size_t heldInSpares() const {
        std::size_t total = 0;
        for (const Spare& spare : spares_) total += spare.bytes;
        return total;
    }

    // A spare is worth keeping only while a buffer of its size or larger is in use, and all of them
    // together hold at most half what the buffers in use hold. Past that the smallest go first (the
    // oldest of equals): the larger a buffer, the more its page faults cost. Under the lock.
    Evicted takeSparesBeyondBound() {
        const std::size_t largest = inUse_.empty() ? 0 : *inUse_.rbegin();
        Evicted evicted;
        std::size_t count = 0;
        while (!spares_.empty()) {
            auto leaving = std::find_if(spares_.begin(), spares_.end(),
                                        [largest](const Spare& spare) { return spare.bytes > largest; });
            if (leaving == spares_.end()) {
                if (spares_.size() <= kMostSpares && heldInSpares() <= inUseBytes_ / 2) break;
                leaving = std::min_element(spares_.begin(), spares_.end(),
                                           [](const Spare& a, const Spare& b) { return a.bytes < b.bytes; });
            }
            evicted[count++] = *leaving;
            spares_.erase(leaving);
        }
        return evicted;
    }

    Evicted takeAllSpares() {
        const std::lock_guard<std::mutex> lock(mutex_);
        Evicted evicted;
        std::copy(spares_.begin(), spares_.end(), evicted.begin());
        spares_.clear();
        return evicted;
    }

    static void unmapAll(const Evicted& evicted) {
        for (const Spare& spare : evicted)
            if (spare.buffer.memory != nullptr) unmap(spare.buffer, spare.bytes);
    }

    std::mutex mutex_;
    std::multiset<std::size_t> inUse_;
    std::size_t inUseBytes_ = 0;
    std::vector<Spare> spares_;
};

// Never destroyed: a surface that outlives the program's statics still gives its memory back here.
LargeBuffers& largeBuffers() {
    static LargeBuffers& buffers = *new LargeBuffers;
    return buffers;
}

}  // namespace

bool isLargeBuffer(std::size_t bytes) { return bytes >= kLargeBuffer; }

LargeBuffer takeLargeBuffer(std::size_t bytes) { return largeBuffers().take(mappedSize(bytes)); }

std::uint32_t* mapPrivateCopy(int file, std::size_t bytes) {
    return largeBuffers().takePrivate(file, mappedSize(bytes));
}

// Should the system refuse (it may only for want of memory for its books), the buffer stays writable; it
// is still never written, only no longer guarded.
void freezeLargeBuffer(std::uint32_t* memory, std::size_t bytes) {
    ::mprotect(memory, mappedSize(bytes), PROT_READ);
}

void giveBackLargeBuffer(LargeBuffer buffer, std::size_t bytes, bool reusable) {
    largeBuffers().give(buffer, mappedSize(bytes), reusable);
}

std::size_t sparePixelBytes() { return largeBuffers().spareBytes(); }

bool outgrowsCache(std::size_t bytes) { return bytes > kCacheBytes; }

#if defined(__SSE2__)

namespace {

// The pixels before `to` reaches a 16-byte boundary, where streaming stores can start.
std::size_t unalignedHead(const std::uint32_t* to, std::size_t count) {
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(to) % 16;
    return std::min(count, offset == 0 ? 0 : (16 - offset) / sizeof(std::uint32_t));
}

}  // namespace

void streamFill(std::uint32_t* to, std::size_t count, std::uint32_t value) {
    const std::size_t head = unalignedHead(to, count);
    std::fill_n(to, head, value);
    const __m128i four = _mm_set1_epi32(int(value));
    std::size_t done = head;
    for (; done + 4 <= count; done += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(to + done), four);
    std::fill(to + done, to + count, value);
    _mm_sfence();
}

void streamCopy(const std::uint32_t* from, std::uint32_t* to, std::size_t count) {
    const std::size_t head = unalignedHead(to, count);
    std::copy_n(from, head, to);
    std::size_t done = head;
    for (; done + 4 <= count; done += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + done),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done)));
    std::copy(from + done, from + count, to + done);
    _mm_sfence();
}

#else

void streamFill(std::uint32_t* to, std::size_t count, std::uint32_t value) { std::fill_n(to, count, value); }

void streamCopy(const std::uint32_t* from, std::uint32_t* to, std::size_t count) {
    std::copy_n(from, count, to);
}

#endif

}  // namespace lumbra
