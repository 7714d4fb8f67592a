#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

#include "BmpBytes.h"

namespace lumbra {

// One image of an icon or cursor file: its directory entry and its bytes.
struct IconImage {
    int size = 1;                               // width and height in the directory; 256 is written as 0
    std::uint32_t bitsPerPixel = 32;            // as the directory says; a cursor's hot spot y
    QByteArray data;                            // a PNG stream or an icon bitmap
    std::uint32_t planes = 1;                   // a cursor's hot spot x
    std::optional<std::uint32_t> storedSize{};  // the size the directory gives; the real one unless set
    std::optional<std::uint32_t>
        storedOffset{};  // where the directory says it starts; where it is unless set
};

// An icon file (type 1) or a cursor file (type 2) holding the images in this order.
inline QByteArray iconFile(const std::vector<IconImage>& images, int type = 1) {
    LittleEndianBytes file;
    file.u16(0).u16(std::uint32_t(type)).u16(std::uint32_t(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const IconImage& image : images) {
        file.u8(std::uint32_t(image.size & 255)).u8(std::uint32_t(image.size & 255)).u8(0).u8(0);
        file.u16(image.planes).u16(image.bitsPerPixel);
        file.u32(image.storedSize.value_or(std::uint32_t(image.data.size())));
        file.u32(image.storedOffset.value_or(offset));
        offset += std::uint32_t(image.data.size());
    }
    QByteArray bytes(reinterpret_cast<const char*>(file.bytes().data()), qsizetype(file.bytes().size()));
    for (const IconImage& image : images) bytes += image.data;
    return bytes;
}

// An icon's bitmap: a BMP file's bytes without the file header. Its height counts the rows of the mask
// too, and its pixels are the colour rows followed by the mask's rows.
inline QByteArray iconBitmap(const BmpFile& file) {
    const ByteVector bytes = file.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()) + 14, qsizetype(bytes.size()) - 14);
}

}  // namespace lumbra
