#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "Screenshot.h"

namespace lumbra::e2e {

// Where the main window's parts lie on the screen, in the window's own pixel layout: the client area
// below the menu bar, the tool buttons, the canvas inside its frame and the horizontal bar. On a scaled
// desktop each of the window's pixels covers scale x scale pixels of the screen, from the point given.
struct MainWindowLayout {
    static constexpr QSize kClientArea{473, 400};
    static constexpr QPoint kCanvasInClientArea{98, 18};
    static constexpr QSize kCanvasDrawingArea{343, 351};
    // The frame's inside, right of and below which nothing of the canvas can show.
    static constexpr int kFrameInsideRight = 447;
    static constexpr int kFrameInsideBottom = 375;
    static constexpr QRect kHorizontalBar{88, 376, 377, 17};
    static constexpr QRect kVerticalBar{448, 8, 17, 369};

    QPoint clientArea;
    int scale = 1;

    // A canvas pixel on the screen, with the canvas where it stands at the start.
    QPoint canvas(QPoint pixel) const { return inClientArea(kCanvasInClientArea + pixel); }
    QRect canvasDrawingArea() const { return {canvas({0, 0}), kCanvasDrawingArea * scale}; }
    QPoint toolButton(int number) const;
    QPoint inClientArea(QPoint at) const { return clientArea + at * scale; }
};

// Finds the canvas by its black border around white in a screenshot of the window at rest, and from it
// the client area and, by how thick the border is, the scale. Nothing when no such canvas shows inside
// the window's client rectangle.
// The layout whatever the canvas shows: the client area fills the bottom of the window's client
// rectangle, below the menu bar.
inline MainWindowLayout layoutBelowMenuBar(const QRect& windowClient, int scale) {
    return {QPoint(windowClient.left(),
                   windowClient.bottom() + 1 - MainWindowLayout::kClientArea.height() * scale),
            scale};
}

std::optional<MainWindowLayout> findLayout(const Screenshot& shot, const QRect& windowClient);

}  // namespace lumbra::e2e
