#pragma once

#include <QPoint>
#include <QSize>
#include <cmath>

namespace lumbra::e2e {

inline constexpr int kTwipsPerPixel = 15;

// Where the main window's outer top-left corner belongs: a 29th of the free width in from the left and of
// the free height down from the top, reckoned in twips and rounded to pixels.
inline QPoint expectedHome(QSize screen, QSize outer) {
    const auto place = [](int screenPixels, int outerPixels) {
        const double twips = double(kTwipsPerPixel * (screenPixels - outerPixels)) / 29.0;
        return int(std::nearbyint(twips / kTwipsPerPixel));
    };
    return {place(screen.width(), outer.width()), place(screen.height(), outer.height())};
}

// Where the About box's outer corner belongs: half the free space in whole twips, the odd twip dropped.
inline QPoint expectedCentre(QSize screen, QSize outer) {
    const auto place = [](int screenPixels, int outerPixels) {
        const int halfTwips = kTwipsPerPixel * (screenPixels - outerPixels) / 2;
        return int(std::nearbyint(double(halfTwips) / kTwipsPerPixel));
    };
    return {place(screen.width(), outer.width()), place(screen.height(), outer.height())};
}

}  // namespace lumbra::e2e
