// What replaying a metafile costs at each Cls: composing wmf2svg's fulltest.wmf on the canvas background
// (the player running through all its records) against composing a raster picture of the same size.
// Prints the ratio at the end; the goal is 10 at most. Without the file there is nothing to compare, and the
// run fails, so that a bench run outside the tree that holds the corpora cannot pass for a measurement.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>

#include "RatioReporter.h"
#include "canvas/Picture.h"
#include "canvas/Surface.h"
#include "pictures/PictureLoader.h"

int main(int argc, char** argv) {
    using namespace lumbra;
    // Text needs Qt's fonts, which need the application's platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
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
    reporter.printRatio("metafile/raster", "play fulltest.wmf", "compose a raster picture of its size");
    benchmark::Shutdown();
    return 0;
}
