#include "pictures/ClipboardFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <vector>

#include "formats/QuickPngWriter.h"
#include "support/TestPictures.h"

namespace lumbra {
namespace {

QImage decoded(const QByteArray& file, const char* format) { return QImage::fromData(file, format); }

// Pixels that differ between two images of the same size, alpha included; -1 when the sizes differ.
long long differingPixels(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) return -1;
    long long count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) count += one.pixel(x, y) != other.pixel(x, y);
    return count;
}

TEST(QuickPng, DecodesToThePixelsOnAnyNumberOfThreads) {
    const struct {
        int width, height, threads;
    } cases[] = {
        {1, 1, 1},      // the smallest file
        {7, 5, 3},      // more threads than work
        {300, 200, 1},  // one thread
        {513, 64, 2},   // rows longer than deflate's window of 32 KB apart
        {800, 600, 4},  // two stripes of a megabyte, on threads of their own
    };
    const std::atomic<bool> going{false};
    for (const auto& c : cases) {
        const QImage image = patterned(c.width, c.height, c.threads);
        const PixelRows rows{reinterpret_cast<const std::uint32_t*>(image.constBits()), c.width, c.height,
                             std::size_t(image.bytesPerLine() / 4)};
        const QImage back = decoded(encodePngQuickly(rows, c.threads, going), "PNG");
        EXPECT_EQ(differingPixels(back.convertToFormat(QImage::Format_RGB32), image), 0)
            << c.width << "x" << c.height << " on " << c.threads << " threads";
    }
}

TEST(QuickPng, ReadsRowsAsFarApartAsTheStrideSays) {
    // The right half of a wider image: each row starts 40 pixels after the last.
    const QImage wide = patterned(40, 30, 9);
    const PixelRows rightHalf{reinterpret_cast<const std::uint32_t*>(wide.constBits()) + 20, 20, 30, 40};
    const std::atomic<bool> going{false};
    EXPECT_EQ(differingPixels(
                  decoded(encodePngQuickly(rightHalf, 2, going), "PNG").convertToFormat(QImage::Format_RGB32),
                  wide.copy(20, 0, 20, 30)),
              0);
}

TEST(QuickPng, NothingForAnEmptyImageOrOnceCancelled) {
    const QImage image = patterned(64, 64);
    const PixelRows rows{reinterpret_cast<const std::uint32_t*>(image.constBits()), 64, 64, 64};
    const std::atomic<bool> cancelled{true}, going{false};
    EXPECT_TRUE(encodePngQuickly(rows, 2, cancelled).isEmpty());
    EXPECT_TRUE(encodePngQuickly(PixelRows{rows.first, 0, 64, 64}, 2, going).isEmpty());
}

TEST(ClipboardFiles, PngFirstAndAtOnceThenBmpEachDecodingToTheImage) {
    const std::vector<ImageFileType> types = clipboardFileTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].mimeType, "image/png");
    EXPECT_TRUE(types[0].writeAtOnce);
    EXPECT_EQ(types[1].mimeType, "image/bmp");
    EXPECT_FALSE(types[1].writeAtOnce);

    QImage translucent = patterned(50, 40, 3).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 50; ++x) translucent.setPixel(x, 7, qRgba(x, 2 * x, 3, x * 5));
    const struct {
        const char* what;
        QImage image;
        QImage png, bmp;  // what each file decodes to
    } cases[] = {
        {"an opaque image", patterned(70, 130, 1), patterned(70, 130, 1), patterned(70, 130, 1)},
        // 130 rows: three bands of the BMP writer, the last one short
        {"a translucent one", translucent, translucent, translucent.convertToFormat(QImage::Format_RGB32)},
    };
    const std::atomic<bool> going{false};
    for (const auto& c : cases) {
        const QImage png = decoded(types[0].write(c.image, going), "PNG");
        EXPECT_EQ(differingPixels(png.convertToFormat(c.png.format()), c.png), 0) << c.what << " as PNG";
        const QImage bmp = decoded(types[1].write(c.image, going), "BMP");
        EXPECT_EQ(differingPixels(bmp.convertToFormat(QImage::Format_RGB32), c.bmp), 0)
            << c.what << " as BMP";
    }
}

}  // namespace
}  // namespace lumbra
