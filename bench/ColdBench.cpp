// What a person meets the first time, measured in a fresh process each repetition: opening a 40-megapixel
// JPEG and the first strokes on it, and the first strokes on a 10000 x 10000 picture and after "Borrar",
// each beside a later stroke of the same shape in the same process. Warm benchmarks never see the first
// touch of memory; here every repetition starts a process of its own, which reports the CPU and real
// time of each phase. Prints the medians and whether a first stroke kept to 3 x a later one + 50 ms of CPU.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "canvas/PictureBox.h"
#include "pictures/PictureLoader.h"

namespace lumbra {
namespace {

constexpr const char* kChildFlag = "--cold-child";

struct Clocks {
    double cpuMs;
    double realMs;
};

Clocks now() {
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const auto real = std::chrono::steady_clock::now().time_since_epoch();
    return {double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6,
            std::chrono::duration<double, std::milli>(real).count()};
}

// In the child: runs each phase in turn and prints "name cpu real" for it, in milliseconds.
class Phases {
public:
    void run(const char* name, const std::function<void()>& phase) {
        const Clocks start = now();
        phase();
        const Clocks end = now();
        std::printf("%s %.3f %.3f\n", name, end.cpuMs - start.cpuMs, end.realMs - start.realMs);
        std::fflush(stdout);
    }
};

// A freehand stroke as a hand draws it: a press, forty moves of a few pixels in a zig-zag, a release,
// repainted as the window would after each event.
void stroke(PictureBox& canvas, float x, float y) {
    canvas.openStep();
    for (int i = 0; i < 40; ++i) {
        const float fromX = x + float(i * 6), toX = fromX + 6;
        const float fromY = y + float(i % 2 * 9), toY = y + float((i + 1) % 2 * 9);
        canvas.line(fromX, fromY, toX, toY);
        QCoreApplication::processEvents();
    }
    canvas.closeStep();
}

// The canvas in a frame of a window's size, as the main window holds it, shown and painted.
void showPainted(QWidget& frame) {
    frame.resize(1280, 900);
    frame.show();
    QCoreApplication::processEvents();
}

// The strokes every scenario draws once its picture is on the canvas: each first stroke lands where
// nothing was drawn yet, as does the later one beside it.
void strokes(Phases& phases, PictureBox& canvas, int side) {
    phases.run("first-stroke", [&] { stroke(canvas, 40, 40); });
    phases.run("later-stroke", [&] { stroke(canvas, float(side / 2), float(side / 2)); });
}

int child(const std::string& scenario, const QString& photo) {
    Phases phases;
    QWidget frame;
    PictureBox& canvas = *new PictureBox(&frame);
    if (scenario == "open-photo") {
        Picture picture;
        phases.run("open", [&] { picture = loadPicture(photo); });
        phases.run("shown", [&] {
            canvas.setPicture(picture);
            showPainted(frame);
        });
        strokes(phases, canvas, picture.height());
        return 0;
    }
    constexpr int kSide = 10000;
    canvas.setPicture(Picture(Surface(kSide, kSide, 0xFFE0E8F0u)));
    showPainted(frame);
    strokes(phases, canvas, kSide);
    phases.run("cls", [&] {
        canvas.cls();
        QCoreApplication::processEvents();
    });
    phases.run("first-stroke-after-cls", [&] { stroke(canvas, 80, 80); });
    phases.run("later-stroke-after-cls", [&] { stroke(canvas, kSide / 2 + 80, kSide / 2 + 80); });
    return 0;
}

// In the parent: each phase's CPU and real times over the repetitions, by scenario and phase.
std::map<std::string, std::vector<double>> cpuTimes, realTimes;

// Starts the child for a scenario and takes its phases' times; the case's time is that of `timed`.
void runChild(benchmark::State& state, const std::string& scenario, const QString& photo, const char* timed) {
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(kChildFlag), QString::fromStdString(scenario), photo});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("the child failed");
            return;
        }
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 3) continue;
            const std::string phase = fields[0].toStdString();
            const double cpu = fields[1].toDouble(), real = fields[2].toDouble();
            cpuTimes[scenario + "/" + phase].push_back(cpu);
            realTimes[scenario + "/" + phase].push_back(real);
            state.counters[phase + " cpu ms"] = cpu;
            if (phase == timed) state.SetIterationTime(real / 1e3);
        }
    }
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printFirstAgainstLater(const std::string& label, const std::string& first, const std::string& later) {
    const double firstMs = median(cpuTimes[first]), laterMs = median(cpuTimes[later]);
    std::printf("%s: first %.1f ms, later %.1f ms of CPU: %s 3 x later + 50 ms (%.1f)\n", label.c_str(),
                firstMs, laterMs, firstMs <= 3 * laterMs + 50 ? "within" : "BEYOND", 3 * laterMs + 50);
}

// A photo-like picture of a 40-megapixel camera's size: smooth gradients with some detail.
QImage photo() {
    constexpr int kWidth = 7728, kHeight = 5152;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, ((x * 7) ^ (y * 3)) & 0xFF);
    }
    return image;
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == kChildFlag) {
        QApplication application(argc, argv);
        return child(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString photoPath = folder.filePath("foto.jpg");
    if (!folder.isValid() || !photo().save(photoPath, "JPEG", 92)) return 1;

    const auto add = [&](const std::string& scenario, const char* timed) {
        benchmark::RegisterBenchmark(
            ("cold " + scenario + "/" + timed).c_str(),
            [=](benchmark::State& state) { runChild(state, scenario, photoPath, timed); })
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->UseManualTime()
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    };
    add("open-photo", "open");
    add("big-picture", "first-stroke");

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    std::printf("medians of %d fresh processes each:\n", kRepetitions);
    for (const auto& [phase, times] : cpuTimes)
        std::printf("  %-40s %8.1f ms of CPU %8.1f ms real\n", phase.c_str(), median(times),
                    median(realTimes[phase]));
    printFirstAgainstLater("40 MP photo", "open-photo/first-stroke", "open-photo/later-stroke");
    printFirstAgainstLater("10000x10000", "big-picture/first-stroke", "big-picture/later-stroke");
    printFirstAgainstLater("10000x10000 after cls", "big-picture/first-stroke-after-cls",
                           "big-picture/later-stroke-after-cls");
    benchmark::Shutdown();
    return 0;
}
