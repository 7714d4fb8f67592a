#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "canvas/PixelArtIcon.h"
#include "formats/ImageBridge.h"
#include "shell/Artwork.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

// Where each pixel of `art` covers scale x scale pixels of `shown`, with the same colour: no smoothing.
std::string firstBlur(const QImage& shown, const QImage& art, int scale) {
    if (shown.size() != art.size() * scale)
        return "the art is not shown at " + std::to_string(scale) + " times its size";
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != art.pixel(x / scale, y / scale))
                return "device pixel " + std::to_string(x) + ", " + std::to_string(y) +
                       " is not its art pixel";
    return {};
}

TEST(PixelArt, ButtonsAndTheProgramShowTheirArtInWholeBlocksAtEveryScale) {
    struct Case {
        QPixmap art;
        QIcon icon;
        std::vector<int> scales;
    };
    std::vector<Case> cases;
    for (int number = 1; number <= kButtonArtCount; ++number)
        cases.push_back({buttonArt(number), pixelArtIcon({buttonArt(number)}), {1, 2, 3}});
    cases.push_back({programArt32(), programIcon(), {1, 2, 3}});
    // Scaled, the small size takes the large art, which has more to show.
    cases.push_back({programArt16(), programIcon(), {1}});
    for (const Case& c : cases)
        for (const int scale : c.scales) {
            const QPixmap shown = c.icon.pixmap(c.art.size(), qreal(scale));
            EXPECT_EQ(shown.devicePixelRatio(), scale);
            EXPECT_EQ(firstBlur(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                                c.art.toImage().convertToFormat(QImage::Format_ARGB32), scale),
                      "")
                << c.art.width() << " pixel art at scale " << scale;
        }
    // A window manager picks the window's icon from the sizes offered.
    const QList<QSize> offered = programIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 64)})
        EXPECT_TRUE(offered.contains(size)) << size.width();
}

using ScaledCanvas = MainWindowFixture;

TEST_F(ScaledCanvas, EachPixelAndTheBorderShowAsWholeBlocks) {
    click(form->Command[6]);  // the filled box
    drag({{3, 2}, {9, 7}});
    PictureBox& canvas = *form->Picture2;
    constexpr int kScale = 2;
    QImage shown(canvas.size() * kScale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(kScale);
    shown.fill(Qt::red);
    canvas.render(&shown);
    shown.setDevicePixelRatio(1);
    // The widget's own pixels: the border around the image.
    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.fill(canvas.palette().color(QPalette::WindowText));
    QPainter(&expected).drawImage(PictureBox::kBorder, PictureBox::kBorder, imageView(canvas.surface()));
    EXPECT_EQ(firstBlur(shown, expected, kScale), "");
}

// A scaled desktop reports positions between whole pixels: the pixel under the pointer is the one whose
// square holds the position.
TEST_F(ScaledCanvas, APositionBetweenPixelsLandsOnThePixelUnderIt) {
    QSignalSpy presses(form->Picture2, &PictureBox::mouseDown);
    for (const QPointF at : {QPointF(10.5, 20.5), QPointF(10.99, 20.01), QPointF(10, 20)}) {
        const QPointF inWidget = at + QPointF(PictureBox::kBorder, PictureBox::kBorder);
        QMouseEvent press(QEvent::MouseButtonPress, inWidget, form->Picture2->mapToGlobal(inWidget),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Picture2, &press);
        ASSERT_FALSE(presses.isEmpty());
        const QList<QVariant> call = presses.takeLast();
        EXPECT_EQ(call[2].toFloat(), 10.0f) << at.x();
        EXPECT_EQ(call[3].toFloat(), 20.0f) << at.y();
    }
}

}  // namespace
}  // namespace lumbra
