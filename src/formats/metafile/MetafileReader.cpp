/*
 * Recognises a metafile by its leading bytes and reads its headers into a Metafile. An optional
 * 22-byte placeable header gives the box, the 18-byte header after it gives the object count, and
 * the rest is kept as an undivided view of the records.
 */
#include "formats/metafile/MetafileReader.h"

#include "formats/FormatError.h"

namespace lumbra::metafile {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kHeaderBytes = 18;

// Reading past the end gives 0, so short input fails the header checks instead of being overrun.
std::uint32_t le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at + 2 <= bytes.size() ? std::uint32_t(bytes[at] | bytes[at + 1] << 8) : 0;
}
std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

bool isPlaceable(std::span<const std::uint8_t> bytes) { return le32(bytes, 0) == kPlaceableKey; }

bool isHeaderAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (bytes.size() < at + kHeaderBytes) return false;
    const std::uint32_t type = le16(bytes, at), words = le16(bytes, at + 2), version = le16(bytes, at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x300 || version == 0x100);
}

}  // namespace

bool isMetafile(std::span<const std::uint8_t> bytes) {
    // The key and length suffice for a placeable file here; readMetafile still refuses it when no
    // metafile header follows.
    return isPlaceable(bytes) ? bytes.size() >= kPlaceableBytes : isHeaderAt(bytes, 0);
}

Metafile readMetafile(std::span<const std::uint8_t> bytes) {
    Metafile metafile;
    std::size_t at = 0;
    if (isPlaceable(bytes)) {
        if (bytes.size() < kPlaceableBytes)
            refusePicture("metarchivo cortado dentro de su cabecera ajustable");
        metafile.placeable = true;
        const Params head(bytes.subspan(6, 10));
        metafile.box = {head.signedWord(0), head.signedWord(1), head.signedWord(2), head.signedWord(3),
                        head.word(4)};
        at = kPlaceableBytes;
    }
    if (!isHeaderAt(bytes, at)) refusePicture("falta la cabecera del metarchivo");
    metafile.objectCount = int(le16(bytes, at + 10));
    metafile.records = bytes.subspan(at + kHeaderBytes);
    bool anyRecord = false;
    // The visit stops at the first record, so the check costs one step; a file that opens with the
    // end record counts as having none.
    metafile.forEachRecord([&](const Record&) {
        anyRecord = true;
        return false;
    });
    if (!anyRecord) refusePicture("metarchivo sin registros");
    return metafile;
}

}  // namespace lumbra::metafile
