/*
 * Runs the program with given arguments, then checks its exit status, its error line and the bytes
 * it wrote. The fixture lays out a good picture and a text file in a temporary folder, and the
 * tests convert them to files, to a pipe and to the targets of a parameterized suite. Expected
 * pixels come from known colours or from a plain conversion that serves as the reference. Status 0
 * stands for success, 1 for a file that failed and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "shell/ProgramRun.h"
#include "support/BmpBytes.h"
#include "support/JpegQuality.h"
#include "support/QtPrinters.h"
#include "support/SaveTargets.h"

namespace lumbra {
namespace {

class Convert : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Nine pixels of 3 bytes make rows of 27 bytes, which a BMP pads to 28, so a mistake in
        // the padding would show when the file is read back.
        QImage picture(9, 5, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 255));
        picture.setPixel(8, 4, qRgba(0, 0, 0, 0));  // transparent: the canvas background shows
        ASSERT_TRUE(picture.save(path("entrada.gif.png"), "PNG"));
        // This one has a bitmap's name but text inside, which makes it the input for error 481.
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
    // A file header of 14 bytes and an information header of 40 make 54; the check also keeps the
    // read of bytes[28] in range. The bit count stands 14 bytes into the second header, at 14 + 14
    // = 28.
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
    // Each channel varies in its own way and stays in range: at x = 6, y = 2 the pixel is (180,
    // 160, 75). Swapped channels or rows in the wrong order would therefore change the picture.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgb(30 * x, 80 * y, 255 - 30 * x));
    ASSERT_TRUE(picture.save(path("opaca.png"), "PNG"));
    const Finished run = lumbra({"--convert", path("opaca.png"), path("opaca.bmp")});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage back(path("opaca.bmp"), "BMP");
    ASSERT_EQ(back.size(), picture.size());
    // QImage's comparison also takes the format into account, so the picture read back is first
    // brought to RGB32.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(Convert, AFailureSaysInOneLineWhichFileWhatNumberAndWhy) {
    struct Case {
        QStringList arguments;
        QString file;
        const char* number;
    };
    // The last row repeats the first with the double dash and gives only the number, which is
    // enough because the line is compared by its beginning.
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
    // Three of the rows name a.bmp as output; a conversion that fails on its input must not leave
    // one behind.
    EXPECT_FALSE(QFile::exists(path("a.bmp")));
}

// The output's name decides its format, as in "Guardar como": the PNG holds the canvas exactly as the BMP
// does, the JPEG within its quality, any other name the BMP.
TEST_F(Convert, TheOutputsNameChoosesPngJpegOrTheBitmap) {
    ASSERT_EQ(lumbra({"--convert", path("entrada.gif.png"), path("llano.bmp")}).status, 0);
    // The reference for the conversions below: the same picture already laid on the canvas
    // background, so transparency plays no part in the comparisons.
    const QImage canvas(path("llano.bmp"), "BMP");
    ASSERT_EQ(canvas.size(), QSize(9, 5));
    // Only the last extension counts, and capitals do not matter: salida.JPG is a JPEG and
    // salida.png.dib a bitmap.
    const struct {
        const char* name;
        const char* start;
        const char* format;
    } cases[] = {
        {"salida.png", "\x89PNG", "PNG"},
        {"salida.JPG", "\xFF\xD8\xFF", "JPEG"},
        {"salida.jpeg", "\xFF\xD8\xFF", "JPEG"},
        {"salida.png.dib", "BM", "BMP"},
    };
    for (const auto& c : cases) {
        const Finished run = lumbra({"--convert", path("entrada.gif.png"), path(c.name)});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.errors.toStdString();
        const QByteArray bytes = bytesOfFile(QFile::encodeName(path(c.name)));
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.name;
        const QImage back = QImage::fromData(bytes, c.format).convertToFormat(QImage::Format_RGB32);
        if (QByteArray(c.format) == "JPEG")
            EXPECT_LE(worstMeanAbsoluteError(back, canvas), kMostMeanErrorAtQuality95) << c.name;
        else
            EXPECT_EQ(back, canvas.convertToFormat(QImage::Format_RGB32)) << c.name;
    }
}

// Into each kind of target, in each format, the same bytes that a new file of a plain name gets, or a
// failure of the system's: the exit status, one line, and the target still what it was.
class ConvertInto : public Convert, public testing::WithParamInterface<TargetInFormat> {};

TEST_P(ConvertInto, EachKindOfTargetTakesWhatANewFileWouldOrRefusesInOneLine) {
    const auto& [target, extension] = GetParam();
    const QString plainName = QStringLiteral("llano") + extension;
    // The plain conversion runs first and must succeed, because its file is what the target's
    // bytes are compared with at the end.
    const Finished plain = lumbra({"--convert", path("entrada.gif.png"), folder.filePath(plainName)});
    ASSERT_EQ(plain.status, 0) << plain.errors.toStdString();
    const PrivateFolder targets;
    ASSERT_TRUE(targets.isValid());
    const MadeTarget made = target.make(targets, extension);
    if (!made.skipped.isEmpty())
        GTEST_SKIP() << "this target cannot be made here (" << made.skipped.toStdString() << ")";
    // The target's name goes over as raw bytes, since a name that is not UTF-8 would not survive a
    // QString made with fromUtf8.
    const Finished run = lumbraWithBytes({"--convert", path("entrada.gif.png").toUtf8(), made.name});
    if (target.number == 0) {
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors, "");
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString(": error %1: ").arg(target.number)))
            << run.errors.toStdString();
    }
    // Not every target has a way to read back what it got, so received may be empty and is tested
    // before the call.
    if (made.received) {
        EXPECT_TRUE(made.received() == bytesOfFile(QFile::encodeName(folder.filePath(plainName))));
    }
    EXPECT_EQ(made.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Made, ConvertInto, targetsInEveryFormat(), nameOfTargetInFormat);

TEST_F(Convert, WritesToStandardOutputWhenItIsAPipe) {
    const Finished plain = lumbra({"--convert", path("entrada.gif.png"), path("llano.bmp")});
    // This name has no PNG or JPEG extension, so the bytes expected are the bitmap's. Full
    // equality also shows that nothing else is printed on standard output.
    const Finished piped = lumbra({"--convert", path("entrada.gif.png"), "/dev/stdout"});
    EXPECT_EQ(piped.status, 0) << piped.errors.toStdString();
    EXPECT_EQ(piped.errors, "");
    EXPECT_TRUE(piped.output == bytesOfFile(QFile::encodeName(path("llano.bmp"))))
        << piped.output.size() << " bytes on standard output";
}

TEST_F(Convert, ReadsANameWhoseBytesAreNotUtf8AndShowsThemAsReplacementsInItsLine) {
    const PrivateFolder names;
    ASSERT_TRUE(names.isValid());
    // E9 is é in Latin-1, but followed by a full stop it is an incomplete UTF-8 sequence; FF, in
    // the output's name, never occurs in UTF-8 at all. The names are joined as bytes, without a
    // QString in between.
    const QByteArray latin1 = names.path() + "/entrada \xE9.png";
    ASSERT_TRUE(writeBytes(latin1, bytesOfFile(QFile::encodeName(path("entrada.gif.png")))));
    const QByteArray output = names.path() + "/salida \xFF.bmp";
    const Finished run = lumbraWithBytes({"--convert", latin1, output});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(bytesOfFile(output).startsWith("BM"));

    // No file of this name was made, so the error is 53, and the single bad byte appears in the
    // line as one U+FFFD.
    const Finished refused = lumbraWithBytes({"--convert", names.path() + "/falta \xE9.bmp", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.errors.startsWith("lumbra: " + QString::fromUtf8(names.path()) +
                                          "/falta \uFFFD.bmp: error 53"))
        << refused.errors.toStdString();
}

// ASSERT_TRUE returns from the function it stands in, which is why this one returns void. A
// failure here is recorded, but the calling test runs on.
void writeFile(const QString& path, const ByteVector& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The whole line: the reason the system or the picture's reader gave follows the number's description in
// brackets, and a failure with no reason of its own ends at the description.
TEST_F(Convert, AFailureLineEndsWithTheReasonGivenForIt) {
    writeFile(path("corta.bmp"), {'B', 'M', 0x4E, 0, 0, 0});  // cut inside the file header
    // RLE data that end the picture at once: a picture of 70000 x 1, wider than Lumbra holds.
    writeFile(path("ancha.bmp"),
              BmpFile{.width = 70000, .bitsPerPixel = 8, .compression = 1, .pixels = {0, 1}}.bytes());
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
         "lumbra: " + path("texto.bmp") +
             ": error 481: Imagen no válida (no empieza como ningún formato de imagen conocido)\n"},
        {{"--convert", path("corta.bmp"), path("a.bmp")},
         "lumbra: " + path("corta.bmp") +
             ": error 481: Imagen no válida (BMP cortado antes de su cabecera)\n"},
        {{"--convert", path("ancha.bmp"), path("a.bmp")},
         "lumbra: " + path("ancha.bmp") + ": error 7: Memoria insuficiente\n"},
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
    // Help with anything after it counts as wrong, as do too few or too many files for --convert.
    // The usage goes to the error stream with status 2, the help that was asked for to the output
    // with status 0.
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
