/*
 * Feeds argument lists to readCommandLine and checks the task, input, output and size that come
 * back. Two tests walk tables in which accepted lists stand beside the refused ones nearest to
 * them, so the limits of the grammar can be read from the rows. The last searches the help text
 * for the names of picture formats.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/QtPrinters.h"

namespace lumbra {
namespace {

using Task = CommandLine::Task;

TEST(CommandLine, AFileIsOpenedAndANameLikeAnOptionOnlyAfterTheDoubleDash) {
    struct Case {
        QStringList arguments;
        Task task;
        QString input;
    };
    // The marker counts only ahead of the file names: "--" alone still means the window, "--" then
    // "--help" opens a file called --help, and "a.jpg" then "--" is refused.
    const Case cases[] = {
        {{}, Task::Window, {}},
        {{"--"}, Task::Window, {}},
        {{"foto.jpg"}, Task::Open, "foto.jpg"},
        {{"/home/ana/Mis fotos/año nuevo.jpg"}, Task::Open, "/home/ana/Mis fotos/año nuevo.jpg"},
        {{"--", "-foto.jpg"}, Task::Open, "-foto.jpg"},
        {{"--", "--convert"}, Task::Open, "--convert"},
        {{"--", "--help"}, Task::Open, "--help"},
        {{"-foto.jpg"}, Task::Wrong, {}},
        {{"-"}, Task::Wrong, {}},
        {{"a.jpg", "b.jpg"}, Task::Wrong, {}},
        {{"--", "a.jpg", "b.jpg"}, Task::Wrong, {}},
        {{"a.jpg", "--"}, Task::Wrong, {}},
        {{"--help"}, Task::Help, {}},
        {{"--convert", "--", "-a.bmp", "b.bmp"}, Task::Convert, "-a.bmp"},
    };
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.task, c.task) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.input, c.input) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, AThumbnailTakesTwoFilesAndAWholePositiveSide) {
    struct Case {
        QStringList arguments;
        Task task;
        int size;
    };
    // A side of 1 or 65535 passes, 0 and 65536 do not, and a number with a unit (12px) is refused
    // whole rather than read as 12. A refused line leaves size at 0.
    const Case cases[] = {
        {{"--thumbnail", "a.wmf", "b.png", "256"}, Task::Thumbnail, 256},
        {{"--thumbnail", "--", "-a.wmf", "b.png", "1"}, Task::Thumbnail, 1},
        {{"--thumbnail", "a.wmf", "b.png", "65535"}, Task::Thumbnail, 65535},
        {{"--thumbnail", "a.wmf", "b.png", "65536"}, Task::Wrong, 0},
        {{"--thumbnail", "a.wmf", "b.png", "0"}, Task::Wrong, 0},
        {{"--thumbnail", "a.wmf", "b.png", "-5"}, Task::Wrong, 0},
        {{"--thumbnail", "a.wmf", "b.png", "12px"}, Task::Wrong, 0},
        {{"--thumbnail", "a.wmf", "b.png"}, Task::Wrong, 0},
        {{"--thumbnail", "a.wmf", "b.png", "64", "x"}, Task::Wrong, 0},
    };
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.task, c.task) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.size, c.size) << c.arguments.join(' ').toStdString();
        if (c.task == Task::Thumbnail) {
            EXPECT_EQ(line.output, "b.png");
        }
    }
}

// Every kind of picture that Abrir reads, as the README lists them.
TEST(CommandLine, TheHelpNamesEveryKindOfPictureThatIsRead) {
    const QString help = helpText();
    // The \b on both sides asks for a whole word in capitals, so ICO is not found inside a longer
    // word such as ICONO.
    for (const char* kind : {"BMP", "DIB", "RLE", "ICO", "CUR", "WMF", "JPEG", "GIF", "PNG"})
        EXPECT_TRUE(help.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(kind)))))
            << kind;
}

}  // namespace
}  // namespace lumbra
