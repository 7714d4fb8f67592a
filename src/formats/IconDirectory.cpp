/*
 * Parses the head and the entries of an icon or cursor file into an IconDirectory, reading numbers
 * byte by byte so that neither alignment nor the machine's byte order matters. A bad head or count
 * refuses the whole file, while an entry with a bad data range is just dropped. Callers can
 * therefore cut each kept entry's offset and size out of the same file without checking them
 * again.
 */
#include "formats/IconDirectory.h"

#include <algorithm>

#include "formats/FormatError.h"

namespace lumbra {
namespace {

constexpr std::size_t kDirectoryHead = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kMostEntries = 256;

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

int side(std::uint8_t stored) { return stored == 0 ? 256 : stored; }

IconEntry entryAt(const std::uint8_t* p) {
    return {.width = side(p[0]),
            .height = side(p[1]),
            .colourCount = p[2],
            .planesOrHotSpotX = std::uint16_t(le16(p + 4)),
            .bitsOrHotSpotY = std::uint16_t(le16(p + 6)),
            .size = le32(p + 8),
            .offset = le32(p + 12)};
}

}  // namespace

bool isIconFile(std::span<const std::uint8_t> file) {
    if (file.size() < kDirectoryHead || le16(file.data()) != 0) return false;
    const std::uint32_t type = le16(file.data() + 2);
    return type == std::uint32_t(IconKind::Icon) || type == std::uint32_t(IconKind::Cursor);
}

IconDirectory readIconDirectory(std::span<const std::uint8_t> file) {
    if (!isIconFile(file)) refusePicture("no empieza como el directorio de un icono o cursor");
    const std::size_t count = le16(file.data() + 4);
    // For 3 images this is 6 + 16 * 3 = 54. The whole count is checked against the file, even past
    // the entries read, which keeps every entryAt below inside it.
    const std::size_t directoryEnd = kDirectoryHead + kEntryBytes * count;
    if (count == 0) refusePicture("directorio de icono sin imágenes");
    if (directoryEnd > file.size()) refusePicture("directorio de icono más largo que el archivo");
    // isIconFile let only 1 and 2 through, so the cast gives a named kind.
    IconDirectory directory{.kind = IconKind(le16(file.data() + 2)), .entries = {}};
    for (std::size_t i = 0; i < std::min(count, kMostEntries); ++i) {
        // The size is compared with what is left after the offset because a 32-bit sum could wrap:
        // 0xFFFFFFF0 + 0x20 gives 0x10.
        const IconEntry entry = entryAt(file.data() + kDirectoryHead + kEntryBytes * i);
        // Data inside the directory overlap the entries that describe them: no writer puts them there.
        const bool inFile = entry.offset >= directoryEnd && entry.offset <= file.size() &&
                            entry.size <= file.size() - entry.offset;
        if (entry.size > 0 && inFile) directory.entries.push_back(entry);
    }
    return directory;
}

}  // namespace lumbra
