#include "raster/PixelBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "raster/Surface.h"

namespace lumbra {
namespace {

// Surfaces of 8 MB, the smallest whose memory is kept for reuse, and one of twice that.
constexpr int kWidth = 1024;
constexpr int kHeight = 2048;

std::vector<std::unique_ptr<Surface>> surfacesInUse(int count, int width = kWidth, int height = kHeight) {
    std::vector<std::unique_ptr<Surface>> surfaces;
    for (int i = 0; i < count; ++i) surfaces.push_back(std::make_unique<Surface>(width, height, 0x0F0F0Fu));
    return surfaces;
}

bool everyPixelIs(const Surface& surface, std::uint32_t value) {
    const std::uint32_t* first = surface.bits();
    return std::all_of(first, first + std::size_t(surface.width()) * std::size_t(surface.height()),
                       [value](std::uint32_t pixel) { return pixel == value; });
}

class PixelBuffersTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sparePixelBytes(), 0u) << "a test before left large surfaces in use"; }
    // The bytes that the spare of one kWidth x kHeight surface holds.
    static std::size_t oneSpare() {
        const auto inUse = surfacesInUse(3);
        { Surface letGo(kWidth, kHeight); }
        return sparePixelBytes();
    }
};

TEST_F(PixelBuffersTest, ASurfaceLetGoLendsItsMemoryToTheNextOfItsSizeWhichShowsOnlyItsOwnPixels) {
    const auto inUse = surfacesInUse(3);
    const std::uint32_t* memory = nullptr;
    {
        Surface drawn(kWidth, kHeight, 0x00ABCDEFu);
        drawn.box(0, 0, kWidth - 1, kHeight / 2, ShapeStyle::solidPen(0x123456u, 1, 13).filledWithPen());
        memory = drawn.bits();
    }
    EXPECT_GE(sparePixelBytes(), std::size_t(kWidth) * kHeight * 4);

    struct Reuse {
        const char* name;
        Surface (*make)(const Surface& model);
        std::uint32_t expected;
    };
    const Reuse reuses[] = {
        {"filled", [](const Surface&) { return Surface(kWidth, kHeight, 0x00654321u); }, 0x00654321u},
        {"filled with the default", [](const Surface&) { return Surface(kWidth, kHeight); }, 0u},
        {"copied", [](const Surface& model) { return Surface(model); }, 0x0F0F0Fu},
    };
    for (const Reuse& reuse : reuses) {
        SCOPED_TRACE(reuse.name);
        Surface next = reuse.make(*inUse.front());
        EXPECT_EQ(next.bits(), memory) << "the spare's memory";
        EXPECT_EQ(sparePixelBytes(), 0u);
        EXPECT_TRUE(everyPixelIs(next, reuse.expected)) << "no pixel of the surface before shows";
        memory = next.bits();
    }
}

TEST_F(PixelBuffersTest, ASpareOfAnotherSizeIsNotTaken) {
    const auto inUse = surfacesInUse(3, 2 * kWidth, kHeight);
    const std::uint32_t* memory = nullptr;
    {
        Surface letGo(kWidth, kHeight);
        memory = letGo.bits();
    }
    const Surface wider(2 * kWidth, kHeight);
    EXPECT_NE(wider.bits(), memory);
    EXPECT_GT(sparePixelBytes(), 0u);
}

// Large buffers are whole steps of 2 MB: a surface of 1024 x 2049 pixels (8 MB and 4 KB) holds five, and
// so does its spare.
TEST_F(PixelBuffersTest, ALargeBufferIsRoundedUpToWholeSteps) {
    const auto inUse = surfacesInUse(3, kWidth, kHeight + 1);
    {
        Surface letGo(kWidth, kHeight + 1, 0x00ABCDEFu);
        letGo.setPixel(kWidth - 1, kHeight, 0x00123456u);
    }
    EXPECT_EQ(sparePixelBytes(), std::size_t(5) << 21);
}

TEST_F(PixelBuffersTest, SparesStayWithinHalfWhatIsInUseNoneLargerThanTheLargestAndAtMostFour) {
    const std::size_t one = oneSpare();
    ASSERT_GT(one, 0u);
    struct Case {
        const char* name;
        int inUse;           // surfaces of kWidth x kHeight still in use
        int letGo;           // as many let go, one after the other
        int largeLetGo;      // surfaces of twice the size let go
        std::size_t spares;  // in units of one
    };
    const Case cases[] = {
        {"nothing else in use", 0, 1, 0, 0},
        {"one in use: half of it is less than a spare", 1, 1, 0, 0},
        {"two in use", 2, 2, 0, 1},
        {"five in use", 5, 3, 0, 2},
        {"many in use: four at most", 12, 6, 0, 4},
        {"larger than the largest in use", 12, 0, 2, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto inUse = surfacesInUse(test.inUse);
        auto letGo = surfacesInUse(test.letGo);
        auto largeLetGo = surfacesInUse(test.largeLetGo, 2 * kWidth, kHeight);
        letGo.clear();
        largeLetGo.clear();
        EXPECT_EQ(sparePixelBytes(), test.spares * one);
    }
    EXPECT_EQ(sparePixelBytes(), 0u) << "the spares go with the surfaces in use";
}

// Pixels that differ from place to place, so that a page showing another page's pixels shows.
std::uint32_t patternAt(int x, int y) { return std::uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFFu; }

Surface frozenPattern() {
    Surface surface = Surface::unfilled(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) surface.setPixel(x, y, patternAt(x, y));
    surface.freeze();
    return surface;
}

struct Written {
    int x, y;
};
// A pixel in the first and the last page, two in one page and one in the middle of a row.
constexpr Written kWrites[] = {{0, 0}, {kWidth - 1, kHeight - 1}, {5, 700}, {6, 700}, {kWidth / 2, 1500}};
constexpr std::uint32_t kWrittenValue = 0x00C0FFEEu;

bool isWritten(int x, int y) {
    return std::any_of(std::begin(kWrites), std::end(kWrites),
                       [x, y](const Written& w) { return w.x == x && w.y == y; });
}

// Where the surface first differs from the pattern with the given pixels written, or empty.
std::string differenceFromPattern(const Surface& surface, bool (*written)(int, int)) {
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint32_t expected = written(x, y) ? kWrittenValue : patternAt(x, y);
            if (surface.pixel(x, y) != expected)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

bool nothingWritten(int, int) { return false; }

TEST_F(PixelBuffersTest, ACopyOfAFrozenSurfaceSharesItsPixelsAndKeepsItsOwnWritesToItself) {
    const Surface source = frozenPattern();
    Surface copy(source);
    Surface assigned(kWidth, kHeight, 0x00777777u);
    assigned = source;
    for (Surface* target : {&copy, &assigned}) {
        EXPECT_NE(target->bits(), source.bits());
        EXPECT_EQ(differenceFromPattern(*target, nothingWritten), "");
        for (const Written& w : kWrites) target->setPixel(w.x, w.y, kWrittenValue);
        EXPECT_EQ(differenceFromPattern(*target, isWritten), "") << "the copy shows its writes";
    }
    EXPECT_EQ(differenceFromPattern(source, nothingWritten), "") << "no copy's write reaches the source";
    const Surface later(source);
    EXPECT_EQ(differenceFromPattern(later, nothingWritten), "") << "nor a copy made after";
    const Surface copyOfCopy(copy);
    EXPECT_EQ(differenceFromPattern(copyOfCopy, isWritten), "") << "a copy of a copy holds what it held";
}

TEST_F(PixelBuffersTest, NeitherAFrozenSurfaceNorACopySharingItsPagesIsKeptAsASpare) {
    const auto inUse = surfacesInUse(3);
    {
        const Surface source = frozenPattern();
        Surface copy(source);
        copy.setPixel(0, 0, kWrittenValue);
    }
    EXPECT_EQ(sparePixelBytes(), 0u) << "their pages may still be in another's view";
    { const Surface plain(kWidth, kHeight); }
    EXPECT_GT(sparePixelBytes(), 0u) << "a plain surface's memory is";
}

// The process's resident memory, in kilobytes: its anonymous pages and those of memory files.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssShmem:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

TEST_F(PixelBuffersTest, ACopyOfAFrozenSurfaceTakesMemoryOnlyForThePagesItWrites) {
    const Surface source = frozenPattern();
    const long before = residentKilobytes();
    Surface copy(source);
    for (const Written& w : kWrites) copy.setPixel(w.x, w.y, kWrittenValue);
    const long grown = residentKilobytes() - before;
    EXPECT_LT(grown, 1024) << "kilobytes, where a whole copy takes " << kWidth * kHeight * 4 / 1024;
}

// The catch of shared pages: a page that a copy has not written yet shows its source, so a write to the
// source would appear in the copy. The source cannot be written: the write stops the program.
TEST(FrozenPixelsDeathTest, AWriteToAFrozenSurfaceStopsTheProgramBeforeAnyCopyCouldShowIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Surface source = frozenPattern();
            const Surface copy(source);
            source.setPixel(3, 900, kWrittenValue);
            std::fprintf(stderr, "the copy shows %06X\n", copy.pixel(3, 900));
        },
        "");
}

TEST(StreamedWrites, EqualPlainFillAndCopyFromEveryAlignmentAndLength) {
    std::vector<std::uint32_t> source(300);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint32_t(i * 2654435761u);
    for (std::size_t start = 0; start < 5; ++start)
        for (const std::size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 63, 64, 65, 257}) {
            SCOPED_TRACE(testing::Message() << "from " << start << ", " << count << " pixels");
            std::vector<std::uint32_t> streamed(source.size(), 0xDEADBEEFu), plain = streamed;
            streamFill(streamed.data() + start, count, 0x00C0FFEEu);
            std::fill_n(plain.data() + start, count, 0x00C0FFEEu);
            EXPECT_EQ(streamed, plain);
            streamCopy(source.data() + start + 1, streamed.data() + start, count);
            std::copy_n(source.data() + start + 1, count, plain.data() + start);
            EXPECT_EQ(streamed, plain);
        }
}

}  // namespace
}  // namespace lumbra
