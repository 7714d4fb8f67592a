#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "shell/ProgramRun.h"
#include "support/QtPrinters.h"

namespace lumbra {
namespace {

class Convert : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QImage picture(9, 5, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 255));
        picture.setPixel(8, 4, qRgba(0, 0, 0, 0));  // transparent: the canvas background shows
        ASSERT_TRUE(picture.save(path("entrada.gif.png"), "PNG"));
        QFile text(path("texto.bmp"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("nada\n");
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
};

TEST_F(Convert, AGoodPictureBecomesA24BitBitmapOnTheCanvasBackground) {
    const Finished run = lumbra({"--convert", path("entrada.gif.png"), path("salida.rle")});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    QFile file(path("salida.rle"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    const QImage back = QImage::fromData(bytes, "BMP");
    ASSERT_EQ(back.size(), QSize(9, 5));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFFu, 0x0A141Eu);
    EXPECT_EQ(back.pixel(8, 4) & 0xFFFFFFu, 0xFFFFFFu) << "the canvas's white background";
}

// An opaque picture is the canvas's image itself: written without a canvas, every pixel as it was read.
TEST_F(Convert, AnOpaquePictureIsWrittenPixelForPixel) {
    QImage picture(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgb(30 * x, 80 * y, 255 - 30 * x));
    ASSERT_TRUE(picture.save(path("opaca.png"), "PNG"));
    const Finished run = lumbra({"--convert", path("opaca.png"), path("opaca.bmp")});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage back(path("opaca.bmp"), "BMP");
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(Convert, AFailureSaysInOneLineWhichFileWhatNumberAndWhy) {
    struct Case {
        QStringList arguments;
        QString file;
        const char* number;
    };
    const Case cases[] = {
        {{"--convert", path("texto.bmp"), path("a.bmp")}, path("texto.bmp"), "error 481: Imagen no válida"},
        {{"--convert", path("falta.bmp"), path("a.bmp")},
         path("falta.bmp"),
         "error 53: No se encontró el archivo"},
        {{"--convert", path("entrada.gif.png"), "/proc/lumbra.bmp"},
         "/proc/lumbra.bmp",
         "error 75: Error de acceso a la ruta o el archivo"},
        {{"--convert", "--", path("texto.bmp"), path("a.bmp")}, path("texto.bmp"), "error 481"},
    };
    for (const Case& c : cases) {
        const Finished run = lumbra(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith("lumbra: " + c.file + ": " + c.number)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("a.bmp")));
}

TEST_F(Convert, AWrongCommandLineGetsTheUsageAndHelpSaysWhatTheProgramDoes) {
    const QStringList wrong[] = {
        {"--convert"}, {"--convert", "solo.bmp"}, {"--convert", "a", "b", "c"}, {"--bogus"}, {"--help", "x"}};
    for (const QStringList& arguments : wrong) {
        const Finished run = lumbra(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.startsWith("Uso: lumbra")) << run.errors.toStdString();
    }
    const Finished help = lumbra({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains("--convert ENTRADA SALIDA"));
}

}  // namespace
}  // namespace lumbra
