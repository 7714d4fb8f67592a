#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "MainWindowLayout.h"
#include "PrivateCups.h"
#include "WindowAtRestTest.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

const QString kPrinterErrorCaption = QStringLiteral("Error de impresión");
constexpr int kFilledBox = 6;
// The window prints at its size on the screen: a pixel is 15 twips, a 96th of an inch.
constexpr int kPixelsPerInch = 96;
constexpr double kPixelsPerPoint = kPixelsPerInch / 72.0;

// The private print server starts before the desktop, so that the program the desktop starts finds it
// through CUPS_SERVER.
class WithPrintServer {
protected:
    WithPrintServer() { qputenv("CUPS_SERVER", cups.server().toLocal8Bit()); }
    ~WithPrintServer() { qunsetenv("CUPS_SERVER"); }

    PrivateCups cups;
};

// Printing the real window on a private CUPS server, its output read back with poppler's tools.
class Printing : protected WithPrintServer, public WindowAtRestTest {
protected:
    QByteArray popplerOutput(const QString& tool, QStringList arguments) const {
        arguments << cups.printedFile();
        return xtoolOutput(session.environment(), tool, arguments);
    }
    QImage renderedPage() const {
        const QString base = folder.filePath(QStringLiteral("page"));
        xtoolOutput(session.environment(), QStringLiteral("pdftocairo"),
                    {"-png", "-singlefile", "-r", QString::number(kPixelsPerInch), cups.printedFile(), base});
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }
    QImage embeddedImage() const {
        const QString base = folder.filePath(QStringLiteral("embedded"));
        xtoolOutput(session.environment(), QStringLiteral("pdfimages"), {"-png", cups.printedFile(), base});
        return QImage(base + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    }

    // The printer's message, once; Enter closes it and the main window is back at work.
    void expectPrinterMessage(const char* why) const {
        input.key(QStringLiteral("ctrl+p"));
        const auto message = windows.waitForCaption(kPrinterErrorCaption);
        ASSERT_TRUE(message) << "no printer message when " << why;
        ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == message; }));
        input.key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return !windows.existsWithCaption(kPrinterErrorCaption); })) << why;
        ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == session.mainWindow(); })) << why;
    }

    QImage clientAreaOnScreen() const {
        return screenshot().image().copy(QRect(layout.clientArea, MainWindowLayout::kClientArea));
    }
};

// The smallest rectangle that holds every pixel of the page that is not paper white.
QRect printedArea(const QImage& page) {
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) area |= QRect(x, y, 1, 1);
    return area;
}

TEST_F(Printing, TheClientAreaPrintsAtItsScreenSizeAtTheTopLeftOfThePrintableArea) {
    input.click(layout.toolButton(kFilledBox));
    input.moveTo(layout.canvas({40, 30}));
    input.pressLeft();
    input.moveTo(layout.canvas({200, 160}));
    input.releaseLeft();
    ASSERT_TRUE(waitFor([&] { return screenshot().at(layout.canvas({120, 90})) == kBlack; }));
    const QImage shown = clientAreaOnScreen();

    input.key(QStringLiteral("ctrl+p"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(cups.printedFile()); })) << "nothing reached the printer";
    // Asked for after the print, the About box shows only if no message box stands in its way.
    ASSERT_TRUE(openAboutBox()) << "a message after the print";
    EXPECT_FALSE(windows.existsWithCaption(kPrinterErrorCaption));

    const QString info = QString::fromUtf8(popplerOutput(QStringLiteral("pdfinfo"), {}));
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       %1 x %2 pts")
                                  .arg(PrivateCups::kPageWidth)
                                  .arg(PrivateCups::kPageHeight)))
        << info.toStdString();
    // One image of the client area, pixel for pixel as the screen shows it, at 96 pixels an inch.
    const QList<QByteArray> images =
        popplerOutput(QStringLiteral("pdfimages"), {"-list"}).trimmed().split('\n');
    ASSERT_EQ(images.size(), 3) << "one image after the two heading lines";
    const QList<QByteArray> fields = images[2].simplified().split(' ');
    ASSERT_GE(fields.size(), 14);
    EXPECT_EQ(fields[3].toInt(), MainWindowLayout::kClientArea.width());
    EXPECT_EQ(fields[4].toInt(), MainWindowLayout::kClientArea.height());
    EXPECT_EQ(fields[5], "rgb") << "printed in colour";
    EXPECT_EQ(fields[8], "image") << "kept without loss, not as a JPEG";
    EXPECT_EQ(fields[12].toInt(), kPixelsPerInch);
    EXPECT_EQ(fields[13].toInt(), kPixelsPerInch);
    EXPECT_EQ(differingPixels(embeddedImage(), shown), 0);

    // The page as a printer draws it: the window at the printable area's corner and nothing else.
    const QImage page = renderedPage();
    const QRect expected(qRound(PrivateCups::kPrintableLeft * kPixelsPerPoint),
                         qRound(PrivateCups::kPrintableTop * kPixelsPerPoint), shown.width(), shown.height());
    EXPECT_EQ(printedArea(page), expected);
    EXPECT_EQ(differingPixels(page.copy(expected), shown), 0);
}

TEST_F(Printing, APrinterThatFailsBringsItsMessageAndTheProgramGoesOn) {
    const struct {
        const char* why;
        std::function<void(PrivateCups&)> failure;
    } cases[] = {
        {"the queue refuses the job", [](PrivateCups& server) { server.refuseJobs(); }},
        {"CUPS is not running", [](PrivateCups& server) { server.stop(); }},
    };
    for (const auto& c : cases) {
        c.failure(cups);
        expectPrinterMessage(c.why);
    }
    EXPECT_FALSE(QFile::exists(cups.printedFile()));
    EXPECT_TRUE(openAboutBox()) << "the program does not go on after the message";
}

}  // namespace
}  // namespace lumbra::e2e
