// How soon a paint program shows a big photo it is started with: from exec to the photo's pixels on the
// screen, for Lumbra and for every other paint program found on the machine, beside a bare QMainWindow with
// a menu bar (start-up alone) and a plain decode of the file. It watches the screen of the X display it runs
// on, so it runs on a display of its own: bench/quick-start.sh starts one and makes the photo.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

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
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "RatioReporter.h"

namespace lumbra {
namespace {

// The photo is in purples and magentas, which no program's own window shows: a pixel is the photo's when
// both its red and its blue stand well above its green.
bool looksLikeThePhoto(QRgb pixel) {
    return qRed(pixel) - qGreen(pixel) >= 40 && qBlue(pixel) - qGreen(pixel) >= 40;
}

// The screen is read in thin rows spread over it. On a 1080-row screen the photo shows once that many of
// their pixels are the photo's: some 200 x 200 pixels of it, a third of what Lumbra's canvas shows.
constexpr int kWatchedRows = 32;
constexpr int kShownPixels = 1000;

// Watches the screen through the X DAMAGE extension: the X server tells it where something was drawn, and
// only those parts of the watched rows are read again. Reading the screen over and over instead would keep
// the X server, which every program in the race talks to, busy, and slow the very starts it times. It
// has a connection of its own, so that Qt's event loop takes none of its events.
class ScreenWatch {
public:
    using Clock = std::chrono::steady_clock;

    ScreenWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) fail("no X display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
        if (screen->root_depth != 24) fail("the screen is not 24 bits deep");
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (extension == nullptr || !extension->present) fail("the X server has no DAMAGE extension");
        damageNotify_ = extension->first_event + XCB_DAMAGE_NOTIFY;
        // The extension answers no one who has not told it which version they speak.
        std::free(xcb_damage_query_version_reply(
            connection_,
            xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        // Every drawing on the screen, by any program, reported as its own rectangle: nothing to repair,
        // and no drawing hidden inside a region already damaged.
        damage_ = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        for (int row = 0; row < kWatchedRows; ++row)
            rows_.push_back((2 * row + 1) * height_ / (2 * kWatchedRows));
        photo_.assign(std::size_t(kWatchedRows) * std::size_t(width_), 0);
        xcb_flush(connection_);
    }
    ~ScreenWatch() {
        xcb_damage_destroy(connection_, damage_);
        xcb_disconnect(connection_);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Waits until no photo pixel is left in the watched rows, or the time is up: whatever was drawn
    // before is forgotten, the rows are read once whole, and then again wherever something is drawn.
    void waitForNoPhoto(Clock::time_point deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
        readRows(0, width_, 0, height_);
        while (shown_ > 0)
            if (!readDamage(deadline)) return;
    }

    // Waits until the photo shows in the watched rows; the moment the drawing that completed it was
    // reported, or nothing when the time is up.
    std::optional<Clock::time_point> waitForPhoto(Clock::time_point deadline) {
        while (shown_ < kShownPixels)
            if (!readDamage(deadline)) return std::nullopt;
        return reported_;
    }

private:
    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "quick_start_bench: %s\n", why);
        std::exit(2);
    }

    // Takes every damage report that has come, at least one, and reads again the parts of the watched rows
    // they name. False when the time ran out first.
    bool readDamage(Clock::time_point deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        while (event == nullptr) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&socket, 1, int(left.count()) + 1);
            if (xcb_connection_has_error(connection_)) fail("the X display went away");
            event = xcb_poll_for_event(connection_);
        }
        int left = width_, right = 0, top = height_, bottom = 0;
        for (; event != nullptr; event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == damageNotify_) {
                const xcb_rectangle_t area = reinterpret_cast<xcb_damage_notify_event_t*>(event)->area;
                // Drawing between the watched rows changes no count, so it cannot be what completed the
                // photo: the moment kept is that of the last report that crossed one of them.
                if (crossesWatchedRow(area)) reported_ = Clock::now();
                left = std::min(left, int(area.x));
                right = std::max(right, area.x + area.width);
                top = std::min(top, int(area.y));
                bottom = std::max(bottom, area.y + area.height);
            }
            std::free(event);
        }
        if (left < right && top < bottom) readRows(left, right, top, bottom);
        return true;
    }

    bool crossesWatchedRow(const xcb_rectangle_t& area) const {
        return std::any_of(rows_.begin(), rows_.end(),
                           [&](int y) { return y >= area.y && y < area.y + area.height; });
    }

    // Reads the watched rows between top and bottom from left to right, and counts the photo's pixels anew.
    void readRows(int left, int right, int top, int bottom) {
        left = std::max(left, 0);
        right = std::min(right, width_);
        if (left >= right) return;
        // All the rows are asked for before any answer is awaited: one trip to the X server, not one a row.
        std::vector<std::pair<int, xcb_get_image_cookie_t>> asked;
        for (int row = 0; row < kWatchedRows; ++row) {
            const int y = rows_[std::size_t(row)];
            if (y >= top && y < bottom)
                asked.emplace_back(
                    row, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(left),
                                       std::int16_t(y), std::uint16_t(right - left), 1, ~0u));
        }
        for (const auto& [row, cookie] : asked) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(connection_, cookie, nullptr);
            if (image == nullptr) fail("the screen cannot be read");
            // A 24-bit screen's pixels come as 32-bit words, blue in the lowest byte, as QRgb has them.
            if (xcb_get_image_data_length(image) < 4 * (right - left))
                fail("the screen's pixels are not 32 bits");
            const std::uint8_t* data = xcb_get_image_data(image);
            for (int x = left; x < right; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, data + 4 * (x - left), 4);
                const bool isPhoto = looksLikeThePhoto(pixel);
                std::uint8_t& seen = photo_[std::size_t(row) * std::size_t(width_) + std::size_t(x)];
                shown_ += int(isPhoto) - int(seen);
                seen = isPhoto;
            }
            std::free(image);
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t damageNotify_ = 0;
    xcb_damage_damage_t damage_ = 0;
    std::vector<int> rows_;
    // Which pixels of the watched rows are the photo's, row after row, and how many.
    std::vector<std::uint8_t> photo_;
    int shown_ = 0;
    Clock::time_point reported_;
};

ScreenWatch& screenWatch() {
    static ScreenWatch watch;
    return watch;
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
    using Clock = ScreenWatch::Clock;
    ScreenWatch& watch = screenWatch();
    // Whatever the last one left must be gone first.
    watch.waitForNoPhoto(Clock::now() + std::chrono::seconds(10));
    const Clock::time_point start = Clock::now();
    const Started started(contender.program, contender.arguments);
    const auto shown = watch.waitForPhoto(start + std::chrono::seconds(90));
    if (!shown) return std::nullopt;
    if (!shot.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
    return std::chrono::duration<double>(*shown - start).count();
}

constexpr int kRuns = 15;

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
