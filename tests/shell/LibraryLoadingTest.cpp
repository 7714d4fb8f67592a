#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shell/ProgramRun.h"

namespace lumbra {
namespace {

// A folder of downloaded files may hold anything, files named like the system's libraries included: the
// program started there must take its libraries from the system. Each planted file starts like a library
// and then ends, so that a loader that opened one would stop with an error and the program would not run.
TEST(LibraryLoading, TheProgramTakesNoLibraryFromTheFolderItIsStartedIn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"libc.so.6", "libstdc++.so.6", "libQt6Core.so.6", "libQt6Gui.so.6",
                             "libQt6Widgets.so.6", "libpng16.so.16", "libjpeg.so.62"}) {
        QFile planted(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write(
            "\x7f"
            "ELF",
            4);
    }
    const Finished run =
        runWithoutDisplay(LUMBRA_BINARY, {"--help"}, folder.path().toLocal8Bit().constData());
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.output.isEmpty());
}

}  // namespace
}  // namespace lumbra
