// Metafiles written here record by record, played, and compared pixel for pixel with the Surface calls
// the records stand for; their sizes; and malformed ones.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

#include "canvas/PictureBox.h"
#include "formats/metafile/MetafileRecords.h"
#include "pictures/PictureLoader.h"
#include "raster/Surface.h"
#include "runtime/RuntimeError.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

// Writes metafiles in memory, plays them onto surfaces and checks the pixels. Most tests build the
// same picture twice: withPenAndBrush and further records make the file, which played reads and
// composes, while background and styleFor give a direct Surface call the same start, pen, brush
// and mode; differingPixels then has to find no difference. These helpers must therefore stay in
// step with each other. Other tests check the size a picture reports, the limit on the work of a
// play, the canvas restored after drawing, and that malformed files end in a picture or a known
// error.
constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kPenColour = 0xE0C020;
constexpr std::uint32_t kBrushColour = 0x20A0F0;
constexpr int kWidth = 40, kHeight = 30;

// The surface takes the size the picture reports, so a wrong size reaches differingPixels and
// fails there. An error thrown while reading passes on to the test.
Surface played(const QByteArray& bytes, std::uint32_t background = kBackground) {
    const Picture picture = readPicture(bytes);
    Surface surface(picture.width(), picture.height());
    composeOnBackground(picture, background, surface);
    return surface;
}

Surface background() { return Surface(kWidth, kHeight, kBackground); }

// Gives -1 when the sizes differ: an expectation of 0 then fails, and the loops never read past
// the smaller surface.
int differingPixels(const Surface& a, const Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int differing = 0;
    // The top byte of a pixel is masked off, so that only the colour counts.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return differing;
}

// Pen 0 and brush 1 selected, in the draw mode given.
MetafileWriter withPenAndBrush(int penWidth, int mode) {
    // The pen and the brush take places 0 and 1 of the object table, so the next object a test
    // creates is number 2.
    MetafileWriter writer = MetafileWriter::placeable(kWidth, kHeight);
    writer.record(kCreatePenIndirect, joined({{0, penWidth, 0}, colorRef(kPenColour)}))
        .record(kCreateBrushIndirect, joined({{0}, colorRef(kBrushColour), {0}}))
        .record(kSelectObject, {0})
        .record(kSelectObject, {1})
        .record(kSetRop2, {mode});
    return writer;
}

// The twin of withPenAndBrush for direct Surface calls. The clip is handed over by its address, so
// the region must outlive the drawing; null draws unclipped.
ShapeStyle styleFor(int penWidth, int mode, const ClipRegion* clip = nullptr) {
    return ShapeStyle{ShapePen{kPenColour, penWidth, PenDash::Solid, kBackground}, Brush::solid(kBrushColour),
                      mode, clip};
}

// The outline joins every second point of a five-pointed star, so it crosses itself. It winds
// twice round the middle, which the alternate rule leaves empty and the winding rule fills; a
// polygon without crossings could not tell the two apart.
const std::vector<PixelPoint> kStar = {{20, 2}, {31, 27}, {5, 11}, {35, 11}, {9, 27}};

std::vector<std::int32_t> starWords() {
    // The count comes first, then x before y for each point: 5, 20, 2, 31, 27 and so on. Rectangle
    // and line records put y first.
    std::vector<std::int32_t> words{std::int32_t(kStar.size())};
    for (const PixelPoint& p : kStar) {
        words.push_back(std::int32_t(p.x));
        words.push_back(std::int32_t(p.y));
    }
    return words;
}

// Two ways to draw one shape: records adds to a file whose pen, brush and mode are already set,
// and expected makes the matching call on a surface that holds only the background.
struct ShapeCase {
    const char* name;
    std::function<void(MetafileWriter&)> records;
    std::function<void(Surface&, const ShapeStyle&)> expected;
    // A wide pen widens a line as the classic platform does, not as the canvas's segment: that is
    // worked out by its own test below.
    bool thinPenOnly = false;
};

// The classic platform leaves a shape's right and bottom edges out: a rectangle record from (5, 4) to
// (35, 25) covers the columns 5 to 34 and the rows 4 to 24.
const std::vector<ShapeCase> kShapes = {
    {"rectangle",
     [](MetafileWriter& w) {
         // The words are bottom, right, top, left.
         w.record(kRectangle, {25, 35, 4, 5});
     },
     [](Surface& s, const ShapeStyle& style) {
         // The call takes the corner pixels themselves, so the record's right 35 and bottom 25
         // become 34 and 24.
         const std::vector<PixelPoint> corners = {{5, 4}, {34, 4}, {34, 24}, {5, 24}};
         // The call wants a count of points for each polygon; here there is one polygon of 4
         // points.
         const int n = 4;
         s.polygons(corners, std::span(&n, 1), FillRule::Alternate, style);
     }},
    {"ellipse",
     [](MetafileWriter& w) {
         w.record(kEllipse, {25, 35, 4, 5});
     },
     [](Surface& s, const ShapeStyle& style) {
         s.ellipse({5, 4}, {34, 24}, style);
     }},
    {"star, alternate",
     [](MetafileWriter& w) { w.record(kSetPolyFillMode, {1}).record(kPolygon, starWords()); },
     [](Surface& s, const ShapeStyle& style) {
         const int n = 5;
         s.polygons(kStar, std::span(&n, 1), FillRule::Alternate, style);
     }},
    {"star, winding",
     [](MetafileWriter& w) { w.record(kSetPolyFillMode, {2}).record(kPolygon, starWords()); },
     [](Surface& s, const ShapeStyle& style) {
         const int n = 5;
         s.polygons(kStar, std::span(&n, 1), FillRule::Winding, style);
     }},
    {"line",
     [](MetafileWriter& w) {
         w.record(kMoveTo, {3, 2}).record(kLineTo, {26, 37});
     },
     [](Surface& s, ShapeStyle style) {
         // The style comes by value so that its brush can be dropped here: a line has no inside to
         // fill, and the caller's style stays as it was.
         style.brush.reset();
         const std::vector<PixelPoint> ends = {{2, 3}, {37, 26}};
         s.polyline(ends, style);
     },
     true},
};

TEST(MetafileTest, EachShapeRecordDrawsWhatItsSurfaceCallDraws) {
    for (const ShapeCase& shape : kShapes) {
        // Mode 13 puts the colour down as it is, so it hides a pixel drawn twice. Mode 6 inverts,
        // and a second hit brings the background back, which shows it.
        for (const int mode : {6, 10, 13}) {
            for (const int width : {1, 5}) {
                if (width > 1 && shape.thinPenOnly) continue;
                SCOPED_TRACE(testing::Message() << shape.name << ", mode " << mode << ", width " << width);
                MetafileWriter writer = withPenAndBrush(width, mode);
                shape.records(writer);
                Surface expected = background();
                shape.expected(expected, styleFor(width, mode));
                const Surface actual = played(writer.bytes());
                // Without this check, a shape missing from both pictures would pass as equal.
                EXPECT_NE(differingPixels(expected, background()), 0);
                EXPECT_EQ(differingPixels(actual, expected), 0);
            }
        }
    }
}

TEST(MetafileTest, AClipRectangleLimitsTheShapesAfterIt) {
    MetafileWriter writer = withPenAndBrush(3, 13);
    writer.record(kIntersectClipRect, {20, 30, 8, 12}).record(kExcludeClipRect, {14, 20, 10, 15});
    writer.record(kEllipse, {25, 35, 4, 5});
    // The record's bottom 20, right 30, top 8, left 12 are given here as left, top, right, bottom.
    // Both forms leave the right and bottom edges out, so nothing is subtracted, unlike for the
    // ellipse below, which takes its last pixels.
    ClipRegion clip({12, 8, 30, 20});
    clip.exclude({15, 10, 20, 14});
    Surface expected = background();
    expected.ellipse({5, 4}, {34, 24}, styleFor(3, 13, &clip));
    EXPECT_EQ(differingPixels(played(writer.bytes()), expected), 0);
}

// A 2 x 2 bitmap, 24 bits a pixel, stored bottom row first.
std::string dib2x2() {
    QByteArray dib;
    // The header's first three fields are its own size of 40 bytes, the width and the height. A
    // positive height means that the bottom row comes first.
    for (const std::uint32_t v : {40u, 2u, 2u}) MetafileWriter::put32(dib, v);
    MetafileWriter::put16(dib, 1);
    MetafileWriter::put16(dib, 24);
    // Six zero fields of 4 bytes fill the header up: 12 + 2 + 2 + 24 = 40 bytes.
    for (int i = 0; i < 6; ++i) MetafileWriter::put32(dib, 0);
    const std::uint32_t rows[2][2] = {{0x0000FF, 0xFFFFFF}, {0xFF0000, 0x00FF00}};  // bottom, top
    for (const auto& row : rows) {
        for (const std::uint32_t rgb : row) {
            // Blue, green, red is the byte order of a 24-bit bitmap.
            dib.append(char(rgb & 0xFF));
            dib.append(char(rgb >> 8 & 0xFF));
            dib.append(char(rgb >> 16));
        }
        // Rows are padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, and 2 more make 8.
        dib.append(2, '\0');
    }
    // The conversion goes by length, so the zero bytes inside survive; the whole is 40 + 16 = 56
    // bytes.
    return dib.toStdString();
}

TEST(MetafileTest, BlitsCombinePatternSourceAndPictureByTheirTernaryCode) {
    struct Case {
        const char* name;
        std::uint32_t rop;
    };
    // Pattern invert does not use the source at all, though its record carries the bitmap like the
    // others.
    for (const Case& c : {Case{"source invert", 0x660046}, Case{"merge copy", 0xC000CA},
                          Case{"0xB8", 0xB8074A}, Case{"pattern invert", 0x5A0049}}) {
        SCOPED_TRACE(c.name);
        // The operation is 32 bits wide and goes in as two words, low first: 0x660046 becomes
        // 0x0046, 0x0066. The words after it stretch the 2 x 2 source to 30 x 20 at (4, 5).
        MetafileWriter writer = withPenAndBrush(1, 13);
        // Operation, source height, width, y, x, target height, width, y, x, the bitmap.
        writer.recordWithBytes(
            kDibStretchBlt,
            {std::int32_t(c.rop & 0xFFFF), std::int32_t(c.rop >> 16), 2, 2, 0, 0, 20, 30, 5, 4}, dib2x2());
        // The bitmap of dib2x2 with its rows in screen order: red and green on top, blue and white
        // below.
        Surface source(2, 2);
        source.setPixel(0, 0, 0xFF0000);
        source.setPixel(1, 0, 0x00FF00);
        source.setPixel(0, 1, 0x0000FF);
        source.setPixel(1, 1, 0xFFFFFF);
        Surface expected = background();
        const Brush brush = Brush::solid(kBrushColour);
        // The target is left, top, width, height here, not two corners, so each source pixel
        // covers 15 columns and 10 rows.
        expected.blit({4, 5, 30, 20}, {&source, 0, 0, 2, 2}, TernaryOp::fromRop3(c.rop), &brush, nullptr);
        EXPECT_EQ(differingPixels(played(writer.bytes()), expected), 0);
    }
}

TEST(MetafileTest, RestoringTheStateBringsBackThePenSelectedBeforeTheSave) {
    MetafileWriter writer = withPenAndBrush(1, 13);
    // Pen 2 is selected and the mode set to 6 only after the save, so the restore has to undo
    // both: a wide green line or an inverted one would differ from the expected thin one.
    writer.record(kCreatePenIndirect, joined({{0, 7, 0}, colorRef(0x00FF00)}))
        .record(kSaveDc, {})
        .record(kSelectObject, {2})
        .record(kSetRop2, {6})
        .record(kRestoreDc, {-1})
        .record(kMoveTo, {3, 2})
        .record(kLineTo, {26, 37});
    Surface expected = background();
    ShapeStyle style = styleFor(1, 13);
    style.brush.reset();
    const std::vector<PixelPoint> ends = {{2, 3}, {37, 26}};
    expected.polyline(ends, style);
    EXPECT_EQ(differingPixels(played(writer.bytes()), expected), 0);
}

// Deleting a selected object frees its place in the table; the device context goes on using it until
// something else is selected.
TEST(MetafileTest, ADeletedObjectStillSelectedGoesOnDrawing) {
    MetafileWriter writer = withPenAndBrush(1, 13);
    // The deletion frees place 2 and the new pen moves in. A player that looked its brush up by
    // number at each drawing would find a pen there. The rectangle must still be filled with
    // 0xFF00FF and outlined by pen 0, as the new pen is not selected.
    writer.record(kCreateBrushIndirect, joined({{0}, colorRef(0xFF00FF), {0}}))
        .record(kSelectObject, {2})
        .record(kDeleteObject, {2})
        .record(kCreatePenIndirect, joined({{0, 9, 0}, colorRef(0x00FF00)}))
        .record(kRectangle, {25, 35, 4, 5});
    Surface expected = background();
    ShapeStyle style = styleFor(1, 13);
    style.brush = Brush::solid(0xFF00FF);
    const std::vector<PixelPoint> corners = {{5, 4}, {34, 4}, {34, 24}, {5, 24}};
    const int n = 4;
    expected.polygons(corners, std::span(&n, 1), FillRule::Alternate, style);
    EXPECT_EQ(differingPixels(played(writer.bytes()), expected), 0);
}

// Boxes drawn with a 1-pixel pen or none take a shorter way than other polygons; their pixels are still
// those of the polygon through their corners: boxes of every shape, across the picture's edges and a
// clip, in the mode that shows a pixel hit twice.
TEST(MetafileTest, ABoxWithAThinPenOrNoneCoversThePolygonThroughItsCorners) {
    struct Box {
        const char* name;
        std::int32_t left, top, right, bottom;  // as the record gives them
    };
    // With the right and bottom edges left out, the two by two box covers columns 5 and 6 of rows
    // 4 and 5, and the one-column box only column 5, where its left and right corners coincide.
    // The reversed box has to cover the same pixels as the ordinary one.
    const Box boxes[] = {
        {"ordinary", 5, 4, 35, 25},
        {"two by two", 5, 4, 7, 6},
        {"one column", 5, 4, 6, 9},
        {"one row", 5, 4, 30, 5},
        {"corners reversed", 35, 25, 5, 4},
        {"over the top left", -10, -10, 15, 12},
        {"past the bottom right", 30, 20, 60, 50},
    };
    // Each box runs in all 16 combinations of pen, brush, clip and mode, which makes 112 plays.
    for (const Box& box : boxes) {
        for (const bool pen : {true, false}) {
            for (const bool brush : {true, false}) {
                for (const bool clipped : {false, true}) {
                    for (const int mode : {6, 13}) {
                        SCOPED_TRACE(testing::Message() << box.name << (pen ? ", pen" : ", no pen")
                                                        << (brush ? ", brush" : ", no brush")
                                                        << (clipped ? ", clipped" : "") << ", mode " << mode);
                        MetafileWriter writer = MetafileWriter::placeable(kWidth, kHeight);
                        // Pen style 5 and brush style 1 draw nothing. Such objects are still
                        // created and selected, while on the expected side the style simply loses
                        // its pen or brush.
                        writer.record(kCreatePenIndirect, joined({{pen ? 0 : 5, 1, 0}, colorRef(kPenColour)}))
                            .record(kCreateBrushIndirect,
                                    joined({{brush ? 0 : 1}, colorRef(kBrushColour), {0}}))
                            .record(kSelectObject, {0})
                            .record(kSelectObject, {1})
                            .record(kSetRop2, {mode});
                        if (clipped) writer.record(kIntersectClipRect, {20, 30, 8, 12});
                        writer.record(kRectangle, {box.bottom, box.right, box.top, box.left});

                        // Declared before the style, which is given its address.
                        const ClipRegion clip({12, 8, 30, 20});
                        ShapeStyle style = styleFor(1, mode, clipped ? &clip : nullptr);
                        if (!pen) style.pen.reset();
                        if (!brush) style.brush.reset();
                        // The corners are put in order before 1 is taken from the right and
                        // bottom: 35 to 5 becomes 5 to 34. Done the other way round, the reversed
                        // box would lose the wrong edge.
                        const std::int64_t left = std::min(box.left, box.right);
                        const std::int64_t right = std::max(box.left, box.right) - 1;
                        const std::int64_t top = std::min(box.top, box.bottom);
                        const std::int64_t bottom = std::max(box.top, box.bottom) - 1;
                        const std::vector<PixelPoint> corners = {
                            {left, top}, {right, top}, {right, bottom}, {left, bottom}};
                        const int n = 4;
                        Surface expected = background();
                        expected.polygons(corners, std::span(&n, 1), FillRule::Alternate, style);
                        // Unlike the shape test, this one does not ask that something was drawn:
                        // with neither pen nor brush the picture rightly stays blank.
                        EXPECT_EQ(differingPixels(played(writer.bytes()), expected), 0);
                    }
                }
            }
        }
    }
}

// A font record: height, width, escapement, orientation, weight, then italic, underline, strike-out,
// character set, three precisions and the pitch and family, then the face's name.
MetafileWriter withText(int charset, const std::string& face, const std::string& text) {
    MetafileWriter writer = MetafileWriter::placeable(60, 30);
    // Each word from the sixth on holds two one-byte fields, the first in its low byte. The
    // character set follows strike-out, so it is shifted into the high byte: 2 becomes 0x0200. The
    // added zero ends the face's name.
    writer.recordWithBytes(kCreateFontIndirect, {-20, 0, 0, 0, 400, 0, charset << 8, 0, 0}, face + '\0')
        .record(kSelectObject, {0})
        .record(kSetBkMode, {1})
        .recordWithBytes(kTextOut, {std::int32_t(text.size())}, text, {4, 4});
    return writer;
}

TEST(MetafileTest, TheSymbolFontShowsGreekLettersAndMathematicalSigns) {
    struct Case {
        const char* symbol;  // in the Symbol font
        const char* greek;   // the same characters in the Windows Greek code page
    };
    // In the Symbol font the letters a, b and p show as alpha, beta and pi, and S as a capital
    // sigma.
    for (const Case& c : {Case{"abp", "\xE1\xE2\xF0"}, Case{"S", "\xD3"}}) {
        // Character set 2 is the symbol set, 161 the Greek one and 0 the Western one.
        const Surface symbol = played(withText(2, "Symbol", c.symbol).bytes(), 0xFFFFFF);
        const Surface greek = played(withText(161, "Times New Roman", c.greek).bytes(), 0xFFFFFF);
        // Two blank pictures would be equal as well, so the text has to leave marks first.
        EXPECT_NE(differingPixels(symbol, Surface(60, 30, 0xFFFFFF)), 0) << "the text shows";
        EXPECT_EQ(differingPixels(symbol, greek), 0) << c.symbol;
        const Surface latin = played(withText(0, "Times New Roman", c.symbol).bytes(), 0xFFFFFF);
        EXPECT_NE(differingPixels(symbol, latin), 0) << "Latin letters are not what the Symbol font shows";
    }
}

TEST(MetafileTest, APictureTakesItsSizeFromThePlaceableBoxOrTheWindow) {
    struct Case {
        const char* name;
        MetafileWriter writer;
        int width, height;
    };
    // Sizes are worked out at 96 pixels an inch: 2880 units at 1440 an inch are 2 inches, or 192
    // pixels. In map mode 2, 508 tenths of a millimetre are 50.8 mm, again 2 inches. In mode 8 the
    // extent counts as pixels, its sign ignored. The extent record gives the height first.
    const std::vector<Case> cases = {
        {"placeable, 1440 units an inch", MetafileWriter::placeable(2880, 1440, 1440).record(kSetBkMode, {1}),
         192, 96},
        {"window in tenths of millimetres",
         MetafileWriter::plain().record(kSetMapMode, {2}).record(kSetWindowExt, {254, 508}), 192, 96},
        {"anisotropic window",
         MetafileWriter::plain().record(kSetMapMode, {8}).record(kSetWindowExt, {30, 40}), 40, 30},
        {"negative window extent",
         MetafileWriter::plain().record(kSetMapMode, {8}).record(kSetWindowExt, {-30, -40}), 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = readPicture(c.writer.bytes());
        EXPECT_TRUE(picture.isRecording());
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
}

// A window whose extent is negative turns the picture over: what it puts at its left edge shows at the
// picture's right.
TEST(MetafileTest, ANegativeWindowExtentTurnsThePictureOver) {
    MetafileWriter writer = MetafileWriter::plain();
    // The window starts at x = 40 and runs 40 units to the left, so x lands at pixel 40 - x. The
    // box from x 0 to 10 therefore shows from about column 30 to the right edge: pixel 35 is
    // white, and pixel 5 keeps the black background.
    writer.record(kSetMapMode, {8})
        .record(kSetWindowExt, {30, -40})
        .record(kSetWindowOrg, {0, 40})
        .record(kCreateBrushIndirect, joined({{0}, colorRef(0xFFFFFF), {0}}))
        .record(kSelectObject, {0})
        .record(kCreatePenIndirect, joined({{5, 0, 0}, colorRef(0)}))
        .record(kSelectObject, {1})
        .record(kRectangle, {30, 10, 0, 0});
    const Surface surface = played(writer.bytes(), 0);
    EXPECT_EQ(surface.pixel(5, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(surface.pixel(35, 15) & 0xFFFFFF, 0xFFFFFFu);
}

// Composed on a canvas larger than itself, a picture still ends at its size.
TEST(MetafileTest, APictureEndsAtItsSizeOnALargerCanvas) {
    MetafileWriter writer = withPenAndBrush(1, 13);
    // The box reaches past the picture on every side, so its outline lies outside and the last
    // pixel inside has the brush's colour. Place 9 holds no region; however that record is taken,
    // the ellipse after it must not spill beyond the picture.
    writer.record(kRectangle, {100, 100, -5, -5})
        .record(kSelectClipRegion, {9})
        .record(kEllipse, {100, 100, -5, -5});
    const Picture picture = readPicture(writer.bytes());
    Surface canvas(kWidth + 20, kHeight + 20);
    composeOnBackground(picture, kBackground, canvas);
    EXPECT_EQ(canvas.pixel(kWidth - 1, kHeight - 1) & 0xFFFFFF, kBrushColour);
    // One point just past the right edge, one just below the bottom, and one beyond the corner.
    for (const auto& [x, y] : {std::pair{kWidth, 5}, {5, kHeight}, {kWidth + 10, kHeight + 10}})
        EXPECT_EQ(canvas.pixel(x, y) & 0xFFFFFF, kBackground) << x << ", " << y;
}

// The budget of a 64 x 64 picture is 32 x 4096 + 2^24 = 16908288. An inversion of the whole picture
// combines 4096 pixels in 64 spans of 32 each: it costs 6144, so after the 2752nd the budget is spent to
// the last unit, the 2753rd still plays, and the rest do not. An odd number of inversions leaves the
// picture inverted.
TEST(MetafileTest, APlayStopsOnceItsBudgetIsSpentKeepingWhatItDrew) {
    constexpr std::uint32_t kDestinationInversion = 0x00550009;
    MetafileWriter writer = MetafileWriter::placeable(64, 64);
    // 3000 is even, so a play without a limit would end on the background. So would one that
    // stopped after 2752 or 2754, which pins the limit to the single inversion.
    for (int i = 0; i < 3000; ++i)
        writer.record(kPatBlt, {std::int32_t(kDestinationInversion & 0xFFFF),
                                std::int32_t(kDestinationInversion >> 16), 64, 64, 0, 0});
    const Surface surface = played(writer.bytes());
    EXPECT_EQ(surface.pixel(0, 0) & 0xFFFFFF, ~kBackground & 0xFFFFFF) << "2753 inversions, not 3000";
    EXPECT_EQ(surface.pixel(63, 63) & 0xFFFFFF, ~kBackground & 0xFFFFFF);
}

// Erasing the drawing on an opened metafile restores what it played when opened, from its pixels.
TEST(MetafileTest, ErasingOnTheCanvasRestoresThePlayedPixelsWithoutPlayingAgain) {
    MetafileWriter writer = withPenAndBrush(3, 10);
    writer.record(kEllipse, {25, 35, 4, 5}).record(kPolygon, starWords());
    PictureBox canvas;
    canvas.setPicture(readPicture(writer.bytes()));
    // A copy, so that the drawing below cannot change what the result is compared with.
    const Surface opened = canvas.surface();
    // The red box covers the whole picture, so the played image has to come from somewhere other
    // than what is left on the canvas.
    canvas.line(0, 0, kWidth, kHeight, Colour::rgb(255, 0, 0), PictureBox::LineShape::FilledBox);
    canvas.cls();
    EXPECT_TRUE(canvas.sharesPicturePixels()) << "the image is the played pixels again";
    EXPECT_EQ(differingPixels(canvas.surface(), opened), 0);
}

// Writes a record's head low byte first: the size in words as 32 bits, then the function as 16.
// The size need not fit what follows: 400 gives 0x90, 0x01, 0, 0, in front of a record with two
// words of data.
std::vector<std::uint8_t> recordHead(std::uint32_t words, std::uint16_t function) {
    return {std::uint8_t(words),       std::uint8_t(words >> 8), std::uint8_t(words >> 16),
            std::uint8_t(words >> 24), std::uint8_t(function),   std::uint8_t(function >> 8)};
}

// Piles up saves and then takes them off one at a time. The ellipse at the end draws with whatever
// state the restores leave, so a state lost on the way would be put to use.
MetafileWriter deepSaves(int depth) {
    MetafileWriter writer = withPenAndBrush(3, 13);
    for (int i = 0; i < depth; ++i) writer.record(kSaveDc, {});
    writer.record(kRestoreDc, {-depth - 1}).record(kRestoreDc, {depth});
    for (int i = 0; i < depth; ++i) writer.record(kRestoreDc, {-1});
    return writer.record(kEllipse, {25, 35, 4, 5});
}

// Whatever their records say, these give a picture or error 481 or 7, never a crash or a hang.
TEST(MetafileTest, MalformedMetafilesGiveAPictureOrAnError) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The sizes and counts strain the arithmetic of a reader. A record of 2^31 words is 2^32
    // bytes, which wraps to 0 in 32 bits. The three polygons claim 200 + 9000 + 4 points where the
    // record holds two. The bitmap cut to 44 bytes has its 40-byte header and 4 of its 16 bytes of
    // pixels.
    const std::vector<Case> cases = {
        {"only headers", MetafileWriter::placeable(10, 10).withoutEnd().bytes()},
        {"a record longer than the file", MetafileWriter::placeable(10, 10)
                                              .raw(recordHead(400, kRectangle))
                                              .raw({1, 0, 2, 0})
                                              .withoutEnd()
                                              .bytes()},
        {"a record of size 0",
         withPenAndBrush(1, 13).raw(recordHead(0, kRectangle)).record(kEllipse, {5, 5, 1, 1}).bytes()},
        {"a record of size 2^31", withPenAndBrush(1, 13).raw(recordHead(0x80000000u, kPolygon)).bytes()},
        {"a record too short for its kind",
         withPenAndBrush(1, 13).record(kRectangle, {5}).record(kPolygon, {30, 1, 1}).bytes()},
        {"polygon counts past the record",
         withPenAndBrush(1, 13).record(kPolyPolygon, {3, 200, 9000, 4, 1, 1, 2, 2}).bytes()},
        {"object indexes past the table", withPenAndBrush(1, 13)
                                              .record(kSelectObject, {500})
                                              .record(kDeleteObject, {65535})
                                              .record(kFillRegion, {900, 901})
                                              .record(kSelectClipRegion, {40000})
                                              .record(kRectangle, {25, 35, 4, 5})
                                              .bytes()},
        {"more objects than the table holds",
         [] {
             // This case needs a loop, so a lambda builds the file and is called on the spot.
             MetafileWriter w = withPenAndBrush(1, 13);
             for (int i = 0; i < 40; ++i) w.record(kCreatePenIndirect, joined({{0, i, 0}, colorRef(0)}));
             return w.record(kSelectObject, {30}).record(kRectangle, {25, 35, 4, 5}).bytes();
         }()},
        {"a placeable box of size 0", MetafileWriter::placeable(0, 10).record(kSetBkMode, {1}).bytes()},
        {"a placeable box turned over",
         withPenAndBrush(1, 13)
             .record(kEllipse, {25, 35, 4, 5})
             .bytes()
             .replace(6, 8, QByteArray("\x28\x00\x1e\x00\x00\x00\x00\x00", 8))},
        {"no units an inch", MetafileWriter::placeable(10, 10, 0).record(kSetBkMode, {1}).bytes()},
        {"a window extent of 0",
         MetafileWriter::plain().record(kSetWindowExt, {0, 0}).record(kSetBkMode, {1}).bytes()},
        {"a huge window",
         MetafileWriter::plain().record(kSetMapMode, {8}).record(kSetWindowExt, {32767, 32767}).bytes()},
        {"window extents scaled toward nothing and beyond",
         [] {
             MetafileWriter w = withPenAndBrush(5, 13);
             w.record(kSetWindowExt, {1, 1});
             // Scaling by 32767 two hundred times over gives a factor of about 10^903, far past
             // the largest double, near 10^308. Shapes are drawn between and after the scalings,
             // so that the extreme extents are put to use.
             for (int i = 0; i < 200; ++i) w.record(kScaleWindowExt, {1, 32767, 1, 32767});
             w.record(kEllipse, {25, 35, 4, 5});
             for (int i = 0; i < 400; ++i) w.record(kScaleViewportExt, {32767, 1, 32767, 1});
             return w.record(kRectangle, {25, 35, 4, 5})
                 .record(kSetWindowExt, {0, 0})
                 .record(kEllipse, {2, 2, 1, 1})
                 .bytes();
         }()},
        {"saves 100,000 deep", deepSaves(100000).bytes()},
        {"a bitmap record whose bitmap lies",
         withPenAndBrush(1, 13)
             .recordWithBytes(kDibStretchBlt, {0x46, 0x66, 2, 2, 0, 0, 20, 30, 5, 4},
                              std::string("\x28\0\0\0\xff\xff\xff\x7f", 8))
             .recordWithBytes(kStretchDib, {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 30, 5, 4}, dib2x2().substr(0, 44))
             .bytes()},
        {"text longer than its record",
         withPenAndBrush(1, 13).record(kTextOut, {5000, 0x4141}).record(kExtTextOut, {1, 1, 900, 6}).bytes()},
        {"a flood fill from outside",
         withPenAndBrush(1, 13).record(kFloodFill, joined({colorRef(0), {-5, 9000}})).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading and composing both stand inside the try, as an error from either is a fair
        // answer to a malformed file. An exception of another type is not caught here and fails
        // the test.
        try {
            const Picture picture = readPicture(c.bytes);
            ASSERT_FALSE(picture.isEmpty());
            // The cap of 400 keeps the surface small: the huge window of 32767 x 32767 would
            // otherwise ask for over a thousand million pixels.
            Surface surface(std::min(picture.width(), 400), std::min(picture.height(), 400));
            composeOnBackground(picture, kBackground, surface);
        } catch (const RuntimeError& error) {
            EXPECT_TRUE(error.number == kInvalidPicture || error.number == kOutOfMemory) << error.number;
        }
    }
}

}  // namespace
}  // namespace lumbra
