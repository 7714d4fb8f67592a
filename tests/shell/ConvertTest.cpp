#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace lumbra {
namespace {

struct Finished {
    int status = -1;
    QString errors;
    QString output;
};

// The real program, as a script would call it: no display at all.
Finished lumbra(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMBRA_BINARY), arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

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

// The whole line: the reason the system gave follows the number's description in brackets, and a failure
// with no reason of its own ends at the description.
TEST_F(Convert, AFailureLineEndsWithTheReasonTheSystemGave) {
    struct Case {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{"--convert", path("falta.bmp"), path("a.bmp")},
         "lumbra: " + path("falta.bmp") +
             ": error 53: No se encontró el archivo (No existe el archivo o la carpeta)\n"},
        {{"--convert", folder.path(), path("a.bmp")},
         "lumbra: " + folder.path() +
             ": error 75: Error de acceso a la ruta o el archivo (Es una carpeta, no un archivo)\n"},
        {{"--convert", path("texto.bmp"), path("a.bmp")},
         "lumbra: " + path("texto.bmp") + ": error 481: Imagen no válida\n"},
    };
    for (const Case& c : cases) {
        const Finished run = lumbra(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, c.line);
    }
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
