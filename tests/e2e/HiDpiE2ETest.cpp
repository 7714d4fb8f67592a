#include <gtest/gtest.h>

#include <QImage>

#include "DesktopTest.h"
#include "MainWindowLayout.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

constexpr int kScale = 2;

// The art as it must show on a desktop scaled by two: each pixel a 2 x 2 block, transparent ones left out.
QImage doubledArt(const char* name) {
    const QImage art(QStringLiteral(LUMBRA_ARTWORK_DIR "/%1.xpm").arg(QLatin1String(name)));
    return art.convertToFormat(QImage::Format_ARGB32)
        .scaled(art.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Whether the screen shows the art's opaque pixels exactly, with its top left corner somewhere within
// `around` of `corner`.
bool showsArt(const Screenshot& shot, const QImage& art, QPoint corner, int around) {
    for (int dy = -around; dy <= around; ++dy)
        for (int dx = -around; dx <= around; ++dx) {
            bool same = true;
            for (int y = 0; same && y < art.height(); ++y)
                for (int x = 0; same && x < art.width(); ++x)
                    if (qAlpha(art.pixel(x, y)) == 255)
                        same =
                            shot.at(corner + QPoint(dx + x, dy + y)).value == (art.pixel(x, y) & 0xFFFFFFu);
            if (same) return true;
        }
    return false;
}

// The program on a desktop scaled by two, as on a 192-dpi screen.
class ScaledDesktop : public DesktopTest {
protected:
    ScaledDesktop() : DesktopTest({1024, 768}, ProgramStart{.scale = kScale}) {}

    void SetUp() override {
        geometry = waitForMainWindowAtHome();
        ASSERT_TRUE(geometry);
        const auto found = findLayout(screenshot(), geometry->client);
        ASSERT_TRUE(found) << "no canvas in the window";
        layout = *found;
    }

    std::optional<WindowGeometry> geometry;
    MainWindowLayout layout;
};

TEST_F(ScaledDesktop, TheWindowKeepsItsLayoutAtTwiceTheSize) {
    EXPECT_EQ(layout.scale, kScale) << "the canvas border is not two screen pixels thick";
    EXPECT_EQ(geometry->client.width(), MainWindowLayout::kClientArea.width() * kScale);
    EXPECT_EQ(layout.clientArea.x(), geometry->client.left());
    EXPECT_EQ(geometry->client.bottom() + 1 - layout.clientArea.y(),
              MainWindowLayout::kClientArea.height() * kScale);
    EXPECT_EQ(windows.fixedSize(session.mainWindow()), geometry->client.size());
}

TEST_F(ScaledDesktop, APressLandsOnThePixelUnderItAndEachPixelShowsAsACrispBlock) {
    input.click(layout.toolButton(6));  // the filled box
    // The lower right screen pixel of each block: halfway between two of the program's pixels.
    const QPoint half(kScale - 1, kScale - 1);
    const QRect box(QPoint(40, 30), QPoint(60, 50));
    input.moveTo(layout.canvas(box.topLeft()) + half);
    input.pressLeft();
    input.moveTo(layout.canvas(box.bottomRight()) + half);
    input.releaseLeft();
    ASSERT_TRUE(waitFor([&] { return screenshot().at(layout.canvas({50, 40})) == kBlack; }));

    const Screenshot shot = screenshot();
    for (int y = box.top() - 3; y <= box.bottom() + 3; ++y)
        for (int x = box.left() - 3; x <= box.right() + 3; ++x) {
            const Rgb expected = box.contains(x, y) ? kBlack : kWhite;
            for (const QPoint device : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                ASSERT_EQ(shot.at(layout.canvas({x, y}) + device), expected)
                    << "canvas pixel " << x << ", " << y << ", screen pixel " << device.x() << ", "
                    << device.y() << " of its block";
        }
}

TEST_F(ScaledDesktop, AtFourTimesAPressLandsOnThePixelUnderItAndEachPixelIsAnEightByEightBlock) {
    input.key(QStringLiteral("ctrl+plus"));
    input.key(QStringLiteral("ctrl+plus"));
    // At four times the canvas stands at four times its 8 pixels in the frame, its pixels 4 x 4 of the
    // program's and so 8 x 8 of the screen's.
    const auto zoomed = [&](QPoint pixel) { return layout.canvas((pixel * 4 + QPoint(24, 24))); };
    const QPoint lastOfBlock(4 * kScale - 1, 4 * kScale - 1);
    input.click(layout.toolButton(6));  // the filled box
    const QRect box(QPoint(5, 4), QPoint(8, 6));
    input.moveTo(zoomed(box.topLeft()) + lastOfBlock);
    input.pressLeft();
    input.moveTo(zoomed(box.bottomRight()) + lastOfBlock);
    input.releaseLeft();
    ASSERT_TRUE(waitFor([&] { return screenshot().at(zoomed({6, 5})) == kBlack; }));
    const Screenshot shot = screenshot();
    for (int y = box.top() - 1; y <= box.bottom() + 1; ++y)
        for (int x = box.left() - 1; x <= box.right() + 1; ++x)
            for (const QPoint device : {QPoint(0, 0), lastOfBlock, QPoint(0, 4 * kScale - 1)})
                ASSERT_EQ(shot.at(zoomed({x, y}) + device), box.contains(x, y) ? kBlack : kWhite)
                    << "canvas pixel " << x << ", " << y << ", screen pixel " << device.x() << ", "
                    << device.y() << " of its block";
}

TEST_F(ScaledDesktop, TheToolButtonsShowTheirArtAtTwiceTheSizeUnsmoothed) {
    const Screenshot shot = screenshot();
    for (int number = 1; number <= 8; ++number) {
        const QImage art = doubledArt(QStringLiteral("command%1").arg(number).toLatin1().constData());
        const QPoint corner = layout.toolButton(number) - QPoint(art.width() / 2, art.height() / 2);
        EXPECT_TRUE(showsArt(shot, art, corner, 3)) << "button " << number;
    }
}

TEST_F(ScaledDesktop, TheProgramIconOffersItsArtAtTwiceTheSize) {
    // xprop gives the icons as numbers: width, height, then the pixels as 0xAARRGGBB, icon after icon.
    const QString property = QString::fromLatin1(xtoolOutput(
        session.environment(), QStringLiteral("xprop"),
        {"-id", QString::number(session.mainWindow()), "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"}));
    QList<quint32> numbers;
    for (const QString& field : property.mid(property.indexOf('=') + 1).split(','))
        numbers << field.trimmed().toUInt(nullptr, 0);
    const QImage art = doubledArt("program32");
    bool found = false;
    for (qsizetype at = 0; at + 2 <= numbers.size() && !found;) {
        const int width = int(numbers[at]), height = int(numbers[at + 1]);
        if (width == art.width() && height == art.height() && at + 2 + width * height <= numbers.size()) {
            found = true;
            for (int i = 0; found && i < width * height; ++i)
                if (qAlpha(art.pixel(i % width, i / width)) == 255)
                    found = numbers[at + 2 + i] == art.pixel(i % width, i / width);
        }
        at += 2 + qsizetype(width) * height;
    }
    EXPECT_TRUE(found) << "no icon of " << art.width() << " x " << art.height() << " that is the art doubled";
}

}  // namespace
}  // namespace lumbra::e2e
