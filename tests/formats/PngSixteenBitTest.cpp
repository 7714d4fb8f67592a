// Pictures of 16-bit samples, which Lumbra unfilters and converts itself: every kind under every filter
// against the pixels worked from its samples and against libpng's own reading of the same picture
// interlaced, and the image data split, spoilt and cut as files in the wild have them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "formats/PngReader.h"
#include "support/CodecRefusal.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

std::vector<std::uint32_t> pixelsOf(const Surface& surface) {
    return {surface.bits(), surface.bits() + std::size_t(surface.width()) * std::size_t(surface.height())};
}

// 16 bits to 8, rounded to the nearest: v * 255 / 65535.
std::uint32_t eightBits(std::uint16_t value) { return (std::uint32_t(value) * 255 + 32767) / 65535; }

// ---- Every kind under every filter ---------------------------------------------------------------------

struct Kind {
    const char* name;
    std::uint8_t type;
    std::optional<std::array<std::uint16_t, 3>> transparent;  // tRNS, grey first
};

struct Filters {
    const char* name;
    std::vector<std::uint8_t> types;  // by row, in turn
};

const Kind kKinds[] = {
    {"grey", kPngGrey, std::nullopt},
    {"grey and alpha", kPngGreyAlpha, std::nullopt},
    {"RGB", kPngRgb, std::nullopt},
    {"RGBA", kPngRgba, std::nullopt},
    {"grey with tRNS", kPngGrey, std::array<std::uint16_t, 3>{0x4001, 0, 0}},
    {"RGB with tRNS", kPngRgb, std::array<std::uint16_t, 3>{0x4001, 0x8002, 0x0003}},
};

// Rows are unfiltered in pairs: Paeth over Paeth side by side, any other pair one row after the other.
const Filters kFilters[] = {
    {"none", {0}},  {"sub", {1}},
    {"up", {2}},    {"average", {3}},
    {"paeth", {4}}, {"paeth pairs, then pairs of paeth and another", {4, 4, 4, 1, 2, 4, 4, 3, 0, 4}},
};

// Samples from few high and low bytes, so that the predictors tie often (Paeth's order of preference
// shows) and their sums pass 255; the tRNS colours among them.
std::vector<std::uint16_t> samplesFor(std::uint32_t width, std::uint32_t height, int channels,
                                      const Kind& kind) {
    std::vector<std::uint16_t> samples;
    std::uint32_t state = 12345;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        for (int c = 0; c < channels; ++c) {
            state = state * 1103515245u + 12345u;
            const std::uint16_t high = std::uint16_t((state >> 16) % 4 * 0x40 + (state >> 20) % 2 * 0x3F);
            samples.push_back(std::uint16_t(high << 8 | (state >> 24) % 6));
        }
        if (kind.transparent && i % 5 == 2)
            for (int c = 0; c < channels; ++c)
                samples[samples.size() - std::size_t(channels) + std::size_t(c)] =
                    (*kind.transparent)[std::size_t(c)];
    }
    return samples;
}

PngPicture pictureOf(const Kind& kind, const Filters& filters, std::uint32_t width, std::uint32_t height) {
    PngPicture picture{.width = width, .height = height, .depth = 16, .type = kind.type};
    picture.samples = samplesFor(width, height, pngChannels(kind.type), kind);
    picture.filters = filters.types;
    if (kind.transparent)
        for (int c = 0; c < pngChannels(kind.type); ++c) {
            picture.transparency.push_back(std::uint8_t((*kind.transparent)[std::size_t(c)] >> 8));
            picture.transparency.push_back(std::uint8_t((*kind.transparent)[std::size_t(c)]));
        }
    return picture;
}

// The pixels as the rules make them: each sample to 8 bits, grey to all three colours, no alpha opaque,
// the tRNS colour transparent with its colour kept.
std::vector<std::uint32_t> workedPixels(const PngPicture& picture, const Kind& kind) {
    const std::size_t channels = std::size_t(pngChannels(picture.type));
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i < picture.samples.size(); i += channels) {
        const std::uint16_t* s = picture.samples.data() + i;
        const bool colour = channels >= 3, alpha = channels % 2 == 0;
        const std::uint32_t red = eightBits(s[0]), green = eightBits(s[colour ? 1 : 0]);
        const std::uint32_t blue = eightBits(s[colour ? 2 : 0]);
        std::uint32_t a = alpha ? eightBits(s[channels - 1]) : 255;
        if (kind.transparent && std::equal(s, s + channels, kind.transparent->begin())) a = 0;
        pixels.push_back(a << 24 | red << 16 | green << 8 | blue);
    }
    return pixels;
}

class SixteenBits : public testing::TestWithParam<std::tuple<Kind, Filters>> {};

// Sizes with a lone last row, a single pair and a single pixel.
TEST_P(SixteenBits, GiveTheWorkedPixelsAndLibpngsOwn) {
    const auto& [kind, filters] = GetParam();
    for (const auto& [width, height] : {std::pair{7u, 5u}, std::pair{3u, 2u}, std::pair{1u, 1u}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        PngPicture picture = pictureOf(kind, filters, width, height);
        const DecodedPng png = decodePng(pngFile(picture));
        EXPECT_EQ(pixelsOf(png.pixels), workedPixels(picture, kind));
        EXPECT_EQ(png.opaque, kind.type != kPngGreyAlpha && kind.type != kPngRgba && !kind.transparent);
        // An interlaced picture is read by libpng with its own transforms.
        picture.interlaced = true;
        EXPECT_EQ(pixelsOf(png.pixels), pixelsOf(decodePng(pngFile(picture)).pixels));
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndFilters, SixteenBits,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kFilters)),
                         [](const testing::TestParamInfo<std::tuple<Kind, Filters>>& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + " under " +
                                                std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// ---- Image data as files have them -----------------------------------------------------------------

// A file of the picture whose image data are these chunks, with these chunks between them and the end.
PngByteVector fileWith(const PngPicture& picture, const std::vector<PngByteVector>& imageData,
                       const std::vector<PngByteVector>& after = {}) {
    PngByteVector file = pngSignature();
    const auto add = [&file](const PngByteVector& chunk) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    };
    add(pngHeaderChunk(picture.width, picture.height, picture.depth, picture.type, false));
    for (const PngByteVector& data : imageData) add(pngChunk("IDAT", data));
    for (const PngByteVector& chunk : after) add(chunk);
    add(pngChunk("IEND", PngByteVector{}));
    return file;
}

PngByteVector compressed(const PngPicture& picture) { return deflated(pngRawData(picture)); }

// The data in pieces of these sizes, the rest in the last.
std::vector<PngByteVector> inPieces(const PngByteVector& data, std::vector<std::size_t> sizes) {
    std::vector<PngByteVector> pieces;
    std::size_t at = 0;
    for (const std::size_t size : sizes) {
        pieces.emplace_back(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + size));
        at += size;
    }
    pieces.emplace_back(data.begin() + std::ptrdiff_t(at), data.end());
    return pieces;
}

PngByteVector withBadCheckSum(PngByteVector chunk) {
    chunk.back() ^= 0x55;
    return chunk;
}

// The scan lines deflated with a sync flush and no last block: every row there, the stream unfinished.
PngByteVector unfinished(const PngByteVector& raw) {
    z_stream stream{};
    deflateInit(&stream, 9);
    PngByteVector packed(deflateBound(&stream, uLong(raw.size())) + 16);
    stream.next_in = const_cast<std::uint8_t*>(raw.data());
    stream.avail_in = uInt(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_SYNC_FLUSH);
    packed.resize(packed.size() - stream.avail_out);
    deflateEnd(&stream);
    return packed;
}

// The scan lines deflated, then empty stored blocks in `emptyBytes` bytes, then the last block and a
// wrong check sum.
PngByteVector wrongCheckSumAfterEmptyBlocks(const PngByteVector& raw, std::size_t emptyBytes) {
    PngByteVector data = unfinished(raw);
    for (std::size_t i = 0; i < emptyBytes / 5; ++i) data.insert(data.end(), {0, 0, 0, 0xFF, 0xFF});
    data.insert(data.end(), {0x03, 0x00});  // an empty fixed block, the last
    appendBigEndian32(data, std::uint32_t(adler32(1, raw.data(), uInt(raw.size()))) ^ 1);
    return data;
}

// A zlib header claiming a window of 512 bytes (its check bits made good again), over data that reach
// further back.
PngByteVector claimingASmallWindow(PngByteVector data) {
    data[0] = 0x18;
    data[1] = std::uint8_t(data[1] & 0xE0);
    data[1] = std::uint8_t(data[1] + (31 - (data[0] * 256 + data[1]) % 31) % 31);
    return data;
}

struct ImageData {
    const char* name;
    PngByteVector (*file)(const PngPicture&);
    bool refused;
};

void PrintTo(const ImageData& imageData, std::ostream* os) { *os << imageData.name; }

// libpng's own rules, which the 8-bit picture is read by.
const ImageData kImageData[] = {
    {"in one chunk", [](const PngPicture& p) { return fileWith(p, {compressed(p)}); }, false},
    {"split over chunks, some empty",
     [](const PngPicture& p) {
         return fileWith(p, inPieces(compressed(p), {0, 1, 1, 5, 0, 17}));
     },
     false},
    {"cut in half",
     [](const PngPicture& p) {
         const PngByteVector data = compressed(p);
         return fileWith(p, {PngByteVector(data.begin(), data.begin() + std::ptrdiff_t(data.size() / 2))});
     },
     true},
    {"the file cut inside them",
     [](const PngPicture& p) {
         PngByteVector file = fileWith(p, {compressed(p)});
         file.resize(pngChunkAt(file, "IDAT") + 20);
         return file;
     },
     true},
    {"a wrong check sum on a chunk of them",
     [](const PngPicture& p) {
         std::vector<PngByteVector> pieces = inPieces(compressed(p), {5});
         PngByteVector file = fileWith(p, pieces);
         file[pngChunkAt(file, "IDAT") + 12 + pieces[0].size() - 1] ^= 0x55;
         return file;
     },
     true},
    {"a wrong check sum on an empty chunk after the stream's end",
     [](const PngPicture& p) {
         return fileWith(p, {compressed(p)}, {withBadCheckSum(pngChunk("IDAT", PngByteVector{}))});
     },
     true},
    {"a chunk of bytes after the stream's end",
     [](const PngPicture& p) {
         return fileWith(p, {compressed(p), {1, 2, 3, 4}});
     },
     false},
    {"bytes after the stream's end in its last chunk",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data.insert(data.end(), {9, 9, 9});
         return fileWith(p, {data});
     },
     false},
    {"a stream ending before the last row",
     [](const PngPicture& p) {
         PngPicture shorter = p;
         shorter.height -= 1;
         return fileWith(p, {compressed(shorter)});
     },
     true},
    {"a stream ending inside the last row",
     [](const PngPicture& p) {
         PngByteVector raw = pngRawData(p);
         raw.resize(raw.size() - 3);
         return fileWith(p, {deflated(raw)});
     },
     true},
    {"every row but no stream's end",
     [](const PngPicture& p) { return fileWith(p, {unfinished(pngRawData(p))}); }, true},
    {"the stream's check sum wrong, in the chunk of its last rows",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data.back() ^= 1;
         return fileWith(p, {data});
     },
     true},
    // Past the picture's last row libpng only warns of a damaged stream.
    {"the stream's check sum wrong, in a chunk of its own",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data.back() ^= 1;
         return fileWith(p, inPieces(data, {data.size() - 4}));
     },
     false},
    // libpng hands zlib 8 KiB of a chunk at a time; zlib reads on past the last row through blocks that
    // make no bytes as far as it has data.
    {"the stream's check sum wrong, in the 8 KiB of its last rows",
     [](const PngPicture& p) { return fileWith(p, {wrongCheckSumAfterEmptyBlocks(pngRawData(p), 1000)}); },
     true},
    {"the stream's check sum wrong, 8 KiB past its last rows in their chunk",
     [](const PngPicture& p) { return fileWith(p, {wrongCheckSumAfterEmptyBlocks(pngRawData(p), 9000)}); },
     false},
    {"the stream's check sum split between two chunks",
     [](const PngPicture& p) {
         const PngByteVector data = compressed(p);
         return fileWith(p, inPieces(data, {data.size() - 2}));
     },
     false},
    {"the stream's check sum cut short",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data.resize(data.size() - 2);
         return fileWith(p, {data});
     },
     true},
    {"a zlib header with wrong check bits",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data[1] ^= 1;
         return fileWith(p, {data});
     },
     true},
    {"a zlib header asking for a preset dictionary",
     [](const PngPicture& p) {
         PngByteVector data = compressed(p);
         data[1] = std::uint8_t((data[1] & 0xC0) | 0x20);  // the level kept, the check bits made anew
         data[1] = std::uint8_t(data[1] + (31 - (data[0] * 256 + data[1]) % 31) % 31);
         return fileWith(p, {data});
     },
     true},
    // libpng inflates on after the picture only while that gives bytes.
    {"every row, then an empty block in a chunk of its own, but no stream's end",
     [](const PngPicture& p) {
         return fileWith(p, {unfinished(pngRawData(p)), {0, 0, 0, 0xFF, 0xFF}});
     },
     false},
    {"a filter type PNG does not have",
     [](const PngPicture& p) {
         PngByteVector raw = pngRawData(p);
         raw[0] = 5;
         return fileWith(p, {deflated(raw)});
     },
     true},
    {"a chunk after the stream's end longer than the longest ancillary chunk libpng holds",
     [](const PngPicture& p) {
         return fileWith(p, {compressed(p), PngByteVector(9'000'000, 0)});
     },
     false},
    {"a chunk after them claiming a length of 32 bits",
     [](const PngPicture& p) {
         PngByteVector file = fileWith(p, {compressed(p)});
         const PngByteVector claim = {0x80, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
         file.insert(file.begin() + std::ptrdiff_t(pngChunkAt(file, "IEND")), claim.begin(), claim.end());
         return file;
     },
     true},
    {"a zlib header claiming a smaller window than the data use",
     [](const PngPicture& p) { return fileWith(p, {claimingASmallWindow(compressed(p))}); }, false},
    {"a text chunk after them",
     [](const PngPicture& p) {
         return fileWith(p, {compressed(p)}, {pngChunk("tEXt", PngByteVector{'a', 0, 'b'})});
     },
     false},
    {"an unknown critical chunk after them",
     [](const PngPicture& p) { return fileWith(p, {compressed(p)}, {pngChunk("ABCD", PngByteVector{1})}); },
     true},
    {"more image data after a text chunk after them",
     [](const PngPicture& p) {
         return fileWith(
             p, {compressed(p)},
             {pngChunk("tEXt", PngByteVector{'a', 0, 'b'}), pngChunk("IDAT", PngByteVector{1, 2})});
     },
     false},
    {"the end chunk's check sum missing",
     [](const PngPicture& p) {
         PngByteVector file = fileWith(p, {compressed(p)});
         file.resize(file.size() - 4);
         return file;
     },
     false},
};

class SixteenBitImageData : public testing::TestWithParam<ImageData> {};

// Rows 700 bytes long, alike, so that deflate reaches back further than 512 bytes; Paeth filtered.
PngPicture wideRows(int depth) {
    PngPicture picture{.width = std::uint32_t(2 * 700 / depth), .height = 5, .depth = depth, .type = kPngRgb};
    for (std::uint32_t i = 0; i < picture.width * picture.height * 3; ++i)
        picture.samples.push_back(std::uint16_t(i % (picture.width * 3) * 37 % (depth == 16 ? 65536 : 256)));
    picture.filters = {4};
    return picture;
}

TEST_P(SixteenBitImageData, IsTakenOrRefusedAsLibpngTakesAnEightBitPicture) {
    for (const int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        const PngByteVector file = GetParam().file(wideRows(depth));
        const std::string refusal = refusalOf([&] { decodePng(file); });
        EXPECT_EQ(!refusal.empty(), GetParam().refused) << refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SixteenBitImageData, testing::ValuesIn(kImageData));

}  // namespace
}  // namespace lumbra
