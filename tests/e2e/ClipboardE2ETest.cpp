#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "ChildProcess.h"
#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

constexpr int kFilledBox = 6;
// The canvas pixels, from the top left, that the frame shows whatever the canvas's size.
constexpr int kInView = 340;

// Every pixel different near the corner, and neither black nor white, so that a shift, a crop or a
// border shows.
QImage patterned(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 250 + 3, y % 250 + 3, 128));
    return image;
}

// Pixels at random: their PNG takes deflate long and hardly shrinks, so that another program's paste of
// it lasts, and a pixel out of place shows.
QImage noisy(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(20);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

// The clipboard between the real program and another program, xclip, on the CLIPBOARD selection.
class Clipboard : public WindowAtRestTest {
protected:
    QByteArray clipboardAs(const QString& target) const {
        return runXTool(session.environment(), QStringLiteral("xclip"),
                        {"-selection", "clipboard", "-t", target, "-o"})
            .output;
    }
    bool clipboardOffers(const QString& target) const {
        return clipboardAs(QStringLiteral("TARGETS")).split('\n').contains(target.toUtf8());
    }
    // What the program offers once the copy has made it the clipboard's owner: xclip offers no BMP.
    QImage copiedPicture(const QString& target) const {
        if (!waitFor([&] { return clipboardOffers(QStringLiteral("image/bmp")); })) return {};
        return QImage::fromData(clipboardAs(target)).convertToFormat(QImage::Format_RGB32);
    }

    // Another program offers the file on the clipboard until something else takes the clipboard.
    void offer(const QByteArray& content, const QString& target) {
        const QString file = folder.filePath(QStringLiteral("offer%1").arg(offers.size()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(content) == content.size());
        out.close();
        offers.push_back(std::make_unique<ChildProcess>());
        offers.back()->start(QStringLiteral("xclip"),
                             {"-quiet", "-selection", "clipboard", "-t", target, "-i", file},
                             session.environment(), folder.filePath(QStringLiteral("xclip.log")));
        ASSERT_TRUE(waitFor([&] { return clipboardOffers(target); }))
            << "xclip does not offer " << target.toStdString();
    }

    // Whether the frame shows the picture's corners and middle, those of its part in view.
    bool shows(const QImage& picture) const {
        const Screenshot shot = screenshot();
        const int right = std::min(picture.width(), kInView) - 1;
        const int bottom = std::min(picture.height(), kInView) - 1;
        for (const QPoint p :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right / 2, bottom / 2)})
            if (shot.at(layout.canvas(p)).value != (picture.pixel(p) & 0xFFFFFFu)) return false;
        return true;
    }
    // A picture that another program offers as PNG, pasted, once the canvas shows it.
    void pasteFromAnotherProgram(const QImage& picture) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        offer(png, QStringLiteral("image/png"));
        input.key(QStringLiteral("ctrl+v"));
        ASSERT_TRUE(waitFor([&] { return shows(picture); })) << "the pasted picture does not show";
    }

    void drawFilledBox(QPoint from, QPoint to) const {
        input.click(layout.toolButton(kFilledBox));
        input.moveTo(layout.canvas(from));
        input.pressLeft();
        input.moveTo(layout.canvas(to));
        input.releaseLeft();
    }
    bool isBlack(QPoint canvas) const { return screenshot().at(layout.canvas(canvas)) == kBlack; }

    std::vector<std::unique_ptr<ChildProcess>> offers;
};

TEST_F(Clipboard, CopyOffersTheWholeCanvasNotTheFramedPartAsPngAndBmp) {
    // A picture larger than the frame: most of it is out of sight.
    const QImage picture = patterned(600, 500);
    pasteFromAnotherProgram(picture);
    drawFilledBox({40, 30}, {200, 160});
    ASSERT_TRUE(waitFor([&] { return isBlack({120, 90}); }));
    // What the frame shows, from the screen; the rest is the picture, which nothing was drawn on.
    const Screenshot shot = screenshot();
    QImage expected = picture;
    for (int y = 0; y < kInView; ++y)
        for (int x = 0; x < kInView; ++x) expected.setPixel(x, y, shot.at(layout.canvas({x, y})).value);

    input.key(QStringLiteral("ctrl+c"));
    const QImage png = copiedPicture(QStringLiteral("image/png"));
    EXPECT_TRUE(clipboardOffers(QStringLiteral("image/png")) && clipboardOffers(QStringLiteral("image/bmp")));
    ASSERT_EQ(png.size(), picture.size());
    EXPECT_EQ(differingPixels(png, expected), 0) << "pixels of the copy that the canvas does not hold";
    EXPECT_EQ(differingPixels(copiedPicture(QStringLiteral("image/bmp")), expected), 0);
}

TEST_F(Clipboard, ABigCanvasGoesToAnotherProgramAsPngWhileTheWindowGoesOnAnswering) {
    const QImage picture = noisy(4000, 3000);
    pasteFromAnotherProgram(picture);
    input.key(QStringLiteral("ctrl+c"));
    // Once the program owns the clipboard: the program that offered the picture offered no BMP.
    ASSERT_TRUE(waitFor([&] { return clipboardOffers(QStringLiteral("image/bmp")); }));
    const QString pasted = folder.filePath(QStringLiteral("pasted.png"));
    ChildProcess reader;
    reader.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"},
                 session.environment(), pasted);
    // "Nuevo" while the PNG is on its way: the window answers it, and the copy stays what it was.
    input.key(QStringLiteral("ctrl+n"));
    ASSERT_TRUE(waitFor([&] { return mainCaptionIs(QStringLiteral("Lumbra - Dibujo")); }))
        << "the window does not answer";
    EXPECT_TRUE(reader.running()) << "the paste was over before the window answered";
    ASSERT_TRUE(reader.waitForExit(kPatience));
    EXPECT_EQ(differingPixels(QImage(pasted, "PNG").convertToFormat(QImage::Format_RGB32), picture), 0);
}

TEST_F(Clipboard, PasteShowsAnotherProgramsPictureAtItsSizeAndTextLeavesTheCanvasAsItWas) {
    const QImage picture = patterned(200, 150);
    pasteFromAnotherProgram(picture);
    // The canvas takes the picture's size: its border runs just right of it and just below it.
    const Screenshot shot = screenshot();
    EXPECT_EQ(shot.at(layout.canvas({200, 75})), kBlack);
    EXPECT_EQ(shot.at(layout.canvas({100, 150})), kBlack);
    EXPECT_NE(shot.at(layout.canvas({203, 75})), kWhite) << "the canvas reaches past the picture";

    offer("solo texto, ninguna imagen", QStringLiteral("UTF8_STRING"));
    input.key(QStringLiteral("ctrl+v"));
    // The copy comes after the paste: what it gives is the canvas as the paste left it.
    input.key(QStringLiteral("ctrl+c"));
    EXPECT_EQ(differingPixels(copiedPicture(QStringLiteral("image/png")), picture), 0);
    EXPECT_TRUE(shows(picture));
}

TEST_F(Clipboard, ADrawingCopiedAndPastedBackIsThePictureThatBorrarKeeps) {
    drawFilledBox({40, 30}, {120, 90});
    ASSERT_TRUE(waitFor([&] { return isBlack({80, 60}); }));
    input.key(QStringLiteral("ctrl+c"));
    ASSERT_FALSE(copiedPicture(QStringLiteral("image/png")).isNull());
    input.key(QStringLiteral("ctrl+v"));
    input.key(QStringLiteral("Delete"));
    // Drawn after the erase, so that it shows only once the erase is done; the next erase takes it.
    drawFilledBox({200, 200}, {260, 260});
    ASSERT_TRUE(waitFor([&] { return isBlack({230, 230}); }));
    input.key(QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([&] { return screenshot().at(layout.canvas({230, 230})) == kWhite; }));
    EXPECT_TRUE(isBlack({80, 60})) << "the pasted drawing went with the erase";
}

}  // namespace
}  // namespace lumbra::e2e
