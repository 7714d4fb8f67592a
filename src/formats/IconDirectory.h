#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumbra {

// An icon (.ico) or cursor (.cur) file starts with a directory: reserved 0, the type (1 icon, 2 cursor),
// the count of images, then 16 bytes an image. Each image is a PNG stream or a DIB without its file header.
enum class IconKind { Icon = 1, Cursor = 2 };

// One image as the directory describes it.
struct IconEntry {
    int width = 0;   // 1 to 256: the byte 0 stands for 256
    int height = 0;  // the same
    int colourCount = 0;
    // An icon's colour planes and bits a pixel; a cursor keeps its hot spot there.
    std::uint16_t planesOrHotSpotX = 0;
    std::uint16_t bitsOrHotSpotY = 0;
    std::uint32_t size = 0;    // the image's bytes
    std::uint32_t offset = 0;  // where they start in the file
};

struct IconDirectory {
    IconKind kind = IconKind::Icon;
    // In the directory's order, the first 256 it lists, without those whose data do not lie wholly in the
    // file after the directory (empty ones included): real icons hold a few dozen images.
    std::vector<IconEntry> entries;
};

// Whether the bytes start as an icon's or a cursor's directory does.
bool isIconFile(std::span<const std::uint8_t> file);

// Reads the directory. Throws a FormatError for bytes that do not start as a directory, and for a directory
// that lists no image or more than the file has room for: a count that lies says the file is not an icon.
IconDirectory readIconDirectory(std::span<const std::uint8_t> file);

}  // namespace lumbra
