#include "ClaimedSize.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "formats/BmpReader.h"
#include "formats/FormatError.h"
#include "formats/PngChunks.h"
#include "formats/SizeGuard.h"

namespace lumbra::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t littleEndian(Bytes bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}
std::uint32_t bigEndian(Bytes bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

// Sides beyond any the guard allows count as this long, so that their product cannot overflow.
std::int64_t area(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kLongSide = 1u << 20;
    return std::int64_t(std::min(width, kLongSide)) * std::min(height, kLongSide);
}

std::int64_t bmpPixels(Bytes bytes) {
    try {
        const BmpLayout layout = readBmpLayout(bytes);
        return std::int64_t(layout.width) * layout.height;
    } catch (const FormatError&) {
        return 0;
    } catch (const PictureTooLarge&) {
        return 0;
    }
}

// A PNG's header chunk, when the loader lets libpng see the stream at all.
std::int64_t pngPixels(Bytes bytes) {
    if (!pngChunksFit(bytes)) return 0;
    return area(bigEndian(bytes, 16), bigEndian(bytes, 20));
}

// Each image an icon's directory lists (the first 256, which the loader looks at): a PNG stream by its
// header chunk, a bitmap by its header (whose height counts the mask's rows too), and the directory's own
// size, 0 standing for 256, whichever is largest.
std::int64_t iconPixels(Bytes bytes) {
    std::int64_t largest = 0;
    const std::size_t count = std::min<std::size_t>(littleEndian(bytes, 4, 2), 256);
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t at = 6 + 16 * entry;
        const std::uint32_t width = littleEndian(bytes, at, 1), height = littleEndian(bytes, at + 1, 1);
        largest = std::max(largest, area(width == 0 ? 256 : width, height == 0 ? 256 : height));
        const std::size_t start = littleEndian(bytes, at + 12, 4);
        if (start >= bytes.size()) continue;
        const Bytes image = bytes.subspan(start);
        if (startsAsPng(image))
            largest = std::max(largest, pngPixels(image));
        else
            largest = std::max(largest, area(littleEndian(image, 4, 4), littleEndian(image, 8, 4) / 2));
    }
    return largest;
}

// What Qt's reader of this format names.
QSize namedByQt(Bytes bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

std::int64_t pixelsOf(QSize size) { return size.isValid() ? std::int64_t(size.width()) * size.height() : 0; }

// A GIF's logical screen, grown to hold its first frame (the size Qt names), as Qt decodes it.
std::int64_t gifPixels(Bytes bytes) {
    const QSize frame = namedByQt(bytes, "gif");
    return area(std::max<std::uint32_t>(littleEndian(bytes, 6, 2), std::max(frame.width(), 0)),
                std::max<std::uint32_t>(littleEndian(bytes, 8, 2), std::max(frame.height(), 0)));
}

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

}  // namespace

std::int64_t claimedPixels(Bytes bytes) {
    if (isBmpFile(bytes)) return bmpPixels(bytes);
    if (startsAsPng(bytes)) return pngPixels(bytes);
    if (startsWith(bytes, {'G', 'I', 'F'})) return gifPixels(bytes);
    if (startsWith(bytes, {0, 0, 1, 0}) || startsWith(bytes, {0, 0, 2, 0})) return iconPixels(bytes);
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) return pixelsOf(namedByQt(bytes, "jpeg"));
    return 0;
}

}  // namespace lumbra::fuzz
