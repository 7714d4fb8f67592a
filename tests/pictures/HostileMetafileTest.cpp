// Metafiles of a few kilobytes that ask for hours of drawing, each opened on a canvas by a process of its
// own: every one opens within a time and a peak of memory far below what playing them whole took,
// keeping what was drawn before the player's budget ran out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <string>

#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr int kSide = 4000;  // the pictures are 4000 x 4000, 64 MB of pixels

// Loose enough for a loaded two-core machine, and twice that under the sanitizers (where these take 4 to
// 7 seconds on a busy machine); the sanitizers also keep memory of their own (shadow and freed blocks
// held back), a few hundred megabytes. Unbudgeted, the stretches took 14 seconds, the pattern fills 75
// to 180, the lines 100, and the polygon over 1000 rows 880 MB.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kSeconds = 20;
constexpr qint64 kSanitizerKilobytes = 768 << 10;
#else
constexpr qint64 kSeconds = 10;
constexpr qint64 kSanitizerKilobytes = 0;
#endif
// Twice the picture's pixels, and 64 MB for the program.
constexpr qint64 kPeakKilobytes = 2 * qint64{kSide} * kSide * 4 / 1024 + (64 << 10) + kSanitizerKilobytes;

constexpr std::uint32_t kSourceCopy = 0x00CC0020, kPatternCopy = 0x00F00021;

std::vector<std::int32_t> dword(std::uint32_t value) {
    return {std::int32_t(value & 0xFFFF), std::int32_t(value >> 16)};
}

MetafileWriter withThinBlackPen() {
    MetafileWriter writer = MetafileWriter::placeable(kSide, kSide);
    writer.record(kCreatePenIndirect, joined({{0, 1, 0}, colorRef(0x000000)})).record(kSelectObject, {0});
    return writer;
}

// A 1 x 1 bitmap of 24 bits whose pixel is 0xE08020, stretched 200 times over 32767 x 32767 units.
QByteArray stretchedPixel() {
    QByteArray dib;
    for (const std::uint32_t v : {40u, 1u, 1u}) MetafileWriter::put32(dib, v);
    MetafileWriter::put16(dib, 1);
    MetafileWriter::put16(dib, 24);
    for (const std::uint32_t v : {0u, 4u, 0u, 0u, 0u, 0u}) MetafileWriter::put32(dib, v);
    dib.append("\x20\x80\xE0\x00", 4);
    MetafileWriter writer = MetafileWriter::placeable(kSide, kSide);
    for (int i = 0; i < 200; ++i)
        writer.recordWithBytes(kStretchDib, joined({dword(kSourceCopy), {0, 1, 1, 0, 0, 32767, 32767, 0, 0}}),
                               dib.toStdString());
    return writer.bytes();
}

// 2000 fills of the whole picture with a red diagonal-cross hatch on blue.
QByteArray patternFills() {
    MetafileWriter writer = MetafileWriter::placeable(kSide, kSide);
    writer.record(kCreateBrushIndirect, joined({{2}, colorRef(0xFF0000), {5}}))
        .record(kSelectObject, {0})
        .record(kSetBkColor, colorRef(0x0000FF));
    for (int i = 0; i < 2000; ++i)
        writer.record(kPatBlt, joined({dword(kPatternCopy), {kSide, kSide, 0, 0}}));
    return writer.bytes();
}

// A pixel of 0x123456 in the corner, then one polygon of 16000 points going from row 0 to row `bottom`
// and back, a quarter pixel to the right each time: every edge crosses every row, with a thin black pen
// and a green brush. Over all 4000 rows its scan is more than the budget pays for, and it is not drawn.
QByteArray zigzag(int bottom) {
    MetafileWriter writer = withThinBlackPen();
    writer.record(kSetPixel, joined({colorRef(0x123456), {0, 0}}))
        .record(kCreateBrushIndirect, joined({{0}, colorRef(0x00FF00), {0}}))
        .record(kSelectObject, {1});
    std::vector<std::int32_t> points{16000};
    for (int i = 0; i < 16000; ++i) {
        points.push_back(i / 4);
        points.push_back(i % 2 ? bottom : 0);
    }
    return writer.record(kPolygon, points).bytes();
}

// A million thin lines across the picture's diagonals.
QByteArray diagonals() {
    MetafileWriter writer = withThinBlackPen();
    writer.record(kMoveTo, {0, 0});
    for (int i = 1; i <= 1000000; ++i)
        writer.record(kLineTo, {(kSide - 1) * ((i / 2) % 2), (kSide - 1) * (i % 2)});
    return writer.bytes();
}

struct Hostile {
    const char* name;
    std::function<QByteArray()> file;
    std::set<std::string> corners;  // what the top left pixel may show: the drawing kept
};

void PrintTo(const Hostile& hostile, std::ostream* os) { *os << hostile.name; }

const Hostile kHostile[] = {
    {"a 1 x 1 bitmap stretched to 32767 x 32767 units 200 times", stretchedPixel, {"E08020"}},
    {"2000 pattern fills of the whole picture", patternFills, {"FF0000", "0000FF"}},
    {"a 16000-point polygon whose edges all cross all 4000 rows",
     [] { return zigzag(kSide - 1); },
     {"123456"}},
    {"a 16000-point polygon whose edges all cross 1000 rows", [] { return zigzag(999); }, {"000000"}},
    {"a million thin lines across the picture", diagonals, {"000000"}},
};

class HostileMetafile : public testing::TestWithParam<Hostile> {};

TEST_P(HostileMetafile, OpensWithinTimeAndMemoryKeepingWhatWasDrawn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("hostile.wmf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file());
    file.close();

    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(QStringLiteral(LUMBRA_OPEN_ON_CANVAS), {file.fileName()});
    ASSERT_TRUE(child.waitForFinished(int(4 * kSeconds * 1000))) << "still opening";
    const qint64 elapsed = clock.elapsed();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    const QString outcome = QString::fromUtf8(child.readAllStandardOutput().trimmed());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^opened 4000 x 4000 corner (\\w+) peak (\\d+)$")).match(outcome);
    ASSERT_TRUE(match.hasMatch()) << outcome.toStdString();
    EXPECT_LE(elapsed, kSeconds * 1000) << "milliseconds";
    EXPECT_LE(match.captured(2).toLongLong(), kPeakKilobytes) << "peak kilobytes";
    EXPECT_TRUE(GetParam().corners.contains(match.captured(1).toStdString())) << outcome.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Budget, HostileMetafile, testing::ValuesIn(kHostile));

}  // namespace
}  // namespace lumbra
