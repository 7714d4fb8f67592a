#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace lumbra {

// A picture with a different colour in every pixel near its corner, so that a crop, a shift or a scale
// shows; `seed` makes pictures of one size differ.
inline QImage patterned(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x + seed) % 256, y % 256, (3 * x + y) % 256));
    return image;
}

// The picture as a file of that format would hold it.
inline QByteArray fileOf(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

}  // namespace lumbra
