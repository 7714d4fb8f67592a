#pragma once

#include <QImage>
#include <QProcessEnvironment>
#include <QRgb>

namespace lumbra::e2e {

// A screen colour as 0xRRGGBB.
struct Rgb {
    QRgb value = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0x000000};
inline constexpr Rgb kWhite{0xFFFFFF};

// The whole screen as the X server holds it, read back with ImageMagick's import.
class Screenshot {
public:
    static Screenshot take(const QProcessEnvironment& environment);

    // The colour at a screen point without alpha, or an impossible value off the screen.
    Rgb at(QPoint screen) const;
    const QImage& image() const { return image_; }

private:
    explicit Screenshot(QImage image) : image_(std::move(image)) {}

    QImage image_;
};

}  // namespace lumbra::e2e
