// What a metafile costs once opened: "&Borrar" (Cls) on a canvas holding wmf2svg's fulltest.wmf, with a
// line drawn before each, against the same on a canvas holding a raster picture of its size. The
// metafile played once when it was opened, so the goal is a ratio of 1. Its first play, against
// composing the raster picture, is measured too (the goal is 10 at most). Without the file there is
// nothing to compare, and the run fails, so that a bench run outside the tree that holds the corpora
// cannot pass for a measurement.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "RatioReporter.h"
#include "canvas/PictureBox.h"
#include "pictures/PictureLoader.h"
#include "raster/Picture.h"
#include "raster/Surface.h"

int main(int argc, char** argv) {
    using namespace lumbra;
    // Text needs Qt's fonts, and the canvas its widgets, which need the application's platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const QString path = QStringLiteral(LUMBRA_CORPORA_DIR "/wmf/wmf2svg/fulltest.wmf");
    Picture metafile;
    try {
        metafile = loadPicture(path);
    } catch (...) {
        std::fprintf(stderr, "%s is not there or does not load: the metafile case cannot be measured\n",
                     qPrintable(path));
        return 1;
    }
    Surface played(metafile.width(), metafile.height());
    composeOnBackground(metafile, 0xFFFFFF, played);
    const Picture raster(played, Picture::Alpha::Opaque);
    Surface target(metafile.width(), metafile.height());

    PictureBox metafileCanvas, rasterCanvas;
    metafileCanvas.setUndoBudget(0);
    rasterCanvas.setUndoBudget(0);
    metafileCanvas.setPicture(metafile);
    rasterCanvas.setPicture(raster);
    const auto drawAndErase = [](PictureBox& canvas) {
        canvas.line(0, 0, 100, 100);
        canvas.cls();
        benchmark::DoNotOptimize(canvas.surface().bits());
    };

    registerRepeated("erase on fulltest.wmf", [&] { drawAndErase(metafileCanvas); });
    registerRepeated("erase on a raster picture of its size", [&] { drawAndErase(rasterCanvas); });
    registerRepeated("play fulltest.wmf", [&] {
        composeOnBackground(metafile, 0xFFFFFF, target);
        benchmark::DoNotOptimize(target.bits());
    });
    registerRepeated("compose a raster picture of its size", [&] {
        composeOnBackground(raster, 0xFFFFFF, target);
        benchmark::DoNotOptimize(target.bits());
    });

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("erase metafile/raster", "erase on fulltest.wmf",
                        "erase on a raster picture of its size");
    reporter.printRatio("metafile/raster", "play fulltest.wmf", "compose a raster picture of its size");
    benchmark::Shutdown();
    return 0;
}
