#pragma once

// A small PNG writer for tests: every colour type and depth, the five row filters, a palette and tRNS
// chunk, any extra chunk, Adam7 interlacing, and the pieces to spoil a file with (a chunk, its check sum).

#include <zlib.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lumbra {

using PngByteVector = std::vector<std::uint8_t>;

inline void appendBigEndian32(PngByteVector& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}

// A chunk with its length, type, data and check sum.
inline PngByteVector pngChunk(const std::string& type, const PngByteVector& data) {
    PngByteVector chunk;
    appendBigEndian32(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // (zlib takes a null buffer, as an empty vector may give, for a request of the starting value)
    uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    if (!data.empty()) crc = ::crc32(crc, data.data(), uInt(data.size()));
    appendBigEndian32(chunk, std::uint32_t(crc));
    return chunk;
}

enum PngColourType : std::uint8_t {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngPalette = 3,
    kPngGreyAlpha = 4,
    kPngRgba = 6
};

inline int pngChannels(std::uint8_t type) {
    switch (type) {
        case kPngRgb:
            return 3;
        case kPngGreyAlpha:
            return 2;
        case kPngRgba:
            return 4;
        default:
            return 1;
    }
}

struct PngPicture {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int depth = 8;
    std::uint8_t type = kPngRgb;
    std::vector<std::uint16_t> samples{};  // row after row, pngChannels(type) samples a pixel
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette{};
    PngByteVector transparency{};                                 // the tRNS chunk's data, none when empty
    std::vector<std::pair<std::string, PngByteVector>> before{};  // chunks between header and palette
    std::vector<std::uint8_t> filters{};  // the filter type of each scan line of a pass in turn; none: 0
};

// The Paeth predictor as the PNG format defines it: of a (left), b (above), c (above left), the one nearest
// to a + b - c, a first, then b, on ties.
inline std::uint8_t pngPaeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Filters one scan line's bytes by type against the line above (zeros above a pass's first line); bytes
// to the left of the first pixel count as zero. `pixelBytes` is the bytes of a pixel, at least one.
inline PngByteVector pngFiltered(std::uint8_t type, const PngByteVector& line, const PngByteVector& above,
                                 std::size_t pixelBytes) {
    PngByteVector filtered{type};
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int a = i >= pixelBytes ? line[i - pixelBytes] : 0, b = above[i];
        const int c = i >= pixelBytes ? above[i - pixelBytes] : 0;
        const int predicted = type == 1   ? a
                              : type == 2 ? b
                              : type == 3 ? (a + b) / 2
                              : type == 4 ? pngPaeth(a, b, c)
                                          : 0;
        filtered.push_back(std::uint8_t(line[i] - predicted));
    }
    return filtered;
}

// The filtered scan lines of the pixels at columns x0, x0 + dx, ... of rows y0, y0 + dy, ...
inline PngByteVector pngScanLines(const PngPicture& picture, std::uint32_t x0, std::uint32_t y0,
                                  std::uint32_t dx, std::uint32_t dy) {
    PngByteVector lines, above;
    const int channels = pngChannels(picture.type);
    const std::size_t pixelBytes = std::max<std::size_t>(1, std::size_t(channels * picture.depth / 8));
    std::size_t count = 0;
    for (std::uint32_t y = y0; y < picture.height; y += dy, ++count) {
        PngByteVector line;
        std::uint32_t bits = 0, pending = 0;
        for (std::uint32_t x = x0; x < picture.width; x += dx) {
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t sample =
                    picture.samples[(std::size_t(y) * picture.width + x) * std::size_t(channels) +
                                    std::size_t(c)];
                if (picture.depth == 16) {
                    line.push_back(std::uint8_t(sample >> 8));
                    line.push_back(std::uint8_t(sample));
                } else if (picture.depth == 8) {
                    line.push_back(std::uint8_t(sample));
                } else {
                    pending = pending << picture.depth | sample;
                    bits += std::uint32_t(picture.depth);
                    if (bits == 8) {
                        line.push_back(std::uint8_t(pending));
                        bits = pending = 0;
                    }
                }
            }
        }
        if (bits > 0) line.push_back(std::uint8_t(pending << (8 - bits)));
        above.resize(line.size());
        const std::uint8_t type =
            picture.filters.empty() ? 0 : picture.filters[count % picture.filters.size()];
        const PngByteVector filtered = pngFiltered(type, line, above, pixelBytes);
        lines.insert(lines.end(), filtered.begin(), filtered.end());
        above = line;
    }
    return lines;
}

// The image data before compression: the scan lines, or the seven Adam7 passes one after the other.
inline PngByteVector pngRawData(const PngPicture& picture) {
    if (!picture.interlaced) return pngScanLines(picture, 0, 0, 1, 1);
    constexpr std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    PngByteVector raw;
    for (const auto& pass : kPasses) {
        if (pass[0] >= picture.width) continue;  // a pass without columns has no scan lines at all
        const PngByteVector lines = pngScanLines(picture, pass[0], pass[1], pass[2], pass[3]);
        raw.insert(raw.end(), lines.begin(), lines.end());
    }
    return raw;
}

inline PngByteVector deflated(const PngByteVector& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    PngByteVector packed(size);
    compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9);
    packed.resize(size);
    return packed;
}

inline PngByteVector pngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline PngByteVector pngHeaderChunk(std::uint32_t width, std::uint32_t height, int depth, std::uint8_t type,
                                    bool interlaced) {
    PngByteVector header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header.insert(header.end(), {std::uint8_t(depth), type, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    return pngChunk("IHDR", header);
}

// The whole file: signature, header, the extra chunks, palette, tRNS, one image data chunk, end.
inline PngByteVector pngFile(const PngPicture& picture, const PngByteVector& imageData) {
    PngByteVector file = pngSignature();
    const auto add = [&file](const PngByteVector& chunk) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    };
    add(pngHeaderChunk(picture.width, picture.height, picture.depth, picture.type, picture.interlaced));
    for (const auto& [type, data] : picture.before) add(pngChunk(type, data));
    if (!picture.palette.empty()) {
        PngByteVector entries;
        for (const auto& entry : picture.palette) entries.insert(entries.end(), entry.begin(), entry.end());
        add(pngChunk("PLTE", entries));
    }
    if (!picture.transparency.empty()) add(pngChunk("tRNS", picture.transparency));
    add(pngChunk("IDAT", imageData));
    add(pngChunk("IEND", {}));
    return file;
}

inline PngByteVector pngFile(const PngPicture& picture) {
    return pngFile(picture, deflated(pngRawData(picture)));
}

// Where the chunk of this type starts (its length field); the file's size when there is none.
inline std::size_t pngChunkAt(const PngByteVector& file, const std::string& type) {
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t length = std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
                                     std::uint32_t(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8)) == type)
            return at;
        at += std::size_t(length) + 12;
    }
    return file.size();
}

// The same pieces as QByteArrays, for the files the icon tests put together by hand.

inline void putBigEndian32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// The check sum a PNG chunk ends with, over its type and data, for the icon tests' QByteArray chunks.
inline std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

// A whole chunk: length, type, data, check sum.
inline QByteArray pngChunk(const char (&type)[5], const QByteArray& data) {
    QByteArray chunk(4, '\0');
    putBigEndian32(chunk, 0, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed + QByteArray(4, '\0');
    putBigEndian32(chunk, chunk.size() - 4, crc32(typed));
    return chunk;
}

inline const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

}  // namespace lumbra
