/*
 * Checks a BMP encoder three ways: against header values and pixel bytes worked out independently
 * here, by a round trip through the project's own reader, and by its behaviour at unusual sizes.
 * The first three tests run patterned pictures through one shared table of sizes, which supplies
 * the expected row length. The others cover an empty picture, a buffer provided by the caller and
 * sizes too big for 32 bits. The tests share only constants, so their order does not matter.
 */
#include "formats/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/BmpReader.h"

namespace lumbra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts at the highest address and shifts each byte in below the last, so 42 4D gives 0x4D and
// then 0x4D42. A field past the end makes at() throw, which fails the test instead of reading
// stray memory.
std::uint32_t littleEndian(const Bytes& file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file.at(at + std::size_t(i));
    return value;
}

// Every pixel a different colour, the top byte different again, so that a swapped channel, a shifted
// pixel, a row in the wrong place or a saved top byte shows.
Surface patterned(int width, int height) {
    // The sum stays within the low 24 bits at the sizes used here, so the XOR alone fills the top
    // byte: pixel (0, 0) is 0x000A0B0C and (1, 0) is 0x100B0D0F.
    Surface image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           std::uint32_t(x * 0x10203 + y * 0x302010 + 0x0A0B0C) ^ std::uint32_t(x + y) << 28);
    return image;
}

// The pixel area as the format lays it out, byte by byte: the bottom row first, blue, green, red, and
// each row padded with zeros to a multiple of four bytes.
Bytes expectedPixelArea(const Surface& image) {
    Bytes area;
    // Padding can be judged from the size of the whole area because each earlier row already ended
    // on a multiple of four. At width 2, six colour bytes are followed by two zeros.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t pixel = image.pixel(x, y);
            area.insert(area.end(),
                        {std::uint8_t(pixel), std::uint8_t(pixel >> 8), std::uint8_t(pixel >> 16)});
        }
        while (area.size() % 4 != 0) area.push_back(0);
    }
    return area;
}

struct SizeCase {
    int width;
    int height;
    std::uint32_t rowBytes;
};

// Row lengths are three bytes a pixel rounded up to four: width 5 takes 15 bytes and so 16. The
// widths cover paddings of 0 to 3 bytes, and three rows make a wrong row order visible.
const SizeCase kSizes[] = {
    {1, 1, 4}, {1, 3, 4}, {2, 3, 8}, {3, 3, 12}, {4, 3, 12}, {5, 3, 16}, {6, 3, 20}, {7, 3, 24}, {7, 1, 24},
};

TEST(BmpWriter, WritesBothHeadersForA24BitPictureAt96Dpi) {
    for (const SizeCase& size : kSizes) {
        const Bytes file = encodeBmp(patterned(size.width, size.height));
        const std::uint32_t imageBytes = size.rowBytes * std::uint32_t(size.height);
        // The resolution fields count pixels per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
        // For 5 x 3 the image takes 16 * 3 = 48 bytes and the file 102.
        const struct {
            const char* field;
            std::size_t at;
            int bytes;
            std::uint32_t value;
        } fields[] = {
            {"bfType", 0, 2, 0x4D42},  // "BM"
            {"bfSize", 2, 4, 54 + imageBytes},
            {"bfReserved1", 6, 2, 0},
            {"bfReserved2", 8, 2, 0},
            {"bfOffBits", 10, 4, 54},
            {"biSize", 14, 4, 40},
            {"biWidth", 18, 4, std::uint32_t(size.width)},
            {"biHeight", 22, 4, std::uint32_t(size.height)},
            {"biPlanes", 26, 2, 1},
            {"biBitCount", 28, 2, 24},
            {"biCompression", 30, 4, 0},
            {"biSizeImage", 34, 4, imageBytes},
            {"biXPelsPerMeter", 38, 4, 3780},
            {"biYPelsPerMeter", 42, 4, 3780},
            {"biClrUsed", 46, 4, 0},
            {"biClrImportant", 50, 4, 0},
        };
        ASSERT_EQ(file.size(), 54 + imageBytes) << size.width << 'x' << size.height;
        for (const auto& field : fields)
            EXPECT_EQ(littleEndian(file, field.at, field.bytes), field.value)
                << field.field << " of " << size.width << 'x' << size.height;
    }
}

TEST(BmpWriter, StoresRowsBottomUpAsBlueGreenRedPaddedWithZerosAndDropsTheTopByte) {
    for (const SizeCase& size : kSizes) {
        const Surface image = patterned(size.width, size.height);
        const Bytes file = encodeBmp(image);
        EXPECT_EQ(Bytes(file.begin() + 54, file.end()), expectedPixelArea(image))
            << size.width << 'x' << size.height;
    }
}

TEST(BmpWriter, OurReaderReadsBackTheColoursAsAnOpaquePicture) {
    for (const SizeCase& size : kSizes) {
        const Surface image = patterned(size.width, size.height);
        // The file has no room for the top byte, so 0x100B0D0F must come back as 0xFF0B0D0F.
        const Surface read = readBmp(encodeBmp(image));
        ASSERT_EQ(read.width(), size.width);
        ASSERT_EQ(read.height(), size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                EXPECT_EQ(read.pixel(x, y), 0xFF000000u | (image.pixel(x, y) & 0xFFFFFF))
                    << "(" << x << ", " << y << ") of " << size.width << 'x' << size.height;
    }
}

TEST(BmpWriter, AnEmptyImageIsTheHeadersAlone) {
    const Bytes file = encodeBmp(Surface());
    ASSERT_EQ(file.size(), 54u);
    EXPECT_EQ(littleEndian(file, 2, 4), 54u);
    EXPECT_EQ(littleEndian(file, 18, 4), 0u);
    EXPECT_EQ(littleEndian(file, 22, 4), 0u);
    EXPECT_EQ(littleEndian(file, 34, 4), 0u);
}

TEST(BmpWriter, EncodesIntoTheCallersBufferOnlyWhenItFitsTheFile) {
    const Surface image = patterned(5, 4);
    const std::uint64_t size = bmpFileSize(image.width(), image.height());
    // The filler exposes bytes the encoder skips, row padding included, since those must be zero.
    Bytes buffer(std::size_t(size), 0xEE);
    encodeBmpInto(image, buffer);
    EXPECT_EQ(buffer, encodeBmp(image));

    // One byte too many is refused just like one too few: 5 x 4 needs exactly 54 + 16 * 4 = 118.
    // The filler must survive, so the size has to be checked before the first write.
    for (const std::uint64_t wrongSize : {size - 1, size + 1}) {
        Bytes wrong(std::size_t(wrongSize), 0xEE);
        EXPECT_THROW(encodeBmpInto(image, wrong), std::length_error) << wrongSize;
        EXPECT_EQ(wrong, Bytes(std::size_t(wrongSize), 0xEE)) << "nothing written into " << wrongSize;
    }
}

// Sizes whose products pass 32 bits: the file size must not wrap around to a small number.
TEST(BmpWriter, FileSizesOfHugeImagesDoNotWrapAround) {
    // In the last case even one row passes 32 bits, and two rows make exactly 3 * 2^32, so 32-bit
    // arithmetic would give 54, the size of an empty picture's file.
    const struct {
        int width;
        int height;
        std::uint64_t fileBytes;
    } cases[] = {
        {40000, 40000, 54 + 120000ull * 40000},
        {65535, 65535, 54 + 196608ull * 65535},
        {2147483647, 2, 54 + 6442450944ull * 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bmpFileSize(c.width, c.height), c.fileBytes) << c.width << 'x' << c.height;
        EXPECT_GT(bmpFileSize(c.width, c.height), kLargestBmpFile) << c.width << 'x' << c.height;
    }
}

}  // namespace
}  // namespace lumbra
