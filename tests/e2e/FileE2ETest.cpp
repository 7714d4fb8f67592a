#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"

namespace lumbra::e2e {
namespace {

const QString kOpenCaption = QStringLiteral("Abrir Imagen");
const QString kSaveCaption = QStringLiteral("Guardar Como...");
const QString kInvalidCaption = QStringLiteral("Imagen Inválida");

// The file commands through the real Qt dialogs: a user types the path and presses Enter.
class Files : public WindowAtRestTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    bool captionIs(const QString& caption) const { return windows.caption(session.mainWindow()) == caption; }

    // A picture pixel on the screen once a loaded picture has put the bars' minimum at 1: the canvas then
    // stands at minus one twip, at the frame's corner, 8 pixels up and left of where it starts.
    QPoint onLoadedPicture(QPoint pixel) const { return layout.canvas(pixel - QPoint(8, 8)); }

    static bool near(Rgb seen, QRgb expected, int tolerance) {
        return std::abs(qRed(seen.value) - qRed(expected)) <= tolerance &&
               std::abs(qGreen(seen.value) - qGreen(expected)) <= tolerance &&
               std::abs(qBlue(seen.value) - qBlue(expected)) <= tolerance;
    }
};

// Red on the left half, blue on the right: flat areas that a JPEG keeps within a few levels.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(220, 30, 30) : qRgb(30, 30, 220));
    return image;
}

TEST_F(Files, OpeningAJpegShowsItAndATextFileBringsTheMessageOverIt) {
    ASSERT_TRUE(halves(200, 150).save(path("foto.jpg"), "JPEG", 95));
    chooseThrough("ctrl+a", kOpenCaption, path("foto.jpg"));
    EXPECT_TRUE(waitFor([&] { return captionIs("Lumbra - foto.jpg"); }));
    const auto showsThePhoto = [&] {
        const Screenshot shot = screenshot();
        return near(shot.at(onLoadedPicture({50, 75})), qRgb(220, 30, 30), 12) &&
               near(shot.at(onLoadedPicture({150, 75})), qRgb(30, 30, 220), 12);
    };
    ASSERT_TRUE(waitFor(showsThePhoto)) << "the photo does not show";

    QFile text(path("notas.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("esto no es una imagen\n");
    text.close();
    chooseThrough("ctrl+a", kOpenCaption, path("notas.txt"));
    const auto message = windows.waitForCaption(kInvalidCaption);
    ASSERT_TRUE(message) << "no invalid-picture message";
    EXPECT_TRUE(captionIs("Lumbra - notas.txt")) << "the caption changes before the message";
    EXPECT_TRUE(showsThePhoto()) << "the old picture stays under the message";
    input.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitFor([&] { return !windows.existsWithCaption(kInvalidCaption); }));
}

TEST_F(Files, ADrawingSavedAsRleIsABitmapOfExactlyWhatTheCanvasShows) {
    input.click(layout.toolButton(6));  // the filled box
    input.moveTo(layout.canvas({40, 30}));
    input.pressLeft();
    input.moveTo(layout.canvas({200, 160}));
    input.releaseLeft();
    ASSERT_TRUE(waitFor([&] { return screenshot().at(layout.canvas({120, 90})) == kBlack; }));

    chooseThrough("ctrl+g", kSaveCaption, path("dibujo.rle"));
    ASSERT_TRUE(waitFor([&] { return captionIs("Lumbra - dibujo.rle"); })) << "the save did not finish";
    QFile file(path("dibujo.rle"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage saved = QImage::fromData(file.readAll(), "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), MainWindowLayout::kCanvasDrawingArea);
    const QImage shown = screenshot().image().copy(layout.canvasDrawingArea());
    EXPECT_EQ(differingPixels(saved, shown), 0) << "pixels of the file that the screen does not show";
}

}  // namespace
}  // namespace lumbra::e2e
