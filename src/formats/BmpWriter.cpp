#include "formats/BmpWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace lumbra {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
static_assert(kHeaderBytes == kBmpHeaderBytes);
constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;

// Bytes of one saved row: three per pixel, padded to a multiple of four.
std::uint64_t rowBytes(int width) { return (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3); }

// Little-endian stores: a plain copy of the value where the machine is little-endian.
void store16(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}
void store32(std::uint8_t* at, std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, 4);
    } else {
        store16(at, value);
        store16(at + 2, value >> 16);
    }
}

void writeHeaders(int width, int height, std::uint8_t* file) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::uint32_t imageBytes = std::uint32_t(rowBytes(width) * std::uint64_t(height));
    const struct {
        std::uint32_t value;
        int bytes;
    } fields[] = {
        // BITMAPFILEHEADER
        {'B' | 'M' << 8, 2},
        {kHeaderBytes + imageBytes, 4},
        {0, 4},  // two reserved words
        {kHeaderBytes, 4},
        // BITMAPINFOHEADER; a positive height stores the rows from the bottom up
        {kInfoHeaderBytes, 4},
        {std::uint32_t(width), 4},
        {std::uint32_t(height), 4},
        {1, 2},   // planes
        {24, 2},  // bits per pixel
        {0, 4},   // BI_RGB: not compressed
        {imageBytes, 4},
        {kPixelsPerMetreAt96Dpi, 4},
        {kPixelsPerMetreAt96Dpi, 4},
        {0, 4},  // no palette
        {0, 4},  // every colour matters
    };
    for (const auto& field : fields) {
        if (field.bytes == 2)
            store16(file, field.value);
        else
            store32(file, field.value);
        file += field.bytes;
    }
}

// One row of 0x..RRGGBB pixels as B, G, R bytes. Each pixel goes out as a whole word whose top byte
// the next pixel overwrites; the last one, which could reach past the file, goes out byte by byte.
void writeRow(const std::uint32_t* pixel, int width, std::uint8_t* out) {
    for (int x = 1; x < width; ++x, ++pixel, out += 3) store32(out, *pixel);
    store16(out, *pixel);
    out[2] = std::uint8_t(*pixel >> 16);
}

std::size_t checkedFileSize(int width, int height) {
    const std::uint64_t size = bmpFileSize(width, height);
    if (size > kLargestBmpFile) throw std::length_error("a BMP file holds at most 4 GiB");
    return std::size_t(size);
}

}  // namespace

std::uint64_t bmpFileSize(int width, int height) {
    if (width <= 0 || height <= 0) return kHeaderBytes;
    return kHeaderBytes + rowBytes(width) * std::uint64_t(height);
}

std::size_t bmpRowBytes(int width) { return std::size_t(rowBytes(std::max(width, 0))); }

void encodeBmpHeaders(const Surface& image, std::span<std::uint8_t, kBmpHeaderBytes> headers) {
    encodeBmpHeaders(image.width(), image.height(), headers);
}

void encodeBmpHeaders(int width, int height, std::span<std::uint8_t, kBmpHeaderBytes> headers) {
    checkedFileSize(width, height);
    writeHeaders(width, height, headers.data());
}

void encodeBmpRows(const Surface& image, int firstRow, int rowCount, std::span<std::uint8_t> rows) {
    const std::size_t stride = bmpRowBytes(image.width());
    if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > std::max(image.height(), 0) ||
        rows.size() != stride * std::size_t(rowCount))
        throw std::length_error("the rows do not fit the BMP file");
    const std::size_t padding = stride - std::size_t(std::max(image.width(), 0)) * 3;
    std::uint8_t* row = rows.data();
    // The file's first row is the image's bottom one.
    for (int fileRow = firstRow; fileRow < firstRow + rowCount; ++fileRow, row += stride) {
        const int y = image.height() - 1 - fileRow;
        writeRow(image.bits() + std::size_t(y) * std::size_t(image.width()), image.width(), row);
        std::memset(row + stride - padding, 0, padding);
    }
}

void encodeBmpInto(const Surface& image, std::span<std::uint8_t> file) {
    if (file.size() != checkedFileSize(image.width(), image.height()))
        throw std::length_error("the buffer does not fit the BMP file");
    encodeBmpHeaders(image, file.first<kBmpHeaderBytes>());
    if (image.isEmpty()) return;
    encodeBmpRows(image, 0, image.height(), file.subspan(kBmpHeaderBytes));
}

std::vector<std::uint8_t> encodeBmp(const Surface& image) {
    std::vector<std::uint8_t> file(checkedFileSize(image.width(), image.height()));
    encodeBmpInto(image, file);
    return file;
}

}  // namespace lumbra
