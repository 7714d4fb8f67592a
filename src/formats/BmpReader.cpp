#include "formats/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/FormatError.h"
#include "formats/SizeGuard.h"

namespace lumbra {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kPastThePalette = kOpaque;  // opaque black

std::string number(std::int64_t value) { return std::to_string(value); }

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

bool startsWith(Bytes bytes, std::size_t at, const char (&tag)[3]) {
    return bytes.size() >= at + 2 && bytes[at] == std::uint8_t(tag[0]) &&
           bytes[at + 1] == std::uint8_t(tag[1]);
}

// ---- The headers ---------------------------------------------------------------------------------------

// The 12-byte OS/2 1.x header has 16-bit sizes and 3-byte palette entries. OS/2 2.x headers are 16 to 64
// bytes, any fields past their end being 0; their compression numbers 3 and 4 mean Huffman 1D and RLE24.
// Sizes 40, 52 and 56 are read as Windows headers: an OS/2 header of 40 bytes reads the same.
enum class HeaderKind { Os2Core, Os2, Windows };

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,  // Huffman 1D under an OS/2 header
    kJpeg = 4,       // RLE24 under an OS/2 header
    kPng = 5,
    kAlphaBitFields = 6,
};

constexpr std::uint32_t kEmbeddedProfile = 0x4D424544;  // 'MBED', the colour space of a version 5 header

struct InfoHeader {
    HeaderKind kind = HeaderKind::Windows;
    std::size_t start = 0;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha: those inside the header
    int masksInHeader = 0;
    std::optional<std::size_t> profileOffset;  // where a version 5 header's embedded profile starts
};

HeaderKind headerKind(std::uint32_t size) {
    if (size == 12) return HeaderKind::Os2Core;
    if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) return HeaderKind::Windows;
    if (size >= 16 && size <= 64) return HeaderKind::Os2;
    refusePicture("cabecera BMP de " + number(size) + " bytes desconocida");
}

InfoHeader readInfoHeader(Bytes file, std::size_t start) {
    if (file.size() < start + 4) refusePicture("BMP cortado antes de su cabecera");
    InfoHeader header;
    header.start = start;
    header.size = le32(&file[start]);
    header.kind = headerKind(header.size);
    if (file.size() - start < header.size)
        refusePicture("BMP cortado dentro de su cabecera de " + number(header.size) + " bytes");
    const std::uint8_t* h = &file[start];
    if (header.kind == HeaderKind::Os2Core) {
        header.width = le16(h + 4);
        header.height = le16(h + 6);
        header.planes = le16(h + 8);
        header.bits = le16(h + 10);
        return header;
    }
    const auto field = [&](std::uint32_t at) { return at + 4 <= header.size ? le32(h + at) : 0u; };
    header.width = std::int32_t(field(4));
    header.height = std::int32_t(field(8));
    header.planes = le16(h + 12);
    header.bits = le16(h + 14);
    header.compression = field(16);
    header.coloursUsed = field(32);
    if (header.kind == HeaderKind::Windows) {
        header.masksInHeader = header.size >= 56 ? 4 : header.size >= 52 ? 3 : 0;
        for (int i = 0; i < header.masksInHeader; ++i) header.masks[std::size_t(i)] = le32(h + 40 + 4 * i);
        if (header.size >= 124 && le32(h + 56) == kEmbeddedProfile)
            header.profileOffset = start + le32(h + 112);
    }
    return header;
}

// Where the first picture's file header lies: at the start, or after the 14-byte header of an OS/2
// bitmap array (whose offsets still count from the start of the file).
std::size_t pictureFileHeader(Bytes file) {
    if (startsWith(file, 0, "BM")) return 0;
    if (startsWith(file, 0, "BA") && startsWith(file, kFileHeaderBytes, "BM")) return kFileHeaderBytes;
    refusePicture(startsWith(file, 0, "BA") ? "matriz de mapas de bits de OS/2 sin un BM dentro"
                                            : "falta la firma BM");
}

BmpEncoding encodingOf(const InfoHeader& header) {
    const std::uint32_t bits = header.bits;
    const bool os2 = header.kind != HeaderKind::Windows;
    switch (header.compression) {
        case kRgb:
            if (bits == 1 || bits == 2 || bits == 4 || bits == 8) return BmpEncoding::Indexed;
            if (bits == 16 || bits == 32) return BmpEncoding::BitFields;
            if (bits == 24) return BmpEncoding::Rgb24;
            if (bits == 64) return BmpEncoding::Rgba64;
            break;
        case kRle8:
            if (bits == 8) return BmpEncoding::Rle8;
            break;
        case kRle4:
            if (bits == 4) return BmpEncoding::Rle4;
            break;
        case kBitFields:
            if (!os2 && (bits == 16 || bits == 32)) return BmpEncoding::BitFields;
            break;
        case kJpeg:
            if (os2 && bits == 24) return BmpEncoding::Rle24;
            if (!os2) return BmpEncoding::Jpeg;
            break;
        case kPng:
            if (!os2) return BmpEncoding::Png;
            break;
        case kAlphaBitFields:
            if (!os2 && (bits == 16 || bits == 32)) return BmpEncoding::BitFields;
            break;
        default:
            refusePicture("compresión " + number(header.compression) + " desconocida");
    }
    if (header.compression == kRgb) refusePicture(number(bits) + " bits por píxel no admitidos");
    if (os2 && header.compression == kBitFields) refusePicture("compresión Huffman 1D de OS/2 no admitida");
    refusePicture("compresión " + number(header.compression) + " con " + number(bits) +
                  " bits por píxel no admitida");
}

bool isRle(BmpEncoding encoding) {
    return encoding == BmpEncoding::Rle4 || encoding == BmpEncoding::Rle8 || encoding == BmpEncoding::Rle24;
}

bool isEmbedded(BmpEncoding encoding) {
    return encoding == BmpEncoding::Jpeg || encoding == BmpEncoding::Png;
}

// ---- Bit fields ----------------------------------------------------------------------------------------

// A mask is usable when its bits are contiguous and lie within the pixel.
bool isUsableMask(std::uint32_t mask, int bits) {
    if (mask == 0) return true;
    if (bits < 32 && mask >> bits != 0) return false;
    const std::uint64_t shifted = std::uint64_t(mask) >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

BmpChannel channelOf(std::uint32_t mask) {
    if (mask == 0) return {};
    const int width = std::popcount(mask);
    return {mask, std::countr_zero(mask), std::uint32_t((std::uint64_t{1} << width) - 1)};
}

struct Masks {
    std::array<std::uint32_t, 4> rgba{};
    std::size_t bytesAfterHeader = 0;
};

// The masks of a bit-field picture: those of BI_BITFIELDS and BI_ALPHABITFIELDS that the header does not
// hold follow it; without either, the format's defaults, with the alpha mask of a version 3 or later
// header where it fits beside them.
Masks masksOf(Bytes file, const InfoHeader& header) {
    Masks masks;
    const int bits = int(header.bits);
    const bool explicitMasks = header.compression == kBitFields || header.compression == kAlphaBitFields;
    if (!explicitMasks) {
        masks.rgba = bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
        const std::uint32_t alpha = header.masksInHeader == 4 ? header.masks[3] : 0;
        if (isUsableMask(alpha, bits) && (alpha & (masks.rgba[0] | masks.rgba[1] | masks.rgba[2])) == 0)
            masks.rgba[3] = alpha;
        return masks;
    }
    const int wanted = header.compression == kAlphaBitFields ? 4 : 3;
    const int following = std::max(0, wanted - header.masksInHeader);
    const std::size_t at = header.start + header.size;
    if (file.size() < at + 4 * std::size_t(following))
        refusePicture("BMP cortado dentro de sus máscaras de bits");
    for (int i = 0; i < 4; ++i) {
        const std::size_t index = std::size_t(i);
        if (i < header.masksInHeader)
            masks.rgba[index] = header.masks[index];
        else if (i < wanted)
            masks.rgba[index] = le32(&file[at + 4 * std::size_t(i - header.masksInHeader)]);
    }
    masks.bytesAfterHeader = 4 * std::size_t(following);
    std::uint32_t seen = 0;
    for (const std::uint32_t mask : masks.rgba) {
        if (!isUsableMask(mask, bits)) refusePicture("máscara de bits con huecos o fuera del píxel");
        if ((mask & seen) != 0) refusePicture("máscaras de bits que se solapan");
        seen |= mask;
    }
    return masks;
}

// ---- Palette and pixel offset --------------------------------------------------------------------------

bool hasPalette(BmpEncoding encoding) {
    return encoding == BmpEncoding::Indexed || encoding == BmpEncoding::Rle4 || encoding == BmpEncoding::Rle8;
}

std::size_t paletteEntryBytes(const InfoHeader& header) { return header.kind == HeaderKind::Os2Core ? 3 : 4; }

// The entries the header declares (all 2^bits when it declares none), at most 2^bits.
std::size_t declaredPaletteEntries(const InfoHeader& header, BmpEncoding encoding) {
    if (!hasPalette(encoding)) return 0;
    const std::size_t full = std::size_t{1} << header.bits;
    return header.coloursUsed != 0 ? std::min<std::size_t>(header.coloursUsed, full) : full;
}

// The declared entries, cut to what lies before the pixel data and to what the file holds.
std::vector<std::uint32_t> paletteOf(Bytes file, const InfoHeader& header, std::size_t declared,
                                     std::size_t start, std::size_t pixelOffset) {
    const std::size_t entryBytes = paletteEntryBytes(header);
    const std::size_t end = std::min(pixelOffset, file.size());
    const std::size_t count = std::min(declared, end > start ? (end - start) / entryBytes : 0);
    std::vector<std::uint32_t> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = &file[start + i * entryBytes];
        palette[i] = kOpaque | std::uint32_t(entry[2]) << 16 | std::uint32_t(entry[1]) << 8 | entry[0];
    }
    return palette;
}

// The pixel data start at bfOffBits. An offset that points into the headers is taken for a zero or a
// slip, and the data are taken to follow the palette, where they always are without a file header.
std::size_t pixelOffsetOf(std::optional<std::size_t> declared, const InfoHeader& header,
                          std::size_t paletteStart, std::size_t paletteEntries) {
    if (declared && *declared >= paletteStart) return *declared;
    return paletteStart + paletteEntries * paletteEntryBytes(header);
}

// Bytes in one stored row, padded to a multiple of four.
std::size_t rowStride(const BmpLayout& layout) {
    return (std::size_t(layout.width) * std::size_t(layout.bitsPerPixel) + 31) / 32 * 4;
}

// Bytes an uncompressed picture needs: every row padded, except that the last row's padding may be missing.
std::size_t uncompressedBytes(const BmpLayout& layout) {
    const std::size_t lastRow = (std::size_t(layout.width) * std::size_t(layout.bitsPerPixel) + 7) / 8;
    return rowStride(layout) * std::size_t(layout.height - 1) + lastRow;
}

// ---- Pixels --------------------------------------------------------------------------------------------

std::uint32_t scaled(std::uint32_t pixel, const BmpChannel& channel, std::uint32_t whenAbsent) {
    if (channel.mask == 0) return whenAbsent;
    // value * 255 / largest, rounded to nearest, so that a full channel of any width is 255.
    const std::uint64_t value = (pixel & channel.mask) >> channel.shift;
    return std::uint32_t((value * 510 + channel.largest) / (2 * std::uint64_t(channel.largest)));
}

std::uint32_t fromBitFields(std::uint32_t pixel, const BmpLayout& layout) {
    return scaled(pixel, layout.alpha, 255) << 24 | scaled(pixel, layout.red, 0) << 16 |
           scaled(pixel, layout.green, 0) << 8 | scaled(pixel, layout.blue, 0);
}

std::uint32_t paletteColour(const BmpLayout& layout, std::uint32_t index) {
    return index < layout.palette.size() ? layout.palette[index] : kPastThePalette;
}

std::uint32_t bgr(const std::uint8_t* p) {
    return kOpaque | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// 64-bit pixels: blue, green, red, alpha, each a signed 2.13 fixed-point fraction of linear light.
std::uint8_t linearToSrgb(std::int32_t fixed) {
    static const std::array<std::uint8_t, 8193> table = [] {
        std::array<std::uint8_t, 8193> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double linear = double(i) / 8192.0;
            const double encoded =
                linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
            t[i] = std::uint8_t(std::lround(encoded * 255.0));
        }
        return t;
    }();
    return table[std::size_t(std::clamp(fixed, 0, 8192))];
}

std::uint32_t fromRgba64(const std::uint8_t* p) {
    const auto component = [&](int i) { return std::int32_t(std::int16_t(le16(p + 2 * i))); };
    const std::uint32_t alpha =
        std::uint32_t(std::lround(std::clamp(component(3), 0, 8192) * 255.0 / 8192.0));
    return alpha << 24 | std::uint32_t(linearToSrgb(component(2))) << 16 |
           std::uint32_t(linearToSrgb(component(1))) << 8 | linearToSrgb(component(0));
}

void decodeRow(const std::uint8_t* row, const BmpLayout& layout, std::uint32_t* out) {
    const int width = layout.width;
    switch (layout.encoding) {
        case BmpEncoding::Indexed: {
            const int bits = layout.bitsPerPixel;
            const std::uint32_t mask = (1u << bits) - 1;
            for (int x = 0; x < width; ++x) {
                const int bit = x * bits;
                const std::uint32_t index = std::uint32_t(row[bit / 8] >> (8 - bits - bit % 8)) & mask;
                out[x] = paletteColour(layout, index);
            }
            break;
        }
        case BmpEncoding::Rgb24:
            for (int x = 0; x < width; ++x) out[x] = bgr(row + 3 * x);
            break;
        case BmpEncoding::BitFields:
            if (layout.bitsPerPixel == 16)
                for (int x = 0; x < width; ++x) out[x] = fromBitFields(le16(row + 2 * x), layout);
            else
                for (int x = 0; x < width; ++x) out[x] = fromBitFields(le32(row + 4 * x), layout);
            break;
        case BmpEncoding::Rgba64:
            for (int x = 0; x < width; ++x) out[x] = fromRgba64(row + 8 * x);
            break;
        default:
            break;
    }
}

std::size_t surfaceRow(const BmpLayout& layout, std::size_t storedRow) {
    return layout.topDown ? storedRow : std::size_t(layout.height) - 1 - storedRow;
}

// RLE: pairs of bytes. A count n > 0 repeats one value n times (RLE4: two alternating nibbles; RLE24: a
// three-byte colour follows the count). A 0 escapes: 0 ends the line, 1 the picture, 2 moves right and
// up by the next two bytes, and n >= 3 gives n literal values, padded to an even number of bytes.
// Rows count from the bottom. Values past the right edge are dropped; nothing goes above the top row.
// Without a target the walk only checks that the data are whole, before any surface is allocated.
class RleWalk {
public:
    RleWalk(Bytes data, const BmpLayout& layout, Surface* target)
        : data_(data), layout_(layout), width_(std::size_t(layout.width)), target_(target) {}

    // Whether the data are whole: they end the picture, or reach past its last row, or stop with the
    // last row full. Data that stop anywhere else have been cut.
    bool run() {
        while (row_ < std::size_t(layout_.height)) {
            if (!has(2)) return row_ + 1 == std::size_t(layout_.height) && x_ == width_;
            const std::uint32_t count = data_[at_++];
            const std::uint32_t value = data_[at_++];
            if (count > 0) {
                if (!repeat(count, value)) return false;
            } else if (value == 0) {
                x_ = 0;
                ++row_;
            } else if (value == 1) {
                return true;
            } else if (value == 2) {
                if (!has(2)) return false;
                x_ = std::min(x_ + data_[at_], width_);
                row_ += data_[at_ + 1];
                at_ += 2;
            } else if (!literal(value)) {
                return false;
            }
        }
        return true;
    }

    // The stored row the walk is on, counting from the bottom.
    std::size_t row() const { return row_; }

private:
    bool has(std::size_t bytes) const { return data_.size() - at_ >= bytes; }

    // Paints `count` pixels from the current one on, pixel i in colourAt(i), dropping those past the edge.
    template <class ColourAt>
    void paint(std::size_t count, ColourAt colourAt) {
        const std::size_t shown = std::min(count, width_ - x_);
        if (target_ != nullptr) {
            std::uint32_t* pixels = target_->bits() + surfaceRow(layout_, row_) * width_ + x_;
            for (std::size_t i = 0; i < shown; ++i) pixels[i] = colourAt(i);
        }
        x_ += shown;
    }

    // A run; `value` is its first byte. False when the data end inside it.
    bool repeat(std::size_t count, std::uint32_t value) {
        switch (layout_.encoding) {
            case BmpEncoding::Rle24: {
                if (!has(2)) return false;
                const std::uint8_t colour[3] = {std::uint8_t(value), data_[at_], data_[at_ + 1]};
                at_ += 2;
                paint(count, [&](std::size_t) { return bgr(colour); });
                return true;
            }
            case BmpEncoding::Rle8:
                paint(count, [&](std::size_t) { return paletteColour(layout_, value); });
                return true;
            default:
                paint(count, [&](std::size_t i) {
                    return paletteColour(layout_, i % 2 == 0 ? value >> 4 : value & 15);
                });
                return true;
        }
    }

    // Literal values. False when the data end inside them; those present are painted all the same.
    bool literal(std::size_t count) {
        const std::size_t bytes = layout_.encoding == BmpEncoding::Rle24  ? 3 * count
                                  : layout_.encoding == BmpEncoding::Rle8 ? count
                                                                          : (count + 1) / 2;
        const std::size_t present = std::min(bytes, data_.size() - at_);
        const std::uint8_t* p = data_.data() + at_;
        switch (layout_.encoding) {
            case BmpEncoding::Rle24:
                paint(present / 3, [&](std::size_t i) { return bgr(p + 3 * i); });
                break;
            case BmpEncoding::Rle8:
                paint(present, [&](std::size_t i) { return paletteColour(layout_, p[i]); });
                break;
            default:
                paint(std::min(count, 2 * present), [&](std::size_t i) {
                    return paletteColour(layout_, i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15u);
                });
                break;
        }
        if (present < bytes) return false;
        at_ = std::min(data_.size(), at_ + bytes + bytes % 2);
        return true;
    }

    Bytes data_;
    const BmpLayout& layout_;
    std::size_t width_;
    Surface* target_;
    std::size_t at_ = 0;
    std::size_t x_ = 0;
    std::size_t row_ = 0;
};

void decodeEmbeddedPicture(Bytes stream, const BmpLayout& layout, Surface& target,
                           const EmbeddedPictureDecoder& decode) {
    if (!decode) refusePicture("JPEG o PNG incrustado sin decodificador");
    const Surface picture = decode(layout.encoding, stream);
    // The header gave the picture's size; a stream of another size contradicts it.
    if (picture.width() != layout.width || picture.height() != layout.height)
        refusePicture("la imagen incrustada mide " + number(picture.width()) + "x" +
                      number(picture.height()) + " y la cabecera dice " + number(layout.width) + "x" +
                      number(layout.height));
    std::copy_n(picture.bits(), std::size_t(layout.width) * std::size_t(layout.height), target.bits());
}

bool isUncompressed(BmpEncoding encoding) { return !isRle(encoding) && !isEmbedded(encoding); }

// What the headers say, for a picture `rows` rows high (negative: stored top-down) whose pixel data start
// at `declaredOffset`, or right after the palette when there is no file header to say where. `file` holds
// at least every header and the palette, or the whole file of fileSize bytes.
BmpLayout layoutOf(Bytes file, std::size_t fileSize, const InfoHeader& header, std::int64_t rows,
                   std::optional<std::size_t> declaredOffset) {
    if (header.planes != 1) refusePicture(number(header.planes) + " planos de color, no 1");
    if (header.width <= 0) refusePicture("anchura " + number(header.width) + " no válida");
    if (rows == 0) refusePicture("altura 0");
    BmpLayout layout;
    layout.topDown = rows < 0;
    const std::int64_t height = layout.topDown ? -rows : rows;
    guardPictureSize(header.width, height);
    layout.width = int(header.width);
    layout.height = int(height);
    layout.bitsPerPixel = int(header.bits);
    layout.encoding = encodingOf(header);
    if (layout.topDown && isRle(layout.encoding)) refusePicture("RLE guardado de arriba abajo");

    std::size_t paletteStart = header.start + header.size;
    if (layout.encoding == BmpEncoding::BitFields) {
        const Masks masks = masksOf(file, header);
        layout.red = channelOf(masks.rgba[0]);
        layout.green = channelOf(masks.rgba[1]);
        layout.blue = channelOf(masks.rgba[2]);
        layout.alpha = channelOf(masks.rgba[3]);
        paletteStart += masks.bytesAfterHeader;
    }
    // A palette longer than the whole file is a header that lies.
    if (std::uint64_t(header.coloursUsed) * paletteEntryBytes(header) >
        fileSize - std::min(fileSize, paletteStart))
        refusePicture("paleta de " + number(header.coloursUsed) + " colores más larga que el archivo");
    const std::size_t paletteEntries = declaredPaletteEntries(header, layout.encoding);
    layout.pixelOffset = pixelOffsetOf(declaredOffset, header, paletteStart, paletteEntries);
    layout.palette = paletteOf(file, header, paletteEntries, paletteStart, layout.pixelOffset);
    if (layout.pixelOffset >= fileSize)
        refusePicture("los píxeles empezarían en el byte " + number(std::int64_t(layout.pixelOffset)) +
                      ", tras el final del archivo");
    layout.pixelBytes = fileSize - layout.pixelOffset;
    if (isUncompressed(layout.encoding) && layout.pixelBytes < uncompressedBytes(layout))
        refusePicture("píxeles cortados: " + number(std::int64_t(layout.pixelBytes)) + " bytes de " +
                      number(std::int64_t(uncompressedBytes(layout))));
    return layout;
}

// The headers of a picture file, whose file header says where its pixels start.
BmpLayout readHeaders(Bytes file, std::size_t fileSize) {
    const std::size_t fileHeader = pictureFileHeader(file);
    const InfoHeader header = readInfoHeader(file, fileHeader + kFileHeaderBytes);
    return layoutOf(file, fileSize, header, header.height, le32(&file[fileHeader + 10]));
}

}  // namespace

bool isBmpFile(std::span<const std::uint8_t> file) {
    return startsWith(file, 0, "BM") || startsWith(file, 0, "BA");
}

BmpLayout readBmpLayout(std::span<const std::uint8_t> file) {
    const BmpLayout layout = readHeaders(file, file.size());
    if (isRle(layout.encoding)) {
        RleWalk walk(file.subspan(layout.pixelOffset), layout, nullptr);
        if (!walk.run())
            refusePicture("datos RLE cortados en la fila " + number(std::int64_t(walk.row()) + 1) + " de " +
                          number(layout.height));
    }
    return layout;
}

IconBitmapLayout readIconBitmapLayout(std::span<const std::uint8_t> dib) {
    const InfoHeader header = readInfoHeader(dib, 0);
    IconBitmapLayout icon{.pixels = layoutOf(dib, dib.size(), header, header.height / 2, std::nullopt)};
    BmpLayout& layout = icon.pixels;
    // Windows draws an icon's pixels uncompressed only: where the mask of compressed ones lies, nothing says.
    if (isRle(layout.encoding) || isEmbedded(layout.encoding))
        refusePicture("imagen de icono comprimida no admitida");
    if (header.compression == kRgb && layout.bitsPerPixel == 32) layout.alpha = channelOf(0xFF000000u);
    layout.pixelBytes = std::min(layout.pixelBytes, rowStride(layout) * std::size_t(layout.height));
    icon.maskOffset = layout.pixelOffset + layout.pixelBytes;
    // Some writers put the profile where the mask belongs: its bytes are no mask.
    const std::size_t maskEnd = header.profileOffset && *header.profileOffset >= icon.maskOffset
                                    ? std::min(*header.profileOffset, dib.size())
                                    : dib.size();
    icon.maskBytes = maskEnd - icon.maskOffset;
    return icon;
}

std::optional<BmpLayout> readUncompressedBmpLayout(std::span<const std::uint8_t> head, std::size_t fileSize) {
    if (!isBmpFile(head)) return std::nullopt;
    BmpLayout layout = readHeaders(head, fileSize);
    if (!isUncompressed(layout.encoding)) return std::nullopt;
    return layout;
}

std::size_t bmpRowBytes(const BmpLayout& layout, std::size_t firstRow, std::size_t count) {
    if (count == 0) return 0;
    const bool last = firstRow + count == std::size_t(layout.height);
    const std::size_t lastRow =
        last ? (std::size_t(layout.width) * std::size_t(layout.bitsPerPixel) + 7) / 8 : rowStride(layout);
    return rowStride(layout) * (count - 1) + lastRow;
}

void decodeBmpRows(std::span<const std::uint8_t> rows, const BmpLayout& layout, std::size_t firstRow,
                   std::size_t count, Surface& target) {
    if (target.width() != layout.width || target.height() != layout.height ||
        firstRow + count > std::size_t(layout.height) || rows.size() < bmpRowBytes(layout, firstRow, count))
        throw std::invalid_argument("decodeBmpRows: rows that are not the picture's");
    const std::size_t stride = rowStride(layout);
    const std::size_t width = std::size_t(layout.width);
    for (std::size_t i = 0; i < count; ++i)
        decodeRow(rows.data() + i * stride, layout, target.bits() + surfaceRow(layout, firstRow + i) * width);
}

void decodeBmpPixels(std::span<const std::uint8_t> file, const BmpLayout& layout, Surface& target,
                     const EmbeddedPictureDecoder& decodeEmbedded) {
    if (target.width() != layout.width || target.height() != layout.height)
        throw std::invalid_argument("decodeBmpPixels: the target is not the picture's size");
    const Bytes pixels = file.subspan(layout.pixelOffset, layout.pixelBytes);
    if (isRle(layout.encoding)) {
        target.fill(0);
        RleWalk(pixels, layout, &target).run();
    } else if (isEmbedded(layout.encoding)) {
        decodeEmbeddedPicture(pixels, layout, target, decodeEmbedded);
    } else {
        decodeBmpRows(pixels, layout, 0, std::size_t(layout.height), target);
    }
}

bool hasOnlyOpaquePixels(const BmpLayout& layout) {
    switch (layout.encoding) {
        case BmpEncoding::Indexed:
        case BmpEncoding::Rgb24:
            return true;
        case BmpEncoding::BitFields:
            return layout.alpha.mask == 0;
        default:
            return false;
    }
}

Surface readBmp(std::span<const std::uint8_t> file, const EmbeddedPictureDecoder& decodeEmbedded) {
    const BmpLayout layout = readBmpLayout(file);
    Surface target(layout.width, layout.height);
    decodeBmpPixels(file, layout, target, decodeEmbedded);
    return target;
}

}  // namespace lumbra
