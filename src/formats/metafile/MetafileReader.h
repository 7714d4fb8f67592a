#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumbra::metafile {

// The parameters of one record: little-endian 16-bit words, read with bounds checks. A word past the end
// reads as 0, so a handler that checks size() once reads safely however short the record is.
class Params {
public:
    Params() = default;
    explicit Params(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size() / 2; }
    std::uint16_t word(std::size_t i) const {
        return i < size() ? std::uint16_t(bytes_[2 * i] | bytes_[2 * i + 1] << 8) : 0;
    }
    std::int16_t signedWord(std::size_t i) const { return std::int16_t(word(i)); }
    std::uint32_t dword(std::size_t i) const {
        return std::uint32_t(word(i)) | std::uint32_t(word(i + 1)) << 16;
    }
    // The bytes from word `first` to the end of the record.
    std::span<const std::uint8_t> bytesFrom(std::size_t first) const {
        return first < size() ? bytes_.subspan(2 * first) : std::span<const std::uint8_t>();
    }

private:
    std::span<const std::uint8_t> bytes_;
};

struct Record {
    std::uint16_t function = 0;
    Params params;
};

// The bounding box that a placeable header gives, in its own units, `unitsPerInch` of them an inch.
struct PlaceableBox {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint16_t unitsPerInch = 0;
};

// A metafile whose headers were read and checked; its records are split as they are played, so that
// holding a metafile costs no more than its bytes, which must outlive it.
struct Metafile {
    bool placeable = false;
    PlaceableBox box;
    int objectCount = 0;
    std::span<const std::uint8_t> records;  // from the first record to the end of the file

    // Calls visit(record) for each record in order, up to the end record, the first record whose size
    // (in words, its 6-byte head included) is below 3 or runs past the end of the file, or the first
    // visit that returns false.
    template <class Visit>
    void forEachRecord(Visit visit) const;
};

// Whether the bytes begin as a metafile: the placeable key 0x9AC6CDD7, or a metafile header (type 1 or
// 2, header size 9 words, version 0x100 or 0x300).
bool isMetafile(std::span<const std::uint8_t> bytes);

// Reads and checks the headers. Throws a FormatError when they are not a metafile's or no record follows
// them.
Metafile readMetafile(std::span<const std::uint8_t> bytes);

template <class Visit>
void Metafile::forEachRecord(Visit visit) const {
    constexpr std::size_t kHeadBytes = 6;
    std::size_t at = 0;
    while (at + kHeadBytes <= records.size()) {
        const Params head(records.subspan(at, kHeadBytes));
        const std::uint64_t words = head.dword(0);
        const std::uint16_t function = head.word(2);
        if (function == 0 || words < kHeadBytes / 2 || words * 2 > records.size() - at) return;
        const std::size_t length = std::size_t(words) * 2;
        if (!visit(Record{function, Params(records.subspan(at + kHeadBytes, length - kHeadBytes))})) return;
        at += length;
    }
}

}  // namespace lumbra::metafile
