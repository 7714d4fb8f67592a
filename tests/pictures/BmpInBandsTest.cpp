#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"
#include "support/BmpBytes.h"
#include "support/ErrorNumberOf.h"
#include "support/PeakMemory.h"

namespace lumbra {
namespace {

// A BMP file read from its file in bands of about 1 MiB must show what its bytes read whole show, bands
// and their edges included: 1000 x 700 24-bit rows (3000 bytes) come in bands of 349, 349 and 2 rows.

// The colour of pixel (x, y) of the test pictures, as 0xRRGGBB.
std::uint32_t patternColour(int x, int y) {
    return std::uint32_t((x * 7 + y) & 0xFF) << 16 | std::uint32_t((y * 5) & 0xFF) << 8 |
           std::uint32_t(x & 0xFF);
}

// Rows bottom-up (or top-down) of 24-bit pixels in the pattern, each padded to four bytes.
ByteVector patternRows(int width, int height, bool topDown, std::size_t lastRowPaddingDropped = 0) {
    ByteVector rows;
    for (int stored = 0; stored < height; ++stored) {
        const int y = topDown ? stored : height - 1 - stored;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = patternColour(x, y);
            rows.insert(rows.end(),
                        {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)});
        }
        rows.resize((rows.size() + 3) / 4 * 4, 0);
    }
    rows.erase(rows.end() - std::ptrdiff_t(lastRowPaddingDropped), rows.end());
    return rows;
}

// Rows of 8-bit indexes (x + y) % 256, under a palette whose entry i is grey i.
ByteVector indexRows(int width, int height) {
    ByteVector rows;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) rows.push_back(std::uint8_t((x + y) % 256));
        rows.resize((rows.size() + 3) / 4 * 4, 0);
    }
    return rows;
}

std::vector<std::uint32_t> greys() {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010101u);
    return palette;
}

struct Banded {
    const char* name;
    std::function<BmpFile()> file;
    std::function<std::uint32_t(int, int)> colour;  // 0xAARRGGBB at (x, y)
};

void PrintTo(const Banded& banded, std::ostream* os) { *os << banded.name; }

std::uint32_t opaquePattern(int x, int y) { return 0xFF000000u | patternColour(x, y); }

const Banded kBanded[] = {
    {"24 bits, 1000 x 700, three bands",
     [] { return BmpFile{.width = 1000, .height = 700, .pixels = patternRows(1000, 700, false)}; },
     opaquePattern},
    {"24 bits, top-down",
     [] { return BmpFile{.width = 1000, .height = -700, .pixels = patternRows(1000, 700, true)}; },
     opaquePattern},
    {"24 bits, the last row's padding missing",
     [] { return BmpFile{.width = 333, .height = 3200, .pixels = patternRows(333, 3200, false, 1)}; },
     opaquePattern},
    {"8 bits, pixels 10000 bytes in, past the first 4096",
     [] {
         return BmpFile{.width = 1500,
                        .height = 800,
                        .bitsPerPixel = 8,
                        .palette = greys(),
                        .gap = ByteVector(10000 - 14 - 40 - 4 * 256),
                        .pixels = indexRows(1500, 800)};
     },
     [](int x, int y) { return 0xFF000000u | std::uint32_t((x + y) % 256) * 0x010101u; }},
};

class BmpInBands : public testing::TestWithParam<Banded> {
protected:
    QString write(const ByteVector& bytes) {
        const QString path = folder_.filePath(QStringLiteral("picture.bmp"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return path;
    }

    QTemporaryDir folder_;
};

TEST_P(BmpInBands, ShowsEveryRowAsTheWholeFileShowsIt) {
    const BmpFile file = GetParam().file();
    const Picture picture = loadPicture(write(file.bytes()));
    const int height = file.height < 0 ? -file.height : file.height;
    ASSERT_EQ(picture.width(), file.width);
    ASSERT_EQ(picture.height(), height);
    EXPECT_TRUE(picture.isOpaque());
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < file.width; ++x) wrong += picture.pixels().pixel(x, y) != GetParam().colour(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BmpInBands, testing::ValuesIn(kBanded));

TEST_F(BmpInBands, AFileCutInsideItsLastRowIsAnInvalidPicture) {
    const BmpFile file{.width = 1000, .height = 700, .pixels = patternRows(1000, 700, false, 4)};
    EXPECT_EQ(errorNumberOf([&] { loadPicture(write(file.bytes())); }), kInvalidPicture);
}

// Opening a 24-megapixel BMP holds its pixels and little more: never the file's 72 MB beside them.
TEST_F(BmpInBands, OpeningALargeBmpHoldsOneCopyOfItsPixels) {
    constexpr int kWidth = 6000, kHeight = 4000;
    const QString path = write(BmpFile{
        .width = kWidth, .height = kHeight, .pixels = ByteVector(std::size_t(kWidth) * kHeight * 3, 0x5A)}
                                   .bytes());
    const PeakOutcome open = peakOf([&] { return errorNumberOf([&] { loadPicture(path); }); });
    EXPECT_EQ(open.errorNumber, 0);
    const double pixelBytes = 4.0 * kWidth * kHeight;
    EXPECT_GT(open.riseBytes, 0);
    EXPECT_LE(double(open.riseBytes), 1.05 * pixelBytes + double(sanitizerSlack(std::int64_t(pixelBytes))))
        << "peak above the process before: " << double(open.riseBytes) / pixelBytes << " x the pixels";
}

}  // namespace
}  // namespace lumbra
