/*
 * Captures the root window as a PNG through a pipe, then answers colour queries from memory.
 */
#include "Screenshot.h"

#include <stdexcept>

#include "XTool.h"

namespace lumbra::e2e {

Screenshot Screenshot::take(const QProcessEnvironment& environment) {
    const QByteArray png = xtoolOutput(environment, QStringLiteral("import"), {"-window", "root", "png:-"});
    QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    // A failed decode stays null through the conversion, so one check covers both.
    if (image.isNull()) throw std::runtime_error("import gave no picture of the screen");
    return Screenshot(std::move(image));
}

Rgb Screenshot::at(QPoint screen) const {
    // Pixels below lose their high byte, so this equals no real colour, not even black.
    if (!image_.rect().contains(screen)) return {0xFF000000u};
    return {image_.pixel(screen) & 0xFFFFFFu};
}

}  // namespace lumbra::e2e
