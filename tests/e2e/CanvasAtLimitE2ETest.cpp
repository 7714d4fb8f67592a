#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"
#include "support/BmpBytes.h"
#include "support/ByteArrays.h"

namespace lumbra::e2e {
namespace {

// The largest canvas the size guard lets a picture make: 65535 x 4096 pixels, 1 GiB at four bytes each.
constexpr int kWidth = 65535;
constexpr int kHeight = 4096;
constexpr qint64 kPictureBytes = qint64{kWidth} * kHeight * 4;
// The program holds the picture, kept for Cls, and the canvas's own image; the address space it is given
// leaves room for everything else it needs, but not for another copy of either.
constexpr qint64 kAddressSpace = 2 * kPictureBytes + (qint64{1} << 30);

const QString kOpenCaption = QStringLiteral("Abrir Imagen");

// An RLE bitmap at the guard's limit whose data end at once: a picture left wholly transparent, which the
// canvas composes on its background.
QByteArray pictureAtTheLimit() {
    return byteArrayOf(BmpFile{
        .width = kWidth,
        .height = kHeight,
        .bitsPerPixel = 8,
        .compression = 1,
        .palette = {0xFFFFFF},
        .pixels = {0, 1}}.bytes());
}

// AddressSanitizer reserves terabytes of address space: no limit of 3 GiB can hold a program built with it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// The program runs under prlimit, with the address space above. Made before the desktop starts it.
class LimitedProgram {
protected:
    LimitedProgram() {
        if (!kAddressSpaceCanBeLimited) return;
        if (!programFolder.isValid()) throw std::runtime_error("no temporary folder");
        QFile wrapper(programFolder.filePath(QStringLiteral("lumbra-limited")));
        if (!wrapper.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the wrapper");
        wrapper.write(QStringLiteral("#!/bin/sh\nexec prlimit --as=%1 -- '%2' \"$@\"\n")
                          .arg(kAddressSpace)
                          .arg(QStringLiteral(LUMBRA_BINARY))
                          .toLocal8Bit());
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        wrapper.close();
        qputenv("LUMBRA_E2E_PROGRAM", QFile::encodeName(wrapper.fileName()));
    }
    ~LimitedProgram() { qunsetenv("LUMBRA_E2E_PROGRAM"); }

    QTemporaryDir programFolder;
};

class CanvasAtTheLimit : protected LimitedProgram, public WindowAtRestTest {
protected:
    void SetUp() override {
        if (!kAddressSpaceCanBeLimited)
            GTEST_SKIP() << "a sanitized program cannot run in 3 GiB of address space";
        WindowAtRestTest::SetUp();
        QFile picture(picturePath);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write(pictureAtTheLimit()) > 0);
    }

    // A picture pixel on the screen once the opened picture has put the bars' minimum at 1.
    QPoint onPicture(QPoint pixel) const { return layout.canvas(pixel - QPoint(8, 8)); }
    bool showsAt(QPoint pixel, Rgb colour) const {
        return waitFor([&] { return screenshot().at(onPicture(pixel)) == colour; },
                       kPatienceForTheLargestPicture);
    }
    void drag(QPoint from, QPoint to) const {
        input.moveTo(onPicture(from));
        input.pressLeft();
        input.moveTo(onPicture(to));
        input.releaseLeft();
    }

    QString picturePath = folder.filePath(QStringLiteral("limite.bmp"));
};

TEST_F(CanvasAtTheLimit, DrawsAndInvertsWithNoCopyBeyondThePictureKeptForCls) {
    input.key(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(windows.waitForCaption(kOpenCaption));
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() != session.mainWindow(); }));
    input.type(picturePath);
    input.key(QStringLiteral("Return"));
    // The caption names the picture once it has been read and put on the canvas.
    ASSERT_TRUE(waitFor([&] { return windows.caption(session.mainWindow()) == "Lumbra - limite.bmp"; },
                        kPatienceForTheLargestPicture));
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == session.mainWindow(); }))
        << "a message instead of the picture";

    input.click(layout.toolButton(6));  // the filled box
    drag({20, 20}, {60, 60});
    EXPECT_TRUE(showsAt({40, 40}, kBlack)) << "no box drawn";

    input.key(QStringLiteral("ctrl+i"));
    EXPECT_TRUE(showsAt({100, 100}, kBlack)) << "the canvas was not inverted";
    EXPECT_TRUE(showsAt({40, 40}, kWhite)) << "the box was not inverted";

    // Inverting goes on with the next drawing.
    drag({120, 20}, {160, 60});
    EXPECT_TRUE(showsAt({140, 40}, kWhite)) << "no inverting box drawn";
    EXPECT_TRUE(session.program().running());
    EXPECT_EQ(windows.activeWindow(), session.mainWindow()) << "a message over the canvas";
}

}  // namespace
}  // namespace lumbra::e2e
