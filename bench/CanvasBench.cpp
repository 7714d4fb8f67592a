// What a big picture costs on the canvas: assigning it, erasing the drawing on it ("Borrar") and its
// first drawing's copy, at two sizes, each against a memory copy of the canvas's bytes into memory
// already written, in the same run. Prints the ratios at the end.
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
// The box that the invert button draws in a maximised window.
constexpr int kBoxWidth = 5415;
constexpr int kBoxHeight = 5535;

std::string sideName(int side) { return std::to_string(side) + "x" + std::to_string(side); }

// A picture of the side's size: opaque, or with every fourth pixel half transparent.
Picture pictureOf(int side, bool translucent) {
    Surface pixels(side, side, 0xFF336699u);
    if (translucent)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; x += 4) pixels.setPixel(x, y, 0x80CC3300u);
    return Picture(std::move(pixels));
}

// The pictures of one size, and a memory copy of as many bytes into memory already written: between plain
// buffers, the goal's measure, and between surfaces, whose memory is in memory files.
struct SizeCases {
    explicit SizeCases(int side)
        : opaque(pictureOf(side, false)),
          translucent(pictureOf(side, true)),
          source(std::size_t(side) * side * 4, 1),
          target(source.size(), 2),
          sourceSurface(side, side, 1),
          targetSurface(side, side, 2) {}
    Picture opaque, translucent;
    std::vector<char> source, target;
    Surface sourceSurface, targetSurface;
};

// Each case has a canvas of its own, which starts with the opaque picture: what a case leaves behind (a
// translucent picture, a drawing) is then what its own next run meets, and never another case's.
struct CanvasCase {
    const char* name;
    void (*run)(PictureBox& canvas, const SizeCases& pictures);
};

const CanvasCase kCanvasCases[] = {
    // One dot makes the drawing's copy of the picture, Cls lets it go: what a stroke and "Borrar" cost.
    {"draw then cls",
     [](PictureBox& canvas, const SizeCases&) {
         canvas.pset(1, 1);
         canvas.cls();
     }},
    {"assign opaque picture",
     [](PictureBox& canvas, const SizeCases& pictures) {
         canvas.setPicture(pictures.opaque);
         benchmark::DoNotOptimize(canvas.surface().bits());
     }},
    // The first drawing on a newly assigned picture maps its pages privately; the dot copies one page.
    {"assign then first dot",
     [](PictureBox& canvas, const SizeCases& pictures) {
         canvas.setPicture(pictures.opaque);
         canvas.pset(1, 1);
     }},
    {"assign translucent picture",
     [](PictureBox& canvas, const SizeCases& pictures) {
         canvas.setPicture(pictures.translucent);
         benchmark::DoNotOptimize(canvas.surface().bits());
     }},
};

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    using namespace lumbra;
    // Undo's cost: a stroke of ten 1-pixel segments with the history keeping it, against the same stroke
    // with undo off; and undoing it on a huge and a small canvas.
    const auto stroke = [](auto&& segment) {
        for (int i = 0; i < 10; ++i) segment(float(100 + i), 100.f, float(101 + i), 101.f);
    };
    std::vector<std::unique_ptr<PictureBox>> undoCanvases;
    for (const int side : {500, 10000}) {
        PictureBox& canvas = *undoCanvases.emplace_back(std::make_unique<PictureBox>());
        canvas.setPicture(pictureOf(side, false));
        canvas.pset(0, 0);  // the canvas's own image, made once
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

    // The invert button's box of 5415 x 5535 through the canvas, its step kept by the history, against
    // the same box straight on a surface; and the same for a copy-pen box, whose step saves its pixels.
    struct BoxCase {
        const char* name;
        int drawMode;
    };
    for (const BoxCase& box : {BoxCase{"invert box", 6}, BoxCase{"copy-pen box", 13}}) {
        PictureBox& canvas = *undoCanvases.emplace_back(std::make_unique<PictureBox>());
        canvas.setPicture(pictureOf(10000, false));
        canvas.pset(0, 0);
        canvas.setDrawMode(box.drawMode);
        registerRepeated(
            std::string(box.name) + " through the canvas",
            [&canvas] {
                canvas.line(0, 0, kBoxWidth - 1, kBoxHeight - 1, std::nullopt,
                            PictureBox::LineShape::FilledBox);
            },
            benchmark::kMillisecond);
    }
    Surface bare(10000, 10000, 0xFF336699u);
    for (const BoxCase& box : {BoxCase{"invert box", 6}, BoxCase{"copy-pen box", 13}})
        registerRepeated(
            std::string(box.name) + " on a bare surface",
            [&bare, mode = box.drawMode] {
                benchmark::DoNotOptimize(bare.box(0, 0, kBoxWidth - 1, kBoxHeight - 1,
                                                  ShapeStyle::solidPen(0x102030, 1, mode).filledWithPen()));
            },
            benchmark::kMillisecond);

    std::vector<std::unique_ptr<SizeCases>> sizes;
    std::vector<std::unique_ptr<PictureBox>> canvases;
    for (const int side : kSides) {
        SizeCases& pictures = *sizes.emplace_back(std::make_unique<SizeCases>(side));
        const std::string size = sideName(side);
        for (const CanvasCase& canvasCase : kCanvasCases) {
            PictureBox& canvas = *canvases.emplace_back(std::make_unique<PictureBox>());
            canvas.setPicture(pictures.opaque);
            // Four times first, after every other canvas is set up, so that the repetitions see the steady
            // state: the first runs map the memory that every later run reuses, once in a session.
            for (int warmUp = 0; warmUp < 4; ++warmUp) canvasCase.run(canvas, pictures);
            registerRepeated(
                std::string(canvasCase.name) + "/" + size,
                [&canvas, &pictures, run = canvasCase.run] { run(canvas, pictures); },
                benchmark::kMillisecond);
        }
        registerRepeated(
            "memcpy/" + size,
            [&pictures] {
                std::memcpy(pictures.target.data(), pictures.source.data(), pictures.source.size());
                benchmark::DoNotOptimize(pictures.target.data());
                benchmark::ClobberMemory();
            },
            benchmark::kMillisecond);
        registerRepeated(
            "memcpy between surfaces/" + size,
            [&pictures] {
                std::memcpy(pictures.targetSurface.bits(), pictures.sourceSurface.bits(),
                            pictures.source.size());
                benchmark::DoNotOptimize(pictures.targetSurface.bits());
                benchmark::ClobberMemory();
            },
            benchmark::kMillisecond);
    }

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("stroke with undo on/off, 10000x10000", "stroke with undo/10000x10000",
                        "stroke with undo off/10000x10000");
    reporter.printRatio("stroke and undo 10000x10000 / 500x500", "stroke and its undo/10000x10000",
                        "stroke and its undo/500x500");
    for (const char* box : {"invert box", "copy-pen box"})
        reporter.printRatio(std::string(box) + " through the canvas/on a bare surface",
                            std::string(box) + " through the canvas",
                            std::string(box) + " on a bare surface");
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
    for (const int side : kSides)
        reporter.printRatio("memcpy between surfaces/memcpy " + sideName(side),
                            "memcpy between surfaces/" + sideName(side), "memcpy/" + sideName(side));
    for (const int side : kSides)
        for (const CanvasCase& canvasCase : kCanvasCases)
            reporter.printRatio(std::string(canvasCase.name) + "/memcpy " + sideName(side),
                                std::string(canvasCase.name) + "/" + sideName(side),
                                "memcpy/" + sideName(side));
    benchmark::Shutdown();
    return 0;
}
