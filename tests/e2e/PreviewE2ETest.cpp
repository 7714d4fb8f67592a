#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "MainWindowLayout.h"
#include "WindowAtRestTest.h"

namespace lumbra::e2e {
namespace {

// The outline of the box with these corners, one pixel wide: what the box tool leaves on a white canvas.
bool onOutline(QPoint p, QRect box) {
    return box.contains(p) &&
           (p.x() == box.left() || p.x() == box.right() || p.y() == box.top() || p.y() == box.bottom());
}

class Preview : public WindowAtRestTest {
protected:
    Rgb at(const Screenshot& shot, QPoint canvas) const { return shot.at(layout.canvas(canvas)); }
    // Whether the screen shows the outline of `box` and none of `gone`, judged along both edges' lines.
    bool showsOnly(const Screenshot& shot, QRect box, QRect gone) const {
        for (const QRect& rect : {box, gone})
            for (int x = rect.left(); x <= rect.right(); x += 7)
                for (int y : {rect.top(), rect.bottom(), (rect.top() + rect.bottom()) / 2})
                    for (const QPoint p : {QPoint(x, y), QPoint(rect.left(), y), QPoint(rect.right(), y)})
                        if ((at(shot, p) == kBlack) != onOutline(p, box)) return false;
        return true;
    }
    bool waitForOnly(QRect box, QRect gone) const {
        return waitFor([&] { return showsOnly(screenshot(), box, gone); });
    }
};

TEST_F(Preview, TheBoxFollowsTheDragAndOnlyTheReleasedOneEntersThePicture) {
    input.click(layout.toolButton(5));  // the box outline
    const QRect first(QPoint(40, 40), QPoint(200, 150));
    const QRect second(QPoint(40, 40), QPoint(120, 100));
    input.moveTo(layout.canvas(first.topLeft()));
    input.pressLeft();
    input.moveTo(layout.canvas(first.bottomRight()));
    EXPECT_TRUE(waitForOnly(first, second)) << "no preview of the box while dragging";
    input.moveTo(layout.canvas(second.bottomRight()));
    EXPECT_TRUE(waitForOnly(second, first)) << "the first preview stayed";
    input.releaseLeft();
    EXPECT_TRUE(waitForOnly(second, first)) << "the released box is not what the preview showed";

    // Saved, the canvas holds the released box alone: the previews never entered it.
    input.key(QStringLiteral("ctrl+g"));
    const auto dialog = windows.waitForCaption(QStringLiteral("Guardar Como..."));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == dialog; }));
    const QString saved = folder.filePath(QStringLiteral("caja.bmp"));
    input.type(saved);
    input.key(QStringLiteral("Return"));
    ASSERT_TRUE(
        waitFor([&] { return QFile::exists(saved) && !windows.existsWithCaption("Guardar Como..."); }));
    const QImage image = QImage(saved).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), MainWindowLayout::kCanvasDrawingArea);
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            wrong += (image.pixel(x, y) & 0xFFFFFFu) != (onOutline({x, y}, second) ? kBlack : kWhite).value;
    EXPECT_EQ(wrong, 0) << "pixels of the saved picture that are not the released box";
}

}  // namespace
}  // namespace lumbra::e2e
