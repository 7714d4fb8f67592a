// The cost of drawing through the real window: a freehand stroke on a small and on a huge canvas, and
// the time from creating the main window to its first painted canvas.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "RatioReporter.h"
#include "runtime/AppTitle.h"
#include "runtime/QtDialogPort.h"
#include "runtime/QtPorts.h"
#include "runtime/QtPrinter.h"
#include "shell/Form1.h"

namespace lumbra {
namespace {

struct RealDesktop {
    QtMessageBox messages;
    QtScreen screen;
    QtProgramEnd programEnd;
    QtDialogPort dialogs;
    QtClipboard clipboard;
    QtBeep beep;
    QtPrinter printer;
    Platform platform{messages, screen, programEnd, dialogs, clipboard, beep, printer};
    AppTitle app{QStringLiteral("Lumbra")};
};

std::unique_ptr<Form1> shownWindow(RealDesktop& desktop) {
    auto form = std::make_unique<Form1>(desktop.platform, desktop.app);
    form->load();
    form->show();
    QCoreApplication::processEvents();
    return form;
}

void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Each iteration is one move with the left button held, repainted before the next, along a zig-zag
// that stays in the part of the canvas that shows in the frame.
void freehandMove(benchmark::State& state, int side) {
    RealDesktop desktop;
    auto form = shownWindow(desktop);
    form->Picture2->setPicture(Picture(Surface(side, side, 0xFFFFFFFFu)));
    QCoreApplication::processEvents();
    sendMouse(form->Picture2, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // The first drawing on an opened picture gives the canvas its own image, sharing the picture's pages
    // (cold_bench measures that first stroke); the moves after it are what this measures.
    sendMouse(form->Picture2, QEvent::MouseMove, {11, 11}, Qt::LeftButton);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const double x = 10 + (step * 7) % 320;
        const double y = 10 + (step * 13) % 320;
        sendMouse(form->Picture2, QEvent::MouseMove, {x, y}, Qt::LeftButton);
        QCoreApplication::processEvents();
        ++step;
    }
    sendMouse(form->Picture2, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
}

// A whole 10-pixel stroke as the user makes it: a press, ten moves a pixel apart, a release, each
// repainted, on a 10000 x 10000 picture, with the history keeping each stroke or with undo off.
void tenPixelStroke(benchmark::State& state, bool undo) {
    RealDesktop desktop;
    auto form = shownWindow(desktop);
    form->Picture2->setPicture(Picture(Surface(10000, 10000, 0xFFFFFFFFu)));
    form->Picture2->pset(0, 0);  // the canvas's own image, made once
    if (!undo) form->Picture2->setUndoBudget(0);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const double y = 20 + step++ % 300;
        sendMouse(form->Picture2, QEvent::MouseButtonPress, {20, y}, Qt::LeftButton);
        for (int x = 21; x <= 30; ++x) {
            sendMouse(form->Picture2, QEvent::MouseMove, {double(x), y}, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        sendMouse(form->Picture2, QEvent::MouseButtonRelease, {30, y}, Qt::NoButton);
    }
}

// A form made and painted again and again in one process: its construction and first paint, warm. The real
// start-up, from exec to a window on an X server, is measured outside (the e2e ring's start).
void warmFormToFirstPaint(benchmark::State& state) {
    RealDesktop desktop;
    for (auto _ : state) {
        bool painted = false;
        auto form = std::make_unique<Form1>(desktop.platform, desktop.app);
        struct PaintWatch : QObject {
            bool* painted;
            explicit PaintWatch(bool* p) : painted(p) {}
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) *painted = true;
                return false;
            }
        } watch(&painted);
        form->Picture2->installEventFilter(&watch);
        form->Form_Load();
        form->show();
        while (!painted) QCoreApplication::processEvents();
        form->Picture2->removeEventFilter(&watch);
    }
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    using namespace lumbra;
    for (int side : {400, 8000})
        benchmark::RegisterBenchmark(("freehand move/" + std::to_string(side)).c_str(), freehandMove, side)
            ->Iterations(10000)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    for (const bool undo : {true, false})
        benchmark::RegisterBenchmark(undo ? "10-pixel stroke/undo on" : "10-pixel stroke/undo off",
                                     tenPixelStroke, undo)
            ->Iterations(2000)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("warm form construction to first paint", warmFormToFirstPaint)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("huge/small freehand move", "freehand move/8000", "freehand move/400");
    reporter.printRatio("10-pixel stroke, undo on/off", "10-pixel stroke/undo on",
                        "10-pixel stroke/undo off");
    benchmark::Shutdown();
    return 0;
}
