#include "pictures/BmpInBands.h"

#include <algorithm>
#include <vector>

#include "formats/BmpReader.h"
#include "formats/ByteSpan.h"

namespace lumbra {
namespace {

// A band is a few hundred rows of a large picture: small beside its pixels, large enough that reading
// it costs one system call among many rows.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

}  // namespace

std::optional<Picture> readBmpInBands(const PictureFile& file) {
    const QByteArray head = file.head(kBmpHeadBytes);
    // A file that holds more than its size says is read whole, to its real end.
    if (std::uint64_t(head.size()) != std::min<std::uint64_t>(file.size(), kBmpHeadBytes))
        return std::nullopt;
    const std::optional<BmpLayout> layout =
        readUncompressedBmpLayout(bytesOf(head), std::size_t(file.size()));
    if (!layout) return std::nullopt;

    Surface pixels = Surface::unfilled(layout->width, layout->height);  // every row is decoded into it
    const std::size_t height = std::size_t(layout->height);
    const std::size_t rowsPerBand = std::max<std::size_t>(1, kBandBytes / bmpRowBytes(*layout, 0, 1));
    std::vector<std::uint8_t> band(bmpRowBytes(*layout, 0, std::min(rowsPerBand, height)));
    for (std::size_t row = 0; row < height; row += rowsPerBand) {
        const std::size_t count = std::min(rowsPerBand, height - row);
        const std::span<std::uint8_t> rows(band.data(), bmpRowBytes(*layout, row, count));
        file.readAt(layout->pixelOffset + bmpRowBytes(*layout, 0, row), rows);
        decodeBmpRows(rows, *layout, row, count, pixels);
    }
    return Picture(std::move(pixels),
                   hasOnlyOpaquePixels(*layout) ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
}

}  // namespace lumbra
