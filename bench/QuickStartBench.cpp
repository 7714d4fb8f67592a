// How soon a paint program shows a big photo it is started with: from exec to the photo's pixels on the
// screen, for Lumbra and for every other paint program found on the machine, beside a bare QMainWindow with
// a menu bar (start-up alone) and a plain decode of the file. It watches the screen of the X display it runs
// on, so it runs on a display of its own: bench/quick-start.sh starts one and makes the photo.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <optional>
#include <vector>

#include "RatioReporter.h"

namespace lumbra {
namespace {

// The photo is in purples and magentas, which no program's own window shows: a pixel is the photo's when
// both its red and its blue stand well above its green.
bool looksLikeThePhoto(QRgb pixel) {
    return qRed(pixel) - qGreen(pixel) >= 40 && qBlue(pixel) - qGreen(pixel) >= 40;
}

// The screen is read in thin rows spread over it, so that watching keeps the X server, which every program
// in the race talks to, nearly free. On a 1080-row screen the photo shows once that many of their pixels
// are the photo's: some 200 x 200 pixels of it, a third of what Lumbra's canvas shows.
constexpr int kWatchedRows = 32;
constexpr int kShownPixels = 1000;

int photoPixelsOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen->size();
    int seen = 0;
    for (int row = 0; row < kWatchedRows; ++row) {
        const int y = (2 * row + 1) * size.height() / (2 * kWatchedRows);
        const QImage line = screen->grabWindow(0, 0, y, size.width(), 1).toImage();
        for (int x = 0; x < line.width(); ++x) seen += looksLikeThePhoto(line.pixel(x, 0));
    }
    return seen;
}

// A program started in a process group of its own, so that it and every helper it starts end with it.
class Started {
public:
    Started(const QString& program, const QStringList& arguments) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        process_.start();
    }
    ~Started() {
        if (process_.processId() > 0) ::kill(-pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

private:
    QProcess process_;
};

struct Contender {
    std::string name;
    QString program;
    QStringList arguments;
};

// Seconds from starting the program to the photo on the screen; nothing if it never showed. With a
// file name for it, the screen is saved as it was at that moment.
std::optional<double> secondsToPhoto(const Contender& contender, const QString& shot = {}) {
    // Whatever the last one left must be gone first.
    QElapsedTimer clearing;
    clearing.start();
    while (photoPixelsOnScreen() > 0 && clearing.elapsed() < 10000) QThread::msleep(20);
    QElapsedTimer clock;
    clock.start();
    const Started started(contender.program, contender.arguments);
    while (clock.elapsed() < 90000) {
        if (photoPixelsOnScreen() >= kShownPixels) {
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            if (!shot.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            return seconds;
        }
        QThread::usleep(500);
    }
    return std::nullopt;
}

constexpr int kRuns = 7;

void registerStart(const Contender& contender) {
    benchmark::RegisterBenchmark(("start/" + contender.name).c_str(),
                                 [contender](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto seconds = secondsToPhoto(contender);
                                         if (!seconds) {
                                             state.SkipWithError("the photo never showed");
                                             return;
                                         }
                                         state.SetIterationTime(*seconds);
                                     }
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRuns)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// The decode alone, by the same reader Lumbra uses for JPEG, in this process with the file in the cache.
void registerDecode(const QString& photo) {
    benchmark::RegisterBenchmark("decode/plain",
                                 [photo](benchmark::State& state) {
                                     for (auto _ : state) {
                                         QElapsedTimer clock;
                                         clock.start();
                                         QImageReader reader(photo);
                                         const QImage image = reader.read();
                                         state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
                                         if (image.isNull()) state.SkipWithError("the photo does not decode");
                                     }
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRuns)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// The other paint programs Debian has, each started as a file manager starts it with a file.
struct Peer {
    const char* name;
    const char* program;
};
constexpr Peer kPeers[] = {
    {"mtpaint", "mtpaint"},   {"kolourpaint", "kolourpaint"},
    {"gimp", "gimp"},         {"krita", "krita"},
    {"mypaint", "mypaint"},   {"grafx2", "grafx2"},
    {"xpaint", "xpaint"},     {"drawing", "drawing"},
    {"lazpaint", "lazpaint"}, {"gnome-paint", "gnome-paint"},
    {"rgbpaint", "rgbpaint"},
};

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    QGuiApplication application(argc, argv);
    const QString photo = qEnvironmentVariable("LUMBRA_QUICK_START_PHOTO");
    if (photo.isEmpty() || !QFile::exists(photo)) {
        std::fprintf(stderr,
                     "LUMBRA_QUICK_START_PHOTO must name the photo (bench/quick-start.sh makes one)\n");
        return 2;
    }
    QImageReader::setAllocationLimit(0);
    // A small picture too, for Lumbra's start-up beside the bare window's.
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small.png"));
    QImage square(400, 400, QImage::Format_RGB32);
    square.fill(QColor(255, 0, 255));
    square.save(small);

    std::vector<Contender> contenders = {
        {"bare Qt main window", QStringLiteral(LUMBRA_BARE_WINDOW), {}},
        {"lumbra small picture", QStringLiteral(LUMBRA_BINARY), {"--", small}},
        {"lumbra", QStringLiteral(LUMBRA_BINARY), {"--", photo}},
    };
    for (const Peer& peer : kPeers) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(peer.program));
        if (!found.isEmpty()) contenders.push_back({peer.name, found, {photo}});
    }
    // Once each before measuring: first starts make caches and settings, and fill the file cache. A
    // program that never shows the photo is left out of the race. LUMBRA_QUICK_START_SHOTS names a folder
    // for the screen as each first start showed it, to see that what was taken for the photo is the photo.
    const QString shots = qEnvironmentVariable("LUMBRA_QUICK_START_SHOTS");
    std::vector<std::string> peers;
    registerDecode(photo);
    for (const Contender& contender : contenders) {
        const QString shot =
            shots.isEmpty() ? QString()
                            : shots + QStringLiteral("/%1.png").arg(QString::fromStdString(contender.name));
        const auto seconds = secondsToPhoto(contender, shot);
        std::printf(
            "first start of %s: %s\n", contender.name.c_str(),
            seconds ? (std::to_string(int(*seconds * 1000)) + " ms").c_str() : "the photo never showed");
        std::fflush(stdout);
        if (!seconds) continue;
        registerStart(contender);
        const bool isPeer = contender.program != QStringLiteral(LUMBRA_BINARY) &&
                            contender.program != QStringLiteral(LUMBRA_BARE_WINDOW);
        if (isPeer) peers.push_back(contender.name);
    }

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    const auto bare = reporter.median("start/bare Qt main window");
    const auto decode = reporter.median("decode/plain");
    const auto lumbra = reporter.median("start/lumbra");
    if (bare && decode && lumbra)
        std::printf(
            "ratio lumbra / (bare Qt main window + 1.15 x plain decode): %.2f (%.0f ms against %.0f ms)\n",
            *lumbra / (*bare + 1.15 * *decode), *lumbra, *bare + 1.15 * *decode);
    reporter.printRatio("lumbra small picture / bare Qt main window (goal <= 1.1)",
                        "start/lumbra small picture", "start/bare Qt main window");
    for (const std::string& peer : peers)
        reporter.printRatio(peer + " / lumbra", "start/" + peer, "start/lumbra");
    benchmark::Shutdown();
    return 0;
}
