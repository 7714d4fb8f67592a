#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"
#include "support/Corpora.h"

namespace lumbra {
namespace {

// One row of the corpora's EXPECTATIONS.tsv: a public test picture and what a reader should make of it.
// The corpora's README gives the conventions: references are alternatives, any one acceptable; .rgba
// references are raw 8-bit RGBA of the size the note names; a note may allow each channel to be off by
// "+-N"; pixels whose alpha is 0 compare by alpha alone.

const QString kCorpora = QStringLiteral(LUMBRA_CORPORA_DIR);
// The rows of the corpora's EXPECTATIONS.tsv: known here, so that a run without the corpora can say how
// many it skipped, and a row the table fails to read does not go unnoticed.
constexpr std::size_t kRowsInTheCorpora = 394;

enum class Expect { ValidRef, Valid, Optional, Reject, NoCrash };

const std::map<QString, Expect> kExpectations = {
    {"valid-ref", Expect::ValidRef}, {"valid", Expect::Valid},      {"optional", Expect::Optional},
    {"reject", Expect::Reject},      {"no-crash", Expect::NoCrash},
};

struct CorpusRow {
    QString format;
    QString file;
    Expect expect = Expect::NoCrash;
    QStringList references;
    QString note;
    int tolerance = 0;
    std::string testName;
};

void PrintTo(const CorpusRow& row, std::ostream* os) { *os << row.file.toStdString(); }

QString corpusPath(const QString& relative) { return kCorpora + '/' + relative; }

QByteArray contentOf(const QString& relative) {
    QFile file(corpusPath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<QStringList> tsvLines(const QString& relative) {
    std::vector<QStringList> lines;
    for (const QString& line : QString::fromUtf8(contentOf(relative)).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#')) lines.push_back(line.split('\t'));
    return lines;
}

// The bmpsuite files that the other collections copy, with all the readings bmpsuite accepts for them.
std::map<QByteArray, QStringList> bmpsuiteReadings() {
    std::map<QByteArray, QStringList> readings;
    for (const QStringList& fields : tsvLines("bmpsuite/reference-map.tsv")) {
        if (fields.size() < 2 || fields[1].isEmpty()) continue;
        QStringList references;
        for (const QString& reference : fields[1].split(' ', Qt::SkipEmptyParts))
            references << "bmpsuite/" + reference;
        readings[contentOf("bmpsuite/" + fields[0])] = references;
    }
    return readings;
}

std::string testNameOf(const QString& file) {
    std::string name = file.toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Rows whose references no reader can match exactly under rules this program keeps on purpose, and the
// tolerance that covers them.
struct ExtraTolerance {
    const char* file;
    int tolerance;
    const char* why;
};

constexpr const char* kGeneratorRounding =
    "the reference rounds the generator's own colours; Lumbra rounds the stored values, value * 255 / "
    "largest value, and lands one level off where the two straddle a half";

const ExtraTolerance kExtraTolerances[] = {
    {"bmpsuite/q/rgb32-111110.bmp", 1, kGeneratorRounding},
    {"bmp-extra/image-rs/images/images/rgb32-111110.bmp", 1, kGeneratorRounding},
    {"bmpsuite/q/rgba64.bmp", 1, kGeneratorRounding},
    {"jpeg/image-rs/images/progressive/cat.jpg", 4,
     "libjpeg-turbo's upsampling puts one pixel 4 levels from the reference decoder's; the README warns that "
     "upsampling may need more than 3"},
};

// Rows without a reference whose note says that a picture beside the file shows it as it should look:
// they are held to that picture as a reference.
struct ViewBeside {
    const char* file;
    const char* view;
};

const ViewBeside kViewsBeside[] = {
    // "EXIF orientation=rotate; .png is rotated view": the orientation is stored as a signed LONG.
    {"jpeg/gdk-pixbuf/misc/bug725582-testrotate.jpg", "jpeg/gdk-pixbuf/misc/bug725582-testrotate.png"},
};

// The tolerance a row's note gives ("+-N"); a lossy JPEG without one gets the README's +-3 for lossy
// references, since decoders differ in their inverse transform and upsampling.
int toleranceOf(const CorpusRow& row) {
    for (const ExtraTolerance& extra : kExtraTolerances)
        if (row.file == extra.file) return extra.tolerance;
    static const QRegularExpression kStated("allow \\+-(\\d+)");
    const QRegularExpressionMatch tolerance = kStated.match(row.note);
    if (tolerance.hasMatch()) return tolerance.captured(1).toInt();
    const bool lossy = row.format == "jpeg" && !row.note.contains("exact") && !row.note.contains("lossless");
    return lossy ? 3 : 0;
}

std::vector<CorpusRow> corpusRows() {
    std::vector<CorpusRow> rows;
    if (!QFileInfo::exists(corpusPath("EXPECTATIONS.tsv"))) return rows;
    const std::map<QByteArray, QStringList> readings = bmpsuiteReadings();
    for (const QStringList& fields : tsvLines("EXPECTATIONS.tsv")) {
        if (fields.size() < 3 || !kExpectations.contains(fields[2])) continue;
        CorpusRow row;
        row.format = fields[0];
        row.file = fields[1];
        row.expect = kExpectations.at(fields[2]);
        if (fields.size() > 3) row.references = fields[3].split(' ', Qt::SkipEmptyParts);
        if (fields.size() > 4) row.note = fields[4];
        if (row.format == "bmp") {
            const auto copied = readings.find(contentOf(row.file));
            if (copied != readings.end())
                for (const QString& reference : copied->second)
                    if (!row.references.contains(reference)) row.references << reference;
        }
        for (const ViewBeside& beside : kViewsBeside) {
            if (row.file != beside.file || !row.references.isEmpty()) continue;
            row.references << beside.view;
            row.expect = Expect::ValidRef;
        }
        row.tolerance = toleranceOf(row);
        row.testName = testNameOf(row.file);
        rows.push_back(row);
    }
    return rows;
}

const std::vector<CorpusRow>& allRows() {
    static const std::vector<CorpusRow> rows = corpusRows();
    return rows;
}

// ---- References ----------------------------------------------------------------------------------------

QImage rawRgba(const QString& relative, const QString& note) {
    static const QRegularExpression kSize("^(\\d+)x(\\d+)");
    const QRegularExpressionMatch size = kSize.match(note);
    const QByteArray bytes = contentOf(relative);
    if (!size.hasMatch()) return {};
    const int width = size.captured(1).toInt(), height = size.captured(2).toInt();
    if (bytes.size() != qsizetype(width) * height * 4) return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * width * 4, std::size_t(width) * 4);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage referenceImage(const CorpusRow& row, const QString& relative) {
    if (relative.endsWith(".rgba")) return rawRgba(relative, row.note);
    return QImage(corpusPath(relative)).convertToFormat(QImage::Format_ARGB32);
}

// Alpha within the tolerance, and where it is not 0 the colour too.
bool looksAlike(QRgb ours, QRgb theirs, int tolerance) {
    if (std::abs(qAlpha(ours) - qAlpha(theirs)) > tolerance) return false;
    if (qAlpha(theirs) == 0) return true;
    const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return near(qRed(ours), qRed(theirs)) && near(qGreen(ours), qGreen(theirs)) &&
           near(qBlue(ours), qBlue(theirs));
}

// Empty when the picture matches the reference within the tolerance, else what differs.
std::string differenceFrom(const QImage& picture, const QImage& reference, int tolerance) {
    if (reference.isNull()) return "the reference does not load";
    if (picture.size() != reference.size())
        return "size " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
               " against " + std::to_string(reference.width()) + "x" + std::to_string(reference.height());
    int differing = 0;
    std::string first;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb ours = picture.pixel(x, y), theirs = reference.pixel(x, y);
            if (looksAlike(ours, theirs, tolerance)) continue;
            if (differing++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "first at (%d, %d): %08x against %08x", x, y, ours, theirs);
                first = text;
            }
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ, " + first;
}

// A metafile's reference drawn by another renderer, which smooths text and edges and places some of them
// a pixel apart from where the classic rules put them: no player matches it pixel for pixel. A share of
// the pixels may then differ from it by more than `level` in some channel.
struct RenderingTolerance {
    const char* file;
    int level;
    double share;
    const char* why;
};

// Each share sits a small margin above what the file measures, so that a change that draws more of it
// wrong shows.
const RenderingTolerance kRenderingTolerances[] = {
    {"wmf/wmf2svg/fulltest.wmf", 64, 0.0335,
     "the reference is GDI+'s: smoothed text of other fonts, edges rounded a pixel apart, and records it "
     "skips (device-dependent blits, SetDIBitsToDevice, the region inversion) or plays otherwise (a brush "
     "deleted while selected); 3.27% of the pixels differ by more than 64 levels (3.40% before text took "
     "whole-pixel advances and wide lines their full width)"},
};

const RenderingTolerance* renderingToleranceOf(const CorpusRow& row) {
    for (const RenderingTolerance& tolerance : kRenderingTolerances)
        if (row.file == tolerance.file) return &tolerance;
    return nullptr;
}

// Empty when no more than the tolerance's share of the pixels differ by more than its level.
std::string renderingDifferenceFrom(const QImage& picture, const QImage& reference,
                                    const RenderingTolerance& tolerance) {
    if (reference.isNull()) return "the reference does not load";
    if (picture.size() != reference.size()) return "the size differs";
    qint64 differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb ours = picture.pixel(x, y), theirs = reference.pixel(x, y);
            differing += std::abs(qRed(ours) - qRed(theirs)) > tolerance.level ||
                         std::abs(qGreen(ours) - qGreen(theirs)) > tolerance.level ||
                         std::abs(qBlue(ours) - qBlue(theirs)) > tolerance.level;
        }
    }
    const double share = double(differing) / (double(picture.width()) * picture.height());
    if (share <= tolerance.share) return {};
    return std::to_string(differing) + " pixels (" + std::to_string(100 * share) + "%) differ by more than " +
           std::to_string(tolerance.level);
}

// ---- Loading a row -------------------------------------------------------------------------------------

enum class Outcome { Exact, Shown, Refused, Crashed };

struct RowResult {
    Outcome outcome = Outcome::Crashed;
    std::string detail;
};

RowResult load(const CorpusRow& row) {
    Picture picture;
    try {
        picture = loadPicture(corpusPath(row.file));
    } catch (const RuntimeError& error) {
        const bool clean = error.number == kInvalidPicture || error.number == kOutOfMemory;
        return {clean ? Outcome::Refused : Outcome::Crashed, "error " + std::to_string(error.number)};
    } catch (const std::bad_alloc&) {
        return {Outcome::Refused, "out of memory"};
    } catch (...) {
        return {Outcome::Crashed, "an exception that is not a runtime error"};
    }
    if (picture.isEmpty()) return {Outcome::Crashed, "an empty picture"};
    // A metafile is played even when there is nothing to compare it with: playing is where it could fail.
    if (row.references.isEmpty() && picture.isRecording()) pictureImage(picture, 0xFFFFFF);
    if (row.references.isEmpty()) return {Outcome::Shown, "no reference"};
    // A metafile shows composed on the canvas's white background.
    const QImage pixels = pictureImage(picture, 0xFFFFFF);
    const RenderingTolerance* rendering = renderingToleranceOf(row);
    std::string differences;
    for (const QString& reference : row.references) {
        const QImage expected = referenceImage(row, reference);
        const std::string difference = rendering ? renderingDifferenceFrom(pixels, expected, *rendering)
                                                 : differenceFrom(pixels, expected, row.tolerance);
        if (difference.empty()) return {Outcome::Exact, reference.toStdString()};
        differences += reference.toStdString() + ": " + difference + "; ";
    }
    return {Outcome::Shown, differences};
}

bool meets(Expect expect, const CorpusRow& row, Outcome outcome) {
    switch (expect) {
        case Expect::ValidRef:
            return outcome == Outcome::Exact;
        case Expect::Valid:
            return outcome == Outcome::Exact || outcome == Outcome::Shown;
        case Expect::Optional:
            return outcome == Outcome::Refused || outcome == Outcome::Exact ||
                   (outcome == Outcome::Shown && row.references.isEmpty());
        case Expect::Reject:
            return outcome == Outcome::Refused;
        case Expect::NoCrash:
            return outcome != Outcome::Crashed;
    }
    return false;
}

const char* nameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Exact:
            return "exact";
        case Outcome::Shown:
            return "shown";
        case Outcome::Refused:
            return "refused";
        case Outcome::Crashed:
            return "crashed";
    }
    return "?";
}

// Rows whose expectation Qt's readers (or a choice of ours) do not meet: what happens instead, and why.
struct Departure {
    const char* file;
    Outcome outcome;
    const char* why;
};

const Departure kDepartures[] = {
    {"bmpsuite/q/rgb24prof2.bmp", Outcome::Shown,
     "Lumbra applies no embedded colour profile, as the classic platform applies none: red and green stay "
     "swapped"},
    {"ico/gdk-pixbuf/reftests/bug785447.ico", Outcome::Shown,
     "the reference is the 128 x 128 32-bit image; Lumbra takes the largest, the 256 x 256 PNG image"},
    {"gif/gdk-pixbuf/fail/invalid.4.gif", Outcome::Shown,
     "Qt's GIF reader shows what it decodes of cut image data"},
    {"gif/gdk-pixbuf/fail/overflow-codes.gif", Outcome::Shown,
     "Qt's GIF reader goes on past LZW codes that overflow the code table"},
};

const Departure* departureOf(const CorpusRow& row) {
    for (const Departure& departure : kDepartures)
        if (row.file == departure.file) return &departure;
    return nullptr;
}

// ---- The summary per folder ----------------------------------------------------------------------------

struct Counts {
    int exact = 0, shown = 0, refused = 0, crashed = 0;
};

std::map<QString, Counts>& countsPerFolder() {
    static std::map<QString, Counts> counts;
    return counts;
}

QString folderOf(const QString& file) { return file.section('/', 0, 1); }

void count(const CorpusRow& row, Outcome outcome) {
    Counts& counts = countsPerFolder()[folderOf(row.file)];
    switch (outcome) {
        case Outcome::Exact:
            ++counts.exact;
            break;
        case Outcome::Shown:
            ++counts.shown;
            break;
        case Outcome::Refused:
            ++counts.refused;
            break;
        case Outcome::Crashed:
            ++counts.crashed;
            break;
    }
}

// Printed once, after the rows; ctest runs one row a process, which needs no summary.
class CorpusSummary : public testing::Environment {
public:
    void TearDown() override {
        int rows = 0;
        for (const auto& [folder, counts] : countsPerFolder())
            rows += counts.exact + counts.shown + counts.refused + counts.crashed;
        if (rows < 2) return;
        std::printf("\nPicture corpus, per folder: exact / shown / refused / crashed\n");
        for (const auto& [folder, c] : countsPerFolder())
            std::printf("  %-22s %4d %4d %4d %4d\n", qPrintable(folder), c.exact, c.shown, c.refused,
                        c.crashed);
    }
};

[[maybe_unused]] testing::Environment* const kSummary = testing::AddGlobalTestEnvironment(new CorpusSummary);

// ---- The table -----------------------------------------------------------------------------------------

TEST(PictureCorpus, ExpectationsArePresentWithEveryRow) {
    if (!QFileInfo::exists(corpusPath("EXPECTATIONS.tsv"))) {
        const std::string missing = "The picture corpora are not at " + kCorpora.toStdString() + ": their " +
                                    std::to_string(kRowsInTheCorpora) + " rows are skipped.";
        if (corporaRequired()) FAIL() << missing << " They must be there in CI.";
        GTEST_SKIP() << missing;
    }
    EXPECT_EQ(allRows().size(), kRowsInTheCorpora)
        << "rows of EXPECTATIONS.tsv that the table could not read, or corpora that changed";
}

class PictureCorpusRow : public testing::TestWithParam<CorpusRow> {};

TEST_P(PictureCorpusRow, LoadsAsItsRowExpects) {
    const CorpusRow& row = GetParam();
    ASSERT_TRUE(QFileInfo::exists(corpusPath(row.file))) << "the corpus has no " << row.file.toStdString();
    const RowResult result = load(row);
    count(row, result.outcome);
    RecordProperty("outcome", nameOf(result.outcome));
    RecordProperty("detail", result.detail);
    if (const Departure* departure = departureOf(row)) {
        RecordProperty("departure", departure->why);
        EXPECT_STREQ(nameOf(result.outcome), nameOf(departure->outcome))
            << "a known departure no longer holds (" << departure->why << "): " << result.detail;
        return;
    }
    EXPECT_TRUE(meets(row.expect, row, result.outcome)) << nameOf(result.outcome) << ": " << result.detail;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PictureCorpusRow);
INSTANTIATE_TEST_SUITE_P(Corpus, PictureCorpusRow, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<CorpusRow>& info) { return info.param.testName; });

}  // namespace
}  // namespace lumbra
