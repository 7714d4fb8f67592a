#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumbra::fuzz {

// The fuzzer's bytes taken as a stream of choices. Past the end every value is 0, so that any input,
// however short, is a whole run; plain C++, so that the targets build without the fuzzer too.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }

    template <typename T>
    T take() {
        T value{};
        const std::size_t count = at_ < size_ ? (size_ - at_ < sizeof value ? size_ - at_ : sizeof value) : 0;
        if (count > 0) std::memcpy(&value, data_ + at_, count);
        at_ += count;
        return value;
    }

    // A value from first to last, both included, from as few bytes as the range needs.
    int between(int first, int last) {
        const std::uint64_t range = std::uint64_t(std::int64_t(last) - first) + 1;
        const std::uint64_t drawn = range <= 0x100     ? take<std::uint8_t>()
                                    : range <= 0x10000 ? take<std::uint16_t>()
                                                       : take<std::uint32_t>();
        return int(std::int64_t(first) + std::int64_t(drawn % range));
    }
    bool choice() { return (take<std::uint8_t>() & 1) != 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace lumbra::fuzz
