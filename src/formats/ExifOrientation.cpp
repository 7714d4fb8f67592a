#include "formats/ExifOrientation.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumbra {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int kAsStored = 1;
constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::string_view kExifHeader{"Exif\0\0", 6};

// Markers that stand alone, without a length: TEM and the restart markers.
bool standsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool startsWith(Bytes bytes, std::string_view start) {
    if (bytes.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (bytes[i] != std::uint8_t(start[i])) return false;
    return true;
}

// The TIFF structure of the first APP1 segment that holds EXIF, looked for among the segments before
// the image data, as a JPEG decoder reads them.
std::optional<Bytes> exifBlockOf(Bytes jpeg) {
    if (jpeg.size() < 2 || jpeg[0] != kMarker || jpeg[1] != kStartOfImage) return std::nullopt;
    std::size_t at = 2;
    for (;;) {
        if (at >= jpeg.size() || jpeg[at] != kMarker) return std::nullopt;
        while (at < jpeg.size() && jpeg[at] == kMarker) ++at;  // fill bytes may pad a marker
        if (at >= jpeg.size()) return std::nullopt;
        const std::uint8_t marker = jpeg[at++];
        if (marker == kStartOfScan || marker == kEndOfImage) return std::nullopt;
        if (standsAlone(marker)) continue;
        if (jpeg.size() - at < 2) return std::nullopt;
        // The length counts its own two bytes.
        const std::size_t length = std::size_t(jpeg[at]) << 8 | jpeg[at + 1];
        if (length < 2 || length > jpeg.size() - at) return std::nullopt;
        const Bytes payload = jpeg.subspan(at + 2, length - 2);
        if (marker == kApp1 && startsWith(payload, kExifHeader)) return payload.subspan(kExifHeader.size());
        at += length;
    }
}

// Reads the numbers of a TIFF structure in its byte order, each only where it lies wholly inside.
class TiffReader {
public:
    TiffReader(Bytes tiff, bool littleEndian) : tiff_(tiff), little_(littleEndian) {}

    bool holds(std::uint64_t at, std::uint64_t length) const {
        return at <= tiff_.size() && tiff_.size() - at >= length;
    }
    std::optional<std::uint32_t> word(std::uint64_t at) const { return number(at, 2); }
    std::optional<std::uint32_t> longWord(std::uint64_t at) const { return number(at, 4); }

private:
    std::optional<std::uint32_t> number(std::uint64_t at, int length) const {
        if (!holds(at, std::uint64_t(length))) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t byte = tiff_[std::size_t(at) + std::size_t(i)];
            value |= little_ ? byte << (8 * i) : byte << (8 * (length - 1 - i));
        }
        return value;
    }

    Bytes tiff_;
    bool little_;
};

constexpr std::uint32_t kTiffMagic = 42;
constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kShort = 3;
constexpr std::uint32_t kLong = 4;
constexpr std::uint32_t kSignedLong = 9;
constexpr std::uint64_t kEntryLength = 12;

// A directory entry: tag, type, count, then the value itself when it fits in four bytes, as one does.
int orientationIn(Bytes tiff) {
    if (tiff.size() < 8) return kAsStored;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return kAsStored;
    const TiffReader read(tiff, little);
    const std::optional<std::uint32_t> directory = read.longWord(4);
    if (read.word(2) != kTiffMagic || !directory) return kAsStored;
    const std::optional<std::uint32_t> entries = read.word(*directory);
    if (!entries) return kAsStored;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const std::uint64_t entry = std::uint64_t(*directory) + 2 + kEntryLength * i;
        if (!read.holds(entry, kEntryLength)) return kAsStored;
        if (read.word(entry) != kOrientationTag) continue;
        const std::uint32_t type = *read.word(entry + 2);
        if (read.longWord(entry + 4) != 1u) return kAsStored;
        const std::optional<std::uint32_t> value = type == kShort ? read.word(entry + 8)
                                                   : type == kLong || type == kSignedLong
                                                       ? read.longWord(entry + 8)
                                                       : std::nullopt;
        // The first orientation decides, as it does for Qt's reader.
        return value && *value >= 1 && *value <= 8 ? int(*value) : kAsStored;
    }
    return kAsStored;
}

}  // namespace

int exifOrientation(std::span<const std::uint8_t> jpeg) {
    const std::optional<Bytes> block = exifBlockOf(jpeg);
    return block ? orientationIn(*block) : kAsStored;
}

}  // namespace lumbra
