#pragma once

#include <QByteArray>
#include <QRgb>
#include <algorithm>
#include <vector>

#include "BmpBytes.h"

namespace lumbra {

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<int> indexes;  // row by row; the rest of the frame stays undecoded
    int transparent = -1;      // the transparent index, none when -1
    QByteArray extensions{};   // whole extension blocks, written before the frame's graphic control
};

// A GIF89a file on a logical screen of width x height with a four-colour global table. Its LZW data clear
// the table before every pixel, so that every code keeps three bits.
inline QByteArray gif(int width, int height, const std::vector<QRgb>& colours,
                      const std::vector<GifFrame>& frames) {
    LittleEndianBytes file;
    file.u8('G').u8('I').u8('F').u8('8').u8('9').u8('a').u16(std::uint32_t(width)).u16(std::uint32_t(height));
    file.u8(0x81).u8(0).u8(0);
    for (int i = 0; i < 4; ++i) {
        const QRgb colour = i < int(colours.size()) ? colours[std::size_t(i)] : 0;
        file.u8(std::uint32_t(qRed(colour)))
            .u8(std::uint32_t(qGreen(colour)))
            .u8(std::uint32_t(qBlue(colour)));
    }
    for (const GifFrame& frame : frames) {
        file.append(ByteVector(frame.extensions.begin(), frame.extensions.end()));
        file.u8(0x21).u8(0xF9).u8(4).u8(frame.transparent >= 0 ? 1 : 0).u16(10);
        file.u8(std::uint32_t(std::max(frame.transparent, 0))).u8(0);
        file.u8(0x2C).u16(std::uint32_t(frame.left)).u16(std::uint32_t(frame.top));
        file.u16(std::uint32_t(frame.width)).u16(std::uint32_t(frame.height)).u8(0);
        std::vector<int> codes;
        for (const int index : frame.indexes) codes.insert(codes.end(), {4, index});
        codes.push_back(5);
        ByteVector packed((codes.size() * 3 + 7) / 8, 0);
        for (std::size_t i = 0; i < codes.size(); ++i)
            for (int bit = 0; bit < 3; ++bit)
                if (codes[i] >> bit & 1)
                    packed[(3 * i + std::size_t(bit)) / 8] |=
                        std::uint8_t(1 << (3 * i + std::size_t(bit)) % 8);
        file.u8(2);
        for (std::size_t at = 0; at < packed.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
            file.u8(std::uint32_t(length))
                .append(ByteVector(packed.begin() + std::ptrdiff_t(at),
                                   packed.begin() + std::ptrdiff_t(at + length)));
        }
        file.u8(0);
    }
    file.u8(0x3B);
    return QByteArray(reinterpret_cast<const char*>(file.bytes().data()), qsizetype(file.bytes().size()));
}

}  // namespace lumbra
