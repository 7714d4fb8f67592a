// The zoom on a 40-megapixel photo (7728 x 5152, made here) in the window's frame: fitting it, which
// averages every pixel into the tiles the frame shows, against one decode of the photo as a JPEG; and
// panning the fitted and the half-size view, which shows kept tiles again, against the 16 ms of a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "Photo.h"
#include "RatioReporter.h"
#include "canvas/PictureBox.h"
#include "pictures/PictureLoader.h"

namespace lumbra {
namespace {

constexpr int kWidth = 7728;
constexpr int kHeight = 5152;
// The frame's inside, as the window has it.
constexpr QSize kFrame{359, 367};

// What the frame shows of the canvas, painted as the window would paint it.
void paintFrame(PictureBox& canvas, QImage& screen) {
    QPainter painter(&screen);
    canvas.render(&painter, canvas.pos());
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    using namespace lumbra;
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const QString jpeg = folder.filePath("foto.jpg");
    if (!photo(kWidth, kHeight).save(jpeg, "JPEG", 90)) return 1;

    QWidget frame;
    frame.resize(kFrame);
    PictureBox canvas(&frame);
    canvas.setPicture(loadPicture(jpeg));
    canvas.setLeft(0);
    canvas.setTop(0);
    QImage screen(kFrame, QImage::Format_RGB32);

    registerRepeated(
        "fit the photo and paint the frame",
        [&] {
            canvas.setZoom(ZoomLevel::times(1));
            canvas.zoomToFit();
            paintFrame(canvas, screen);
        },
        benchmark::kMillisecond);
    registerRepeated(
        "qt decode of the jpeg",
        [&] {
            QImageReader reader(jpeg);
            benchmark::DoNotOptimize(reader.read().constBits());
        },
        benchmark::kMillisecond);
    PictureBox fitted(&frame);
    fitted.setPicture(loadPicture(jpeg));
    fitted.zoomToFit();
    int step = 0;
    registerRepeated("pan the fitted photo and paint the frame", [&] {
        fitted.setLeft(float(-15 * (++step % 40)));
        paintFrame(fitted, screen);
    });
    PictureBox half(&frame);
    half.setPicture(loadPicture(jpeg));
    half.setZoom(ZoomLevel::over(2));
    registerRepeated("pan at half size across the photo and paint the frame", [&] {
        // Bars move by twips: at half size 15 twips move the canvas half a pixel, so this steps across
        // the whole photo and back, showing tiles made before and new ones.
        half.setLeft(float(-150 * (++step % 400)));
        paintFrame(half, screen);
    });

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("fit / decode", "fit the photo and paint the frame", "qt decode of the jpeg");
    benchmark::Shutdown();
    return 0;
}
