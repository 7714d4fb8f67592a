#include "formats/PngReader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "formats/FormatError.h"
#include "formats/PngChunks.h"
#include "formats/PngImageData.h"
#include "formats/PngSixteenBitRows.h"
#include "formats/SizeGuard.h"

namespace lumbra {
namespace {

// ---- Where libpng reads from and how it fails ----------------------------------------------------------

struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
    bool readingEnd;  // past the image data: the chunks up to and with the end chunk
    // What libpng said when it failed, copied: its text may lie in a frame that the jump leaves.
    std::array<char, 128> libpngSays{};
};

// The end chunk's check sum, always the same since the chunk holds no data.
constexpr std::array<std::uint8_t, 4> kEndChunkCheckSum = {0xAE, 0x42, 0x60, 0x82};

void readFromSource(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    const std::size_t left = source->size - source->at;
    if (length <= left) {
        std::memcpy(out, source->bytes + source->at, length);
        source->at += length;
        return;
    }
    // Files that stop short of the end chunk's check sum are common, and Qt's reader took them.
    if (source->readingEnd && length == kEndChunkCheckSum.size()) {
        std::memcpy(out, kEndChunkCheckSum.data(), length);
        source->at = source->size;
        return;
    }
    png_error(png, "file cut short");
}

// libpng leaves a failing call by a long jump back to the setjmp of the function below that made it;
// those functions hold nothing with a destructor, so the jump skips no clean-up.
[[noreturn]] void jumpBack(png_structp png, png_const_charp message) {
    // Until the source is set, while the structures are made, there is nowhere to copy to.
    if (auto* source = static_cast<Source*>(png_get_error_ptr(png)); source != nullptr && message != nullptr)
        std::strncpy(source->libpngSays.data(), message, source->libpngSays.size() - 1);
    png_longjmp(png, 1);
}
// Warnings are about chunks that libpng skipped; the picture is still whole.
void ignoreWarning(png_structp, png_const_charp) {}

// A refusal after libpng failed: ours, then libpng's own words, in its language.
[[noreturn]] void refuseAfterLibpng(const std::string& reason, const Source& source) {
    refusePicture(reason + " (libpng: " + source.libpngSays.data() + ")");
}

class ReadStruct {
public:
    ReadStruct() : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ != nullptr) end_ = png_create_info_struct(png_);
        if (end_ == nullptr) {
            png_destroy_read_struct(&png_, &info_, nullptr);
            throw std::bad_alloc();
        }
    }
    ~ReadStruct() { png_destroy_read_struct(&png_, &info_, &end_); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    png_infop end() const { return end_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    png_infop end_ = nullptr;
};

// ---- The steps libpng may fail in ----------------------------------------------------------------------

bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// Palette and grey pictures of up to 8 bits come as one byte a pixel, an index into a colour table.
bool askForIndexes(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Every other kind as four bytes a pixel in memory order blue, green, red, alpha: 0xAARRGGBB.
bool askForColours(png_structp png, png_infop info, bool opaque) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_byte type = png_get_color_type(png, info);
    // Qt's reader kept 16-bit samples and converted them to 8 bits rounding to the nearest, as this does.
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    png_set_expand(png);  // a tRNS colour becomes alpha, compared at the file's own depth
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (opaque) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readRows(png_structp png, png_infop end, png_bytepp rows, Source* source) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    source->readingEnd = true;
    png_read_end(png, end);
    return true;
}

// The chunks after image data that Lumbra inflated itself, read on from where those data end. Told that
// image data are a chunk it does not know, libpng does not look for the rest of the data it never began
// to inflate. (Image data after another chunk, which it would skip, it then keeps as an unknown chunk, or
// refuses beyond its largest chunk.)
bool readEndAfterOwnImageData(png_structp png, png_infop end, Source* source) {
    if (setjmp(png_jmpbuf(png))) return false;
    static constexpr png_byte kImageData[] = {'I', 'D', 'A', 'T', '\0'};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kImageData, 1);
    source->readingEnd = true;
    png_read_end(png, end);
    return true;
}

// ---- Colour tables -------------------------------------------------------------------------------------

struct ColourTable {
    std::array<std::uint32_t, 256> colours{};
    int used = 0;  // the indexes that the picture's depth can name
};

std::uint32_t argb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// The palette with the alpha of the tRNS chunk. Qt shows an index past the palette as index 0, except in a
// 1-bit picture, whose colours not in the palette stay black and white, as its two-colour image starts.
ColourTable paletteTable(png_structp png, png_infop info, int depth) {
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0 || count <= 0)
        refusePicture("PNG de paleta sin paleta");
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    if (alphas == nullptr) alphaCount = 0;
    ColourTable table;
    table.used = 1 << depth;
    table.colours[0] = argb(255, 0, 0, 0);
    table.colours[1] = argb(255, 255, 255, 255);
    for (int i = 0; i < std::min(count, table.used); ++i) {
        const png_color& colour = palette[i];
        table.colours[std::size_t(i)] =
            argb(i < alphaCount ? alphas[i] : 255, colour.red, colour.green, colour.blue);
    }
    if (depth > 1)
        for (int i = count; i < table.used; ++i) table.colours[std::size_t(i)] = table.colours[0];
    return table;
}

// Grey levels spread evenly from black to white. The tRNS grey is transparent black; in a 1-bit picture it
// keeps its colour.
ColourTable greyTable(png_structp png, png_infop info, int depth) {
    ColourTable table;
    table.used = 1 << depth;
    for (int i = 0; i < table.used; ++i) {
        const std::uint32_t level = std::uint32_t(i * 255 / (table.used - 1));
        table.colours[std::size_t(i)] = argb(255, level, level, level);
    }
    png_color_16p transparent = nullptr;
    if (png_get_tRNS(png, info, nullptr, nullptr, &transparent) != 0 && transparent != nullptr &&
        transparent->gray < table.used) {
        std::uint32_t& colour = table.colours[transparent->gray];
        colour = depth == 1 ? colour & 0x00FFFFFFu : 0;
    }
    return table;
}

bool isOpaque(const ColourTable& table) {
    return std::all_of(table.colours.begin(), table.colours.begin() + table.used,
                       [](std::uint32_t colour) { return colour >= 0xFF000000u; });
}

// Each row holds its indexes in its first bytes; from the right, each index gives way to its colour, which
// takes four bytes from the index's own place on and so never overwrites an index still to be read.
void colourIndexes(Surface& pixels, const ColourTable& table) {
    const std::size_t width = std::size_t(pixels.width());
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint32_t* row = pixels.bits() + std::size_t(y) * width;
        const auto* indexes = reinterpret_cast<const std::uint8_t*>(row);
        for (std::size_t x = width; x-- > 0;) row[x] = table.colours[indexes[x]];
    }
}

// ---- The decode budget ---------------------------------------------------------------------------------

// Inflating is most of a PNG's decode, and zlib inflates the most compressed data (runs of one value, near
// deflate's limit of 1032:1) at about 0.3 GB a second on this kind of machine: the 1 MB stream of a
// 16000 x 16000 picture of zeros took 3.7 to 6.5 s. Photographs compress 2:1 to 5:1, drawings and
// screenshots 10:1 to 100:1; only a picture nearly all of one colour comes near the limit. Image data may
// inflate to 256 MiB whatever their ratio (under a second), and beyond that at most 500 times their
// compressed size, so that a file under 1 MB costs at most about 2 s; more is a file made to hold the
// program, refused as an invalid picture. (A picture all of one colour with more than 256 MiB of data, one
// of 10000 x 10000 in 24 bits, is refused with it.)
constexpr std::uint64_t kInflatedBytesAnyway = std::uint64_t{256} << 20;
constexpr std::uint64_t kLargestRatio = 500;

void guardInflatedBytes(png_structp png, png_infop info, std::span<const std::uint8_t> stream) {
    const std::uint64_t inflated =
        std::uint64_t(png_get_image_height(png, info)) * (std::uint64_t(png_get_rowbytes(png, info)) + 1);
    if (inflated > kInflatedBytesAnyway && inflated > kLargestRatio * pngImageDataBytes(stream))
        refusePicture("datos de imagen PNG que crecerían más de " + std::to_string(kLargestRatio) +
                      " veces al inflarse");
}

// Ancillary chunks libpng keeps at most, and the largest it holds (its own defaults, named so they stay).
constexpr png_uint_32 kMostAncillaryChunks = 1000;
constexpr png_alloc_size_t kLargestChunk = 8'000'000;

// ---- 16 bits a sample ----------------------------------------------------------------------------------

// libpng unfilters 6- and 8-byte pixels a byte at a time and converts 16-bit samples in several passes,
// twice the time of an 8-bit picture of the same size; the rows of a picture that is not interlaced are
// read here instead (see PngSixteenBitRows.h), to the same pixels, and libpng reads the chunks around them.
DecodedPng decodeSixteenBits(const ReadStruct& read, Source& source, std::span<const std::uint8_t> stream) {
    png_structp png = read.png();
    png_infop info = read.info();
    const png_byte type = png_get_color_type(png, info);
    SixteenBitLayout layout{png_get_channels(png, info), std::nullopt};
    png_color_16p colour = nullptr;
    if (png_get_tRNS(png, info, nullptr, nullptr, &colour) != 0 && colour != nullptr &&
        (type & PNG_COLOR_MASK_ALPHA) == 0)
        layout.transparent = type == PNG_COLOR_TYPE_GRAY
                                 ? std::array<std::uint16_t, 3>{colour->gray, 0, 0}
                                 : std::array<std::uint16_t, 3>{colour->red, colour->green, colour->blue};
    Surface pixels =
        Surface::unfilled(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    {
        // libpng has read the first image data chunk's length and type.
        PngImageData data(stream, source.at - 8);
        readSixteenBitRows(data, layout, pixels);
        source.at = data.finish();
    }
    if (!readEndAfterOwnImageData(png, read.end(), &source))
        refuseAfterLibpng("fragmentos PNG tras la imagen ilegibles", source);
    return {std::move(pixels), (type & PNG_COLOR_MASK_ALPHA) == 0 && !layout.transparent};
}

}  // namespace

DecodedPng decodePng(std::span<const std::uint8_t> stream) {
    const ReadStruct read;
    png_structp png = read.png();
    Source source{stream.data(), stream.size(), 0, false};
    png_set_read_fn(png, &source, readFromSource);
    png_set_error_fn(png, &source, jumpBack, ignoreWarning);
    png_set_user_limits(png, png_uint_32(kLargestPictureSide), png_uint_32(kLargestPictureSide));
    png_set_chunk_cache_max(png, kMostAncillaryChunks);
    png_set_chunk_malloc_max(png, kLargestChunk);
    // Some encoders claim a smaller window than they use; libpng then inflates with the largest.
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    if (!readHeader(png, read.info())) refuseAfterLibpng("cabecera PNG ilegible", source);

    const std::uint32_t width = png_get_image_width(png, read.info());
    const std::uint32_t height = png_get_image_height(png, read.info());
    guardPictureSize(width, height);
    guardInflatedBytes(png, read.info(), stream);
    const int depth = png_get_bit_depth(png, read.info());
    if (depth == 16 && png_get_interlace_type(png, read.info()) == PNG_INTERLACE_NONE)
        return decodeSixteenBits(read, source, stream);
    const png_byte type = png_get_color_type(png, read.info());
    const bool indexed = type == PNG_COLOR_TYPE_PALETTE || (type == PNG_COLOR_TYPE_GRAY && depth <= 8);
    ColourTable table;
    bool opaque = false;
    if (indexed) {
        table = type == PNG_COLOR_TYPE_PALETTE ? paletteTable(png, read.info(), depth)
                                               : greyTable(png, read.info(), depth);
        opaque = isOpaque(table);
        if (!askForIndexes(png, read.info())) refuseAfterLibpng("PNG de un tipo ilegible", source);
    } else {
        opaque = (type & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, read.info(), PNG_INFO_tRNS) == 0;
        if (!askForColours(png, read.info(), opaque)) refuseAfterLibpng("PNG de un tipo ilegible", source);
    }
    if (png_get_rowbytes(png, read.info()) != std::size_t(width) * (indexed ? 1 : 4))
        refusePicture("PNG de un tipo ilegible");

    Surface pixels = Surface::unfilled(int(width), int(height));  // every pass writes its pixels
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels.bits() + std::size_t(y) * width);
    if (!readRows(png, read.end(), rows.data(), &source))
        refuseAfterLibpng("datos de imagen PNG dañados o cortados", source);
    if (indexed) colourIndexes(pixels, table);
    return {std::move(pixels), opaque};
}

}  // namespace lumbra
