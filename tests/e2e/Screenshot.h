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

// Within `tolerance` levels of the colour in each channel: a JPEG keeps flat areas only that close.
inline bool isNear(Rgb seen, QRgb colour, int tolerance) {
    const auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(qRed(seen.value), qRed(colour)) && close(qGreen(seen.value), qGreen(colour)) &&
           close(qBlue(seen.value), qBlue(colour));
}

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
