#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DesktopTest.h"
#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"

namespace lumbra::e2e {
namespace {

constexpr QRgb kRed = qRgb(220, 30, 30);
constexpr QRgb kBlue = qRgb(30, 30, 220);

// Where a canvas pixel shows at a zoom, with the canvas at the level times its place in the frame: the
// canvas starts 8 pixels inside the frame, and at the frame's corner once a picture has been loaded.
QPoint shownAt(const MainWindowLayout& layout, QPointF pixel, double zoom, QPoint canvasPlace) {
    const QPoint drawingAreaAtStart = layout.canvas({0, 0});
    const QPoint frameInside = drawingAreaAtStart - QPoint(8 + 1, 8 + 1) * layout.scale;
    return frameInside + (canvasPlace * zoom + QPoint(1, 1) + (pixel * zoom).toPoint()) * layout.scale;
}

// A photo far larger than the frame: red on its left half, blue on its right.
struct LargePhoto {
    LargePhoto() {
        QImage image(2000, 1500, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x < 1000 ? kRed : kBlue);
        saved = image.save(path, "BMP");
    }
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("grande.bmp"));
    bool saved = false;
};

class ZoomOnALargePhoto : public LargePhoto, public DesktopTest {
protected:
    ZoomOnALargePhoto() : DesktopTest({1024, 768}, ProgramStart{{"--", path}}) {}
    MainWindowLayout layout() const {
        const auto geometry = windows.geometry(session.mainWindow());
        return layoutBelowMenuBar(geometry ? geometry->client : QRect(), session.scale());
    }
};

TEST_F(ZoomOnALargePhoto, CtrlJShowsItWholeAndCtrl0ReturnsToOneToOne) {
    ASSERT_TRUE(saved);
    ASSERT_TRUE(waitFor([&] { return mainCaptionIs("Lumbra - grande.bmp"); }));
    // The keys go to the window only once it stands where it will stay and has the keyboard.
    ASSERT_TRUE(waitForMainWindowAtHome());
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == session.mainWindow(); }));
    const MainWindowLayout at = layout();
    // At 1:1 from the frame's corner, the frame shows only the photo's red left part.
    const QPoint farRight = shownAt(at, {300, 50}, 1, {0, 0});
    ASSERT_TRUE(waitFor([&] { return isNear(screenshot().at(farRight), kRed, 12); }));
    input.key(QStringLiteral("ctrl+j"));
    // Fitted into the frame's 357 x 365 pixels inside the canvas's border: 357/2000 of its size, 357 x 267.
    const double fit = 357.0 / 2000;
    const QPoint blueHalf = shownAt(at, {1800, 100}, fit, {0, 0});
    const QPoint redHalf = shownAt(at, {200, 1400}, fit, {0, 0});
    EXPECT_TRUE(waitFor([&] {
        const Screenshot shot = screenshot();
        return isNear(shot.at(blueHalf), kBlue, 12) && isNear(shot.at(redHalf), kRed, 12);
    })) << "the whole photo in the frame";
    const Screenshot fitted = screenshot();
    const Rgb belowThePhoto = fitted.at(shownAt(at, {1000, 1500}, fit, {0, 0}) + QPoint(0, 6));
    EXPECT_FALSE(isNear(belowThePhoto, kRed, 40) || isNear(belowThePhoto, kBlue, 40));
    input.key(QStringLiteral("ctrl+0"));
    EXPECT_TRUE(waitFor([&] { return isNear(screenshot().at(farRight), kRed, 12); })) << "back at 1:1";
    EXPECT_TRUE(mainCaptionIs("Lumbra - grande.bmp")) << "the zoom renames nothing";
}

class ZoomedCanvas : public WindowAtRestTest {};

TEST_F(ZoomedCanvas, ADragAtFourTimesDrawsAQuarterOfItsScreenLength) {
    input.key(QStringLiteral("ctrl+plus"));
    input.key(QStringLiteral("ctrl+plus"));
    // The canvas stands at four times its place of 8 pixels; its blocks are 4 screen pixels.
    const QPoint place{8, 8};
    const QPoint from = shownAt(layout, {10, 10}, 4, place);
    const QPoint to = shownAt(layout, {30, 10}, 4, place);
    input.click(layout.toolButton(1));
    input.moveTo(from);
    input.pressLeft();
    input.moveTo(to);
    ASSERT_TRUE(waitFor([&] {
        return screenshot().at(shownAt(layout, {29, 10}, 4, place)) == kBlack;
    })) << "the stroke shows at four times";
    input.releaseLeft();
    input.key(QStringLiteral("ctrl+0"));
    const auto drawn = [&](const Screenshot& shot, int x) {
        return shot.at(layout.canvas({x, 10})) == kBlack;
    };
    ASSERT_TRUE(waitFor([&] { return drawn(screenshot(), 10); })) << "back at 1:1";
    const Screenshot shot = screenshot();
    for (int x = 10; x < 30; ++x) EXPECT_TRUE(drawn(shot, x)) << x;
    for (int x = 30; x < 90; ++x) EXPECT_FALSE(drawn(shot, x)) << x << ": past a quarter of the drag";
}

}  // namespace
}  // namespace lumbra::e2e
