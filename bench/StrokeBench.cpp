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
#include "shell/Form1.h"

namespace lumbra {
namespace {

struct RealDesktop {
    QtMessageBox messages;
    QtScreen screen;
    QtProgramEnd programEnd;
    QtDialogPort dialogs;
    QtClipboard clipboard;
    Platform platform{messages, screen, programEnd, dialogs, clipboard};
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
    // The first drawing on an opened picture gives the canvas its own copy of it, once; the moves after it
    // are what this measures.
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
    benchmark::RegisterBenchmark("warm form construction to first paint", warmFormToFirstPaint)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("huge/small freehand move", "freehand move/8000", "freehand move/400");
    benchmark::Shutdown();
    return 0;
}
