#include "formats/PngEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <QRandomGenerator>
#include <array>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "formats/PngRowFilter.h"

namespace lumbra {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t grey(std::uint8_t value) { return value * 0x010101u; }

// The three bytes of each grey value, as a filtered row holds them.
Bytes tripled(std::initializer_list<int> values) {
    Bytes bytes;
    for (const int value : values) bytes.insert(bytes.end(), 3, std::uint8_t(value));
    return bytes;
}

// Rows of two or three grey pixels and the row above them, each a case that one filter wins; worked by hand
// from the predictors (a left, b above, c upper left, all zero outside the picture) and the rule that the
// least sum of the bytes read as signed wins, the lower filter number on a tie.
struct FilterCase {
    const char* what;
    std::vector<std::uint8_t> above;  // empty: the picture's first row
    std::vector<std::uint8_t> row;
    PngFilter chosen;
    Bytes filtered;  // per pixel, the same in its three bytes
};

// clang-format off
const FilterCase kFilterCases[] = {
    // None 1; Sub 1 + |0 - 1| = 2; Up |1 - 100| + 100 = 199; Average |1 - 50| + |0 - 50| = 99; Paeth b: 99 + 100.
    {"none: a row near zero under a bright one", {100, 100}, {1, 0},      PngFilter::None,    tripled({1, 0})},
    // Sub 10 + 10 + 10 = 30 ties with Paeth (a each time, b = c = 0) and beats None and Up (60).
    {"sub: a ramp in the first row",             {},         {10, 20, 30}, PngFilter::Sub,     tripled({10, 10, 10})},
    {"up: the row above again",                  {40, 90},   {40, 90},     PngFilter::Up,      tripled({0, 0})},
    // Average 50 - (0 + 100) / 2 = 0, 100 - (50 + 100) / 2 = 25: 25, against Up 50, Sub and Paeth 100.
    {"average: between left and above",          {100, 100}, {50, 100},    PngFilter::Average, tripled({0, 25})},
    // Paeth: b = 20 first (p = 20 is b exactly), then p = 40 + 10 - 20 = 30 is as near a = 40 as c = 20, and
    // a comes first: 20 + 0 = 20, against Sub 40, Average 30 + 15 = 45, Up 20 + 30 = 50.
    {"paeth: the nearest of left, above, corner", {20, 10},  {40, 40},     PngFilter::Paeth,   tripled({20, 0})},
};
// clang-format on

std::vector<std::uint32_t> greys(const std::vector<std::uint8_t>& values) {
    std::vector<std::uint32_t> pixels;
    for (const std::uint8_t value : values) pixels.push_back(grey(value));
    return pixels;
}

TEST(PngRowFilter, AdaptiveFilteringKeepsTheFilterWhoseBytesSumLeast) {
    for (const FilterCase& c : kFilterCases) {
        PngRowFilter filter(int(c.row.size()), PngFiltering::Adaptive);
        const std::vector<std::uint32_t> above = greys(c.above), row = greys(c.row);
        filter.follow(above.empty() ? nullptr : above.data());
        Bytes out(filter.rowBytes());
        filter.filter(row.data(), out.data());
        EXPECT_EQ(out[0], std::uint8_t(c.chosen)) << c.what;
        EXPECT_EQ(Bytes(out.begin() + 1, out.end()), c.filtered) << c.what;
    }
}

TEST(PngRowFilter, SubAloneTakesEachColourFromTheSameColourToItsLeft) {
    PngRowFilter filter(2, PngFiltering::Sub);
    const std::uint32_t row[] = {0x00102030, 0xFF0A2535};  // the top byte is not a colour
    Bytes out(filter.rowBytes());
    filter.filter(row, out.data());
    EXPECT_EQ(out, (Bytes{1, 0x10, 0x20, 0x30, 0x0A - 0x10 + 256, 0x05, 0x05}));
}

TEST(PngRowFilter, EachRowIsFilteredAgainstTheOneFilteredBeforeIt) {
    // The "up" case's rows one after the other: the second is the first again.
    PngRowFilter filter(2, PngFiltering::Adaptive);
    const std::vector<std::uint32_t> row = greys({40, 90});
    Bytes first(filter.rowBytes()), second(filter.rowBytes());
    filter.follow(nullptr);
    filter.filter(row.data(), first.data());
    filter.filter(row.data(), second.data());
    EXPECT_EQ(second, (Bytes{2, 0, 0, 0, 0, 0, 0}));
}

// A picture with the filter cases' rows in it: each case's row right under its row above.
struct CasePicture {
    std::vector<std::uint32_t> pixels;
    int width = 2;  // that of every case but the first row's
    int height = 0;
    std::vector<std::pair<int, PngFilter>> expected;  // row, filter
};

CasePicture casePicture() {
    CasePicture picture;
    for (const FilterCase& c : kFilterCases) {
        if (c.above.empty()) continue;  // the first row's case is the picture's first row only
        for (const std::uint8_t value : c.above) picture.pixels.push_back(grey(value));
        for (const std::uint8_t value : c.row) picture.pixels.push_back(grey(value));
        picture.expected.emplace_back(picture.height + 1, c.chosen);
        picture.height += 2;
    }
    return picture;
}

PixelRows rowsOf(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
            std::size_t(image.bytesPerLine() / 4)};
}

// A picture like a photo for the filters: soft shading across and down, a grain of random levels.
QImage photoLike(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 3 + int(random.bounded(6))) % 256, (y * 2 + int(random.bounded(6))) % 256,
                     (x + y + int(random.bounded(6))) % 256));
    return image;
}

Bytes pngOf(const PixelRows& rows, const PngEncoding& how, int threads) {
    Bytes file;
    const std::atomic<bool> going{false};
    EXPECT_TRUE(encodePng(
        rows, how, threads,
        [&file](std::span<const std::uint8_t> piece) { file.insert(file.end(), piece.begin(), piece.end()); },
        going));
    return file;
}

QImage decoded(const Bytes& file) {
    return QImage::fromData(file.data(), int(file.size()), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The filtered rows, inflated from the file's image data chunks; zlib checks the stream's checksum.
Bytes inflatedRows(const Bytes& file, std::size_t rawBytes) {
    Bytes stream;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                   std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::equal(file.begin() + long(at) + 4, file.begin() + long(at) + 8, "IDAT"))
            stream.insert(stream.end(), file.begin() + long(at) + 8, file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    Bytes raw(rawBytes);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, stream.data(), uLong(stream.size())) != Z_OK || size != raw.size())
        return {};
    return raw;
}

TEST(PngEncoder, ChoosesEachRowsFilterAndReadersUndoEveryOne) {
    const CasePicture picture = casePicture();
    const PixelRows rows{picture.pixels.data(), picture.width, picture.height, std::size_t(picture.width)};
    const Bytes file = pngOf(rows, kSmallPng, 1);
    const std::size_t rowBytes = 1 + 3 * std::size_t(picture.width);
    const Bytes raw = inflatedRows(file, rowBytes * std::size_t(picture.height));
    ASSERT_FALSE(raw.empty()) << "the image data is not one zlib stream of the filtered rows";
    for (const auto& [row, filter] : picture.expected)
        EXPECT_EQ(raw[std::size_t(row) * rowBytes], std::uint8_t(filter)) << "row " << row;
    const QImage back = decoded(file);
    ASSERT_EQ(back.size(), QSize(picture.width, picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            EXPECT_EQ(back.pixel(x, y) & 0xFFFFFFu, picture.pixels[std::size_t(y * picture.width + x)])
                << x << ", " << y;
}

// Stripes of a row or a few, rows wider than deflate's window, the window reaching back over several
// rows, more threads than stripes: each file decodes to the pixels.
TEST(PngEncoder, StripesJoinIntoOneStreamThatDecodesToThePixels) {
    const struct {
        int width, height;
        PngEncoding how;
        int threads;
    } cases[] = {
        {1, 1, kSmallPng, 4},
        {7, 5, {6, PngFiltering::Adaptive, 1}, 3},          // a stripe a row
        {7, 5, {1, PngFiltering::Sub, 1}, 3},               // the same, quickly
        {300, 200, {6, PngFiltering::Adaptive, 20000}, 4},  // stripes of 22 rows, the window 37 rows back
        {300, 200, {9, PngFiltering::Adaptive, 20000}, 1},  // the same in one thread, smallest
        {11000, 6, {6, PngFiltering::Adaptive, 1}, 2},      // a row longer than the window
        {300, 200, kSmallPng, 8},                           // one stripe, more threads than work
    };
    for (const auto& c : cases) {
        const QImage image = photoLike(c.width, c.height, quint32(c.width + c.height));
        const QImage back = decoded(pngOf(rowsOf(image), c.how, c.threads));
        EXPECT_EQ(back, image) << c.width << "x" << c.height << " in stripes of " << c.how.stripeBytes
                               << " bytes at level " << c.how.level << " on " << c.threads << " threads";
    }
}

TEST(PngEncoder, TheFileIsTheSameOnAnyNumberOfThreads) {
    const QImage image = photoLike(200, 300, 7);
    const PngEncoding how{6, PngFiltering::Adaptive, 8000};
    const Bytes one = pngOf(rowsOf(image), how, 1);
    EXPECT_EQ(pngOf(rowsOf(image), how, 3), one);
    EXPECT_EQ(pngOf(rowsOf(image), how, 16), one);
}

TEST(PngEncoder, ASinkThatFailsStopsTheEncoderWithItsFailure) {
    const QImage image = photoLike(400, 400, 8);
    // At the first piece (the signature), at a stripe's data, and at the end.
    for (const std::size_t failAfter : {std::size_t(0), std::size_t(6), std::size_t(40)}) {
        std::size_t pieces = 0;
        const std::atomic<bool> going{false};
        const auto failing = [&](std::span<const std::uint8_t>) {
            if (pieces++ == failAfter) throw std::runtime_error("disco lleno");
        };
        EXPECT_THROW(encodePng(rowsOf(image), {6, PngFiltering::Adaptive, 4000}, 4, failing, going),
                     std::runtime_error)
            << "failing at piece " << failAfter;
    }
}

TEST(PngEncoder, NothingForAnEmptyPictureOrOnceCancelled) {
    const QImage image = photoLike(64, 64, 9);
    std::size_t written = 0;
    const auto count = [&written](std::span<const std::uint8_t> piece) { written += piece.size(); };
    const std::atomic<bool> cancelled{true}, going{false};
    EXPECT_FALSE(encodePng(rowsOf(image), kSmallPng, 2, count, cancelled));
    EXPECT_FALSE(encodePng(PixelRows{rowsOf(image).first, 0, 64, 64}, kSmallPng, 2, count, going));
    EXPECT_FALSE(encodePng(PixelRows{rowsOf(image).first, 64, 0, 64}, kSmallPng, 2, count, going));
    EXPECT_EQ(written, 0u);
}

}  // namespace
}  // namespace lumbra
