#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace lumbra {

using ByteVector = std::vector<std::uint8_t>;

// Appends little-endian fields, as BMP files store them.
class LittleEndianBytes {
public:
    LittleEndianBytes& u8(std::uint32_t value) {
        bytes_.push_back(std::uint8_t(value));
        return *this;
    }
    LittleEndianBytes& u16(std::uint32_t value) { return u8(value).u8(value >> 8); }
    LittleEndianBytes& u32(std::uint32_t value) { return u16(value).u16(value >> 16); }
    LittleEndianBytes& append(const ByteVector& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const ByteVector& bytes() const { return bytes_; }

private:
    ByteVector bytes_;
};

// Rows of pixel bytes, each padded with zeros to a multiple of four bytes, in the order given.
inline ByteVector paddedRows(std::initializer_list<ByteVector> rows) {
    ByteVector area;
    for (const ByteVector& row : rows) {
        area.insert(area.end(), row.begin(), row.end());
        while (area.size() % 4 != 0) area.push_back(0);
    }
    return area;
}

// A BMP file described field by field. Each field starts as a plain file has it and can be set to
// anything, wrong on purpose included; bytes() lays the file out in order: file header, info header, masks
// after the header, palette, gap, pixels.
struct BmpFile {
    ByteVector signature = {'B', 'M'};
    std::uint32_t headerSize = 40;  // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108 or 124
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint32_t planes = 1;
    std::uint32_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> headerMasks{};  // red, green, blue, alpha: inside headers of 52 bytes or more
    std::vector<std::uint32_t> masksAfterHeader{};  // what follows the header before the palette
    std::vector<std::uint32_t> palette{};           // 0xRRGGBB; three bytes an entry under a 12-byte header
    ByteVector gap{};                               // unused bytes between palette and pixels
    ByteVector pixels{};
    std::optional<std::uint32_t> pixelOffset{};  // bfOffBits; where the pixels are unless set
    std::optional<std::uint32_t> fileSize{};     // bfSize; the real size unless set
    std::optional<std::uint32_t> imageSize{};    // biSizeImage; the pixels' size unless set
    ByteVector arrayHeader{};                    // put in front as is (an OS/2 bitmap array's header)

    ByteVector bytes() const {
        LittleEndianBytes info;
        if (headerSize == 12) {
            info.u32(12).u16(std::uint32_t(width)).u16(std::uint32_t(height)).u16(planes).u16(bitsPerPixel);
        } else {
            info.u32(headerSize)
                .u32(std::uint32_t(width))
                .u32(std::uint32_t(height))
                .u16(planes)
                .u16(bitsPerPixel);
            info.u32(compression)
                .u32(imageSize.value_or(std::uint32_t(pixels.size())))
                .u32(2835)
                .u32(2835)
                .u32(coloursUsed)
                .u32(0);
            for (const std::uint32_t mask : headerMasks) info.u32(mask);
        }
        ByteVector header = info.bytes();
        header.resize(headerSize, 0);

        LittleEndianBytes tables;
        for (const std::uint32_t mask : masksAfterHeader) tables.u32(mask);
        for (const std::uint32_t colour : palette) {
            tables.u8(colour).u8(colour >> 8).u8(colour >> 16);
            if (headerSize != 12) tables.u8(0);
        }
        tables.append(gap);

        const std::uint32_t start =
            std::uint32_t(arrayHeader.size() + 14 + header.size() + tables.bytes().size());
        const std::uint32_t total = start + std::uint32_t(pixels.size());
        LittleEndianBytes file;
        file.append(arrayHeader)
            .append(signature)
            .u32(fileSize.value_or(total))
            .u32(0)
            .u32(pixelOffset.value_or(start));
        return file.append(header).append(tables.bytes()).append(pixels).bytes();
    }
};

}  // namespace lumbra
