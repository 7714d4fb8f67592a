/*
 * Builds small GIFs in memory from tables of frames, decodes them with readPicture and compares
 * the result with a screen worked out by hand. Both the decoded picture and the expected pixels go
 * through the same text form, so a mismatch prints as two readable grids. Pixels of alpha 0 are
 * made equal there, whatever colour they carry. A last test cuts one file at several lengths and
 * expects the invalid picture error each time.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumberOf.h"
#include "support/GifBytes.h"

namespace lumbra {
namespace {

// Index 0, the logical screen's background colour, is white: Qt fills the screen with it.
const std::vector<QRgb> kColours = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

constexpr QRgb kClear = 0x00000000;

// The picture row by row; a transparent pixel shows no colour, as the canvas's background shows there.
std::string shown(const Picture& picture) {
    std::string text = std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        text += "\n";
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = picture.pixels().pixel(x, y);
            // Eight digits, the space and the terminating null fill it exactly.
            char hex[10];
            // A decoder may leave white under alpha 0: 00ffffff prints as 00000000 and so equals
            // an expected clear pixel.
            std::snprintf(hex, sizeof hex, "%08x ", pixel >> 24 == 0 ? kClear : pixel);
            text += hex;
        }
    }
    return text;
}

std::string shown(int width, int height, const std::vector<QRgb>& pixels) {
    Surface surface(width, height);
    // The list must hold at least width * height colours, row after row.
    for (int i = 0; i < width * height; ++i) surface.bits()[i] = pixels[std::size_t(i)];
    return shown(Picture(std::move(surface)));
}

// Extension blocks: a label, sub-blocks led by their lengths, an empty one.
const QByteArray kComment(
    "\x21\xFE\x05hello\x03"
    "abc\x00",
    13);
// The length is given because the block contains zero bytes, at which a plain C string would end.
const QByteArray kLooping("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

struct FirstFrameCase {
    const char* name;
    int screenWidth, screenHeight;
    std::vector<GifFrame> frames;
    std::vector<QRgb> expected;  // the screen, row by row
};

// Found by its argument's namespace; it makes a failing case print its name.
void PrintTo(const FirstFrameCase& c, std::ostream* os) { *os << c.name; }

// Indexes 1, 2, 3 and 0 of kColours, in that order, then no colour.
constexpr QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, _ = kClear;

// In the first case indexes 1, 2 fill columns 1 and 2 of the top row and 3, 1 those of the bottom
// row, which leaves column 0 clear.
const FirstFrameCase kFirstFrames[] = {
    {"a frame to the right of the screen's first column",
     3,
     2,
     {{.left = 1, .width = 2, .height = 2, .indexes = {1, 2, 3, 1}}},
     {_, R, G, _, B, R}},
    {"a frame down the middle, its white pixels kept",
     3,
     3,
     {{.left = 1, .top = 1, .indexes = {0}}},
     {_, _, _, _, W, _, _, _, _}},
    {"a frame reaching past the screen's corner",
     2,
     2,
     {{.left = 1, .top = 1, .width = 2, .height = 2, .indexes = {1, 2, 3, 1}}},
     {_, _, _, R}},
    {"a frame wholly beyond the screen", 2, 2, {{.left = 2, .top = 2, .indexes = {1}}}, {_, _, _, _}},
    {"a frame that covers the screen", 2, 1, {{.width = 2, .indexes = {1, 2}}}, {R, G}},
    {"transparent pixels of the frame and the screen around it",
     3,
     1,
     {{.width = 2, .indexes = {1, 3}, .transparent = 3}},
     {R, _, _}},
    {"extensions before the frame",
     2,
     1,
     {{.left = 1, .indexes = {2}, .extensions = kComment + kLooping}},
     {_, G}},
    {"the second frame is not shown", 2, 1, {{.indexes = {1}}, {.width = 2, .indexes = {3, 3}}}, {R, _}},
};

class GifFirstFrame : public testing::TestWithParam<FirstFrameCase> {};

TEST_P(GifFirstFrame, ShowsTheScreenAroundItTransparent) {
    const FirstFrameCase& c = GetParam();
    const Picture picture = readPicture(gif(c.screenWidth, c.screenHeight, kColours, c.frames));
    EXPECT_EQ(shown(picture), shown(c.screenWidth, c.screenHeight, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Frames, GifFirstFrame, testing::ValuesIn(kFirstFrames));

TEST(GifFirstFrame, AFileCutBeforeItsFirstFrameIsAnInvalidPicture) {
    const QByteArray whole = gif(2, 1, kColours, {{.indexes = {1}, .extensions = kComment}});
    // The image separator that opens a frame. The first match is the right one only while no
    // earlier byte, the comment's text included, is a comma.
    const qsizetype frame = whole.indexOf('\x2C');
    // 13 bytes are the signature and screen descriptor alone; frame ends just before the
    // separator, and frame + 5 inside the image descriptor, after its left and top.
    for (const qsizetype length : {qsizetype(13), qsizetype(20), frame, frame + 5})
        EXPECT_EQ(errorNumberOf([&] { readPicture(whole.left(length)); }), kInvalidPicture) << length;
}

}  // namespace
}  // namespace lumbra
