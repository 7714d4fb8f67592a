#pragma once

namespace lumbra {

// Windows are laid out in twips at a fixed 15 twips per screen pixel, whatever the screen's density.
inline constexpr int kTwipsPerPixel = 15;

constexpr double twipsToPixels(double twips) { return twips / kTwipsPerPixel; }
constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace lumbra
