/*
 * Turns window layout positions into screen points and recovers that layout from a screenshot,
 * looking for the canvas's top border first, then its left one, and working back to the client
 * area's corner.
 */
#include "MainWindowLayout.h"

namespace lumbra::e2e {
namespace {

// A border line of the canvas: a black pixel with the white drawing area running on past it.
bool borderBeforeWhite(const Screenshot& shot, QPoint at, QPoint step) {
    if (shot.at(at) != kBlack) return false;
    // In a border two pixels thick only the inner line passes, as the outer one has black next to
    // it.
    for (int i = 1; i <= 20; ++i)
        if (shot.at(at + i * step) != kWhite) return false;
    return true;
}

}  // namespace

QPoint MainWindowLayout::toolButton(int number) const {
    // Buttons count from 1, row by row in two columns: number 6 is column 1, row 2, centred at
    // 56,88 before scaling.
    const int column = (number - 1) % 2;
    const int row = (number - 1) / 2;
    return inClientArea({8 + 32 * column + 16, 8 + 32 * row + 16});
}

std::optional<MainWindowLayout> findLayout(const Screenshot& shot, const QRect& windowClient) {
    const int column = windowClient.left() + MainWindowLayout::kCanvasInClientArea.x() +
                       MainWindowLayout::kCanvasDrawingArea.width() / 2;
    for (int top = windowClient.top(); top <= windowClient.bottom(); ++top) {
        if (!borderBeforeWhite(shot, {column, top}, {0, 1})) continue;
        // Top is the border's innermost line, so the black pixels counted upward from it give the
        // scale.
        int scale = 1;
        while (shot.at({column, top - scale}) == kBlack) ++scale;
        for (int left = windowClient.left(); left < column; ++left) {
            if (!borderBeforeWhite(shot, {left, top + 10 * scale}, {1, 0})) continue;
            return MainWindowLayout{QPoint(left + 1, top + 1) - MainWindowLayout::kCanvasInClientArea * scale,
                                    scale};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace lumbra::e2e
