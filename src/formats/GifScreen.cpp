#include "formats/GifScreen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "formats/SizeGuard.h"

namespace lumbra {
namespace {

// Where the first frame lies on the logical screen, in screen pixels.
struct FrameBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr std::size_t kHeaderLength = 13;  // signature, version and logical screen descriptor
constexpr std::size_t kDescriptorLength = 10;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kHasColourTable = 0x80;

int wordAt(std::span<const std::uint8_t> file, std::size_t at) { return file[at] | file[at + 1] << 8; }

// The colour table after the logical screen descriptor takes 3 bytes for each of 2^(n + 1) colours, n
// the low three bits of its flags.
std::size_t colourTableLength(std::uint8_t flags) {
    return (flags & kHasColourTable) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

// Walks past the global colour table and every extension (a label, then sub-blocks each led by its length,
// ended by an empty one) to the first image descriptor. Nothing when the file ends first or holds a block
// that is neither.
std::optional<FrameBox> firstFrameOf(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderLength) return std::nullopt;
    std::size_t at = kHeaderLength + colourTableLength(file[10]);
    while (at < file.size() && file[at] == kExtension) {
        at += 2;  // the introducer and the label
        while (at < file.size() && file[at] != 0) at += std::size_t{1} + file[at];
        ++at;  // the empty sub-block that ends the extension
    }
    if (at >= file.size() || file[at] != kImageDescriptor || file.size() - at < kDescriptorLength)
        return std::nullopt;
    return FrameBox{wordAt(file, at + 1), wordAt(file, at + 3), wordAt(file, at + 5), wordAt(file, at + 7)};
}

}  // namespace

QSize guardGifScreen(std::span<const std::uint8_t> file, QSize frame) {
    if (file.size() < 10) return frame;
    const QSize screen(std::max(wordAt(file, 6), frame.width()), std::max(wordAt(file, 8), frame.height()));
    guardPictureSize(screen.width(), screen.height());
    return screen;
}

Picture firstFrameOnClearScreen(const Picture& decoded, std::span<const std::uint8_t> file) {
    const std::optional<FrameBox> frame = firstFrameOf(file);
    if (!frame || decoded.isEmpty() || decoded.isRecording()) return decoded;
    const int left = std::min(frame->left, decoded.width());
    const int top = std::min(frame->top, decoded.height());
    const int right = std::min(frame->left + frame->width, decoded.width());
    const int bottom = std::min(frame->top + frame->height, decoded.height());
    if (left == 0 && top == 0 && right == decoded.width() && bottom == decoded.height()) return decoded;
    Surface clear(decoded.width(), decoded.height(), 0);
    const Surface& shown = decoded.pixels();
    const std::size_t stride = std::size_t(decoded.width());
    for (int y = top; y < bottom && left < right; ++y)
        std::memcpy(clear.bits() + std::size_t(y) * stride + std::size_t(left),
                    shown.bits() + std::size_t(y) * stride + std::size_t(left),
                    std::size_t(right - left) * sizeof(std::uint32_t));
    return Picture(std::move(clear));
}

}  // namespace lumbra
