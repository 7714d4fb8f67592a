/*
 * Runs the installed program the way a file manager does and examines the thumbnail it writes. The
 * command line comes from the thumbnailer entry itself, so the entry and the program are tested
 * together. Each test puts an input in its own temporary folder, has runThumbnailer start the
 * program, then checks pixels of the PNG or, for a bad input, the exit status and error text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "shell/DesktopFileKeys.h"
#include "shell/ProgramRun.h"
#include "support/MetafileWriter.h"
#include "support/QtPrinters.h"

namespace lumbra {
namespace {

// The thumbnailer entry's keys, as a file manager reads them.
QString entryValue(const char* key) {
    return desktopFileValue(QStringLiteral(LUMBRA_THUMBNAILER_ENTRY), key);
}

// The folder the program is installed in, as PATH shows it to a file manager.
QString programFolder() { return QFileInfo(QStringLiteral(LUMBRA_BINARY)).absolutePath(); }

// A file manager's call: the entry's Exec with the input's path, the output's path and the size put in.
Finished runThumbnailer(const QString& input, const QString& output, int size) {
    // Exec is split before the paths are put in, so a path with spaces stays one argument. Only a
    // word that is exactly a code is replaced.
    QStringList words = entryValue("Exec").split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    for (QString& word : words) {
        if (word == "%i")
            word = input;
        else if (word == "%o")
            word = output;
        else if (word == "%s")
            word = QString::number(size);
    }
    // The name is looked up in the program's folder alone, so another copy on the PATH cannot be
    // run by mistake. If Exec is empty or nothing is found, the default Finished is returned,
    // whose status of -1 fails the callers' checks.
    const QString program = QStandardPaths::findExecutable(words.takeFirst(), {programFolder()});
    if (program.isEmpty()) return {};
    return runWithoutDisplay(program, words);
}

// Drops the alpha byte, so that colours compare as plain 0xRRGGBB.
std::uint32_t rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

class Thumbnailer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // The output name has no extension, so the program cannot take the format from it; the leading
    // bytes are checked to be a PNG's. If no file was written the result is a null image, which
    // then fails the caller's size check.
    QImage thumbnailOf(const QString& input, int size) {
        const Finished run = runThumbnailer(input, path("miniatura"), size);
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        QFile file(path("miniatura"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\x89PNG")) << "a PNG whatever the output's name";
        return QImage::fromData(bytes, "PNG");
    }

    QTemporaryDir folder;
};

TEST_F(Thumbnailer, TheEntryIsFoundByAFileManagerAndListsTheMetafileTypesFirst) {
    EXPECT_FALSE(QStandardPaths::findExecutable(entryValue("TryExec"), {programFolder()}).isEmpty());
    // Lists in desktop files usually end with a semicolon, and skipping empty parts keeps that
    // from adding an empty type.
    const QStringList types = entryValue("MimeType").split(';', Qt::SkipEmptyParts);
    ASSERT_GE(types.size(), 3);
    EXPECT_EQ(types.first(), "image/wmf");
    for (const char* type : {"image/x-wmf", "image/bmp", "image/vnd.microsoft.icon", "image/png"})
        EXPECT_TRUE(types.contains(type)) << type;
}

TEST_F(Thumbnailer, ABitmapIsAveragedDownToItsLongerSide) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(path("foto.bmp"), "BMP"));
    // The longer side goes from 40 to 10, a quarter, so 20 becomes 5. The colours meet at 20 / 4 =
    // column 5, and columns 1 and 8 lie well away from that seam.
    const QImage thumbnail = thumbnailOf(path("foto.bmp"), 10);
    ASSERT_EQ(thumbnail.size(), QSize(10, 5));
    EXPECT_EQ(rgbAt(thumbnail, 1, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(thumbnail, 8, 2), 0x0000FFu);
}

TEST_F(Thumbnailer, AnIconIsBlownUpInCrispBlocksOnWhite) {
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(qRgba(0, 0, 0, 0));
    icon.setPixel(0, 0, qRgba(0, 128, 0, 255));
    ASSERT_TRUE(icon.save(path("icono.ico"), "ICO"));
    // From 4 to 8 each icon pixel becomes a 2 x 2 block. The green pixel (0, 0) fills columns and
    // rows 0 and 1, unblended, and (2, 2) shows the transparent pixel (1, 1).
    const QImage thumbnail = thumbnailOf(path("icono.ico"), 8);
    ASSERT_EQ(thumbnail.size(), QSize(8, 8));
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        EXPECT_EQ(rgbAt(thumbnail, at.x(), at.y()), 0x008000u) << at.x() << "," << at.y();
    EXPECT_EQ(rgbAt(thumbnail, 2, 2), 0xFFFFFFu) << "transparent shows the canvas's white";
}

TEST_F(Thumbnailer, AMetafileIsDrawnByOurPlayer) {
    constexpr std::uint16_t kCreateBrushIndirect = 0x02FC, kSelectObject = 0x012D, kRectangle = 0x041B;
    const QByteArray metafile = MetafileWriter::placeable(40, 20)
                                    .record(kCreateBrushIndirect, {0, 0x00FF, 0, 0})  // solid red
                                    .record(kSelectObject, {0})
                                    .record(kRectangle, {15, 35, 5, 5})  // bottom, right, top, left
                                    .bytes();
    QFile file(path("dibujo.wmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(metafile);
    file.close();
    // The 40 x 20 drawing is halved, so the rectangle from (5, 5) to (35, 15) covers about 2.5 to
    // 17.5 across and 2.5 to 7.5 down. Point (10, 5) is inside it and (0, 0) is outside.
    const QImage thumbnail = thumbnailOf(path("dibujo.wmf"), 20);
    ASSERT_EQ(thumbnail.size(), QSize(20, 10));
    EXPECT_EQ(rgbAt(thumbnail, 10, 5), 0xFF0000u);
    EXPECT_EQ(rgbAt(thumbnail, 0, 0), 0xFFFFFFu);
}

TEST_F(Thumbnailer, AFileThatIsNoPictureFailsInOneLine) {
    QFile text(path("texto.wmf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("nada\n");
    text.close();
    // The name says metafile but the content is plain text, so the failure must come from reading
    // the file. The error starts with the program's name and the input path, and no output file
    // may be left behind.
    const Finished run = runThumbnailer(path("texto.wmf"), path("miniatura"), 64);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.startsWith("lumbra: " + path("texto.wmf") + ": error 481"))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("miniatura")));
}

}  // namespace
}  // namespace lumbra
