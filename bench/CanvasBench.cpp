// What a big picture costs on the canvas: assigning it and erasing the drawing on it ("Borrar"), at two
// sizes, each against a memory copy of the canvas's bytes in the same run. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "canvas/PictureBox.h"

namespace lumbra {
namespace {

constexpr int kSides[] = {4000, 10000};

std::string sideName(int side) { return std::to_string(side) + "x" + std::to_string(side); }

// A picture of the side's size: opaque, or with every fourth pixel half transparent.
Picture pictureOf(int side, bool translucent) {
    Surface pixels(side, side, 0xFF336699u);
    if (translucent)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; x += 4) pixels.setPixel(x, y, 0x80CC3300u);
    return Picture(std::move(pixels));
}

struct SizeCases {
    explicit SizeCases(int side)
        : opaque(pictureOf(side, false)),
          translucent(pictureOf(side, true)),
          source(std::size_t(side) * side * 4, 1),
          target(source.size(), 2) {
        canvas.setPicture(opaque);
    }
    PictureBox canvas;
    Picture opaque, translucent;
    std::vector<char> source, target;
};

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    using namespace lumbra;
    std::vector<std::unique_ptr<SizeCases>> sizes;
    for (const int side : kSides) {
        SizeCases& cases = *sizes.emplace_back(std::make_unique<SizeCases>(side));
        const std::string size = sideName(side);
        // One dot makes the drawing's copy of the picture, Cls lets it go: what a stroke and "Borrar" cost.
        registerRepeated(
            "draw then cls/" + size,
            [&cases] {
                cases.canvas.pset(1, 1);
                cases.canvas.cls();
            },
            benchmark::kMillisecond);
        registerRepeated(
            "assign opaque picture/" + size,
            [&cases] {
                cases.canvas.setPicture(cases.opaque);
                benchmark::DoNotOptimize(cases.canvas.image().bits());
            },
            benchmark::kMillisecond);
        // The first drawing on a newly assigned picture gives the canvas its own copy, in new memory.
        registerRepeated(
            "assign then first dot/" + size,
            [&cases] {
                cases.canvas.setPicture(cases.opaque);
                cases.canvas.pset(1, 1);
            },
            benchmark::kMillisecond);
        registerRepeated(
            "assign translucent picture/" + size,
            [&cases] {
                cases.canvas.setPicture(cases.translucent);
                benchmark::DoNotOptimize(cases.canvas.image().bits());
            },
            benchmark::kMillisecond);
        registerRepeated(
            "memcpy/" + size,
            [&cases] {
                std::memcpy(cases.target.data(), cases.source.data(), cases.source.size());
                benchmark::DoNotOptimize(cases.target.data());
                benchmark::ClobberMemory();
            },
            benchmark::kMillisecond);
    }

    // Undo's cost: a stroke of ten 1-pixel segments with the history keeping it, against the same stroke
    // with undo off; and undoing it on a huge and a small canvas.
    const auto stroke = [](auto&& segment) {
        for (int i = 0; i < 10; ++i) segment(float(100 + i), 100.f, float(101 + i), 101.f);
    };
    std::vector<std::unique_ptr<PictureBox>> undoCanvases;
    for (const int side : {500, 10000}) {
        PictureBox& canvas = *undoCanvases.emplace_back(std::make_unique<PictureBox>());
        canvas.setPicture(pictureOf(side, false));
        canvas.pset(0, 0);  // the canvas's own copy, made once
        registerRepeated("stroke with undo/" + sideName(side), [&canvas, stroke] {
            canvas.openStep();
            stroke([&](float x1, float y1, float x2, float y2) { canvas.line(x1, y1, x2, y2); });
            canvas.closeStep();
        });
        registerRepeated("stroke and its undo/" + sideName(side), [&canvas, stroke] {
            canvas.openStep();
            stroke([&](float x1, float y1, float x2, float y2) { canvas.line(x1, y1, x2, y2); });
            canvas.closeStep();
            canvas.undo();
        });
    }
    PictureBox& withoutHistory = *undoCanvases.emplace_back(std::make_unique<PictureBox>());
    withoutHistory.setPicture(pictureOf(10000, false));
    withoutHistory.pset(0, 0);
    withoutHistory.setUndoBudget(0);
    registerRepeated("stroke with undo off/10000x10000", [&withoutHistory, stroke] {
        withoutHistory.openStep();
        stroke([&](float x1, float y1, float x2, float y2) { withoutHistory.line(x1, y1, x2, y2); });
        withoutHistory.closeStep();
    });

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("stroke with undo on/off, 10000x10000", "stroke with undo/10000x10000",
                        "stroke with undo off/10000x10000");
    reporter.printRatio("stroke and undo 10000x10000 / 500x500", "stroke and its undo/10000x10000",
                        "stroke and its undo/500x500");
    {
        // What a drawing of 1000 strokes of ten segments holds in its history.
        PictureBox canvas;
        canvas.setPicture(pictureOf(2000, false));
        for (int i = 0; i < 1000; ++i) {
            canvas.openStep();
            const float x = float(i * 37 % 1900), y = float(i * 91 % 1900);
            for (int segment = 0; segment < 10; ++segment)
                canvas.line(x + float(segment * 8), y, x + float(segment * 8 + 8), y + 5);
            canvas.closeStep();
        }
        std::printf("history of 1000 strokes on 2000x2000: %.1f MB\n",
                    double(canvas.history().heldBytes()) / 1e6);
    }
    for (const int side : kSides) {
        const std::string size = sideName(side);
        for (const char* name : {"draw then cls", "assign opaque picture", "assign then first dot",
                                 "assign translucent picture"})
            reporter.printRatio(std::string(name) + "/memcpy " + size, std::string(name) + "/" + size,
                                "memcpy/" + size);
    }
    benchmark::Shutdown();
    return 0;
}
