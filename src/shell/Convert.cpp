#include "shell/Convert.h"

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>

#include "canvas/PictureBox.h"
#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSaver.h"
#include "runtime/ErrorModes.h"
#include "runtime/IoFailure.h"
#include "runtime/SystemPath.h"

namespace lumbra {
namespace {

// Runs one step; on failure writes the line for `file` and says so.
template <class Step>
bool succeeds(Step&& step, const QString& file, QTextStream& errors) {
    RuntimeError failure{0};
    if (runCatching(std::forward<Step>(step), failure)) return true;
    errors << "lumbra: " << displayedPath(file) << ": error " << failure.number << ": "
           << QString::fromStdString(errorDescription(failure.number));
    if (!failure.reason.empty()) errors << " (" << QString::fromStdString(failure.reason) << ")";
    errors << Qt::endl;
    return false;
}

// The picture as the canvas composes it, scaled to its thumbnail: averaged down, so that a big photo keeps
// its look; blown up in blocks, so that an icon's pixels stay crisp.
QImage thumbnailOf(const Surface& surface, int side) {
    const int longer = std::max({surface.width(), surface.height(), 1});
    const auto scaled = [&](int length) {
        return std::max(1, int((qint64(length) * side + longer / 2) / longer));
    };
    const QSize size(scaled(surface.width()), scaled(surface.height()));
    return imageView(surface).scaled(size, Qt::IgnoreAspectRatio,
                                     side < longer ? Qt::SmoothTransformation : Qt::FastTransformation);
}

// Runs `use` with the surface the canvas would hold of the picture. An opaque picture is its own, as the
// canvas shares it: no canvas is made, and none of what a widget brings (the palette, the fonts). Others
// are composed on the canvas's background, by a canvas.
template <class Use>
void withCanvasSurface(const Picture& picture, Use&& use) {
    if (picture.isOpaque()) {
        use(picture.pixels());
        return;
    }
    PictureBox canvas;
    canvas.setPicture(picture);
    use(canvas.surface());
}

void writePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    errno = 0;
    if (!writer.write(image)) throw fileFailure(errno != 0 ? errno : EIO);
}

}  // namespace

int convertPicture(const QString& input, const QString& output, QTextStream& errors) {
    // The canvas as the window has it, never shown: the same picture rules, the same background.
    Picture picture;
    if (!succeeds([&] { picture = loadPicture(input); }, input, errors)) return 1;
    bool saved = false;
    withCanvasSurface(picture, [&](const Surface& surface) {
        saved = succeeds([&] { saveSurface(output, surface); }, output, errors);
    });
    return saved ? 0 : 1;
}

int writeThumbnail(const QString& input, const QString& output, int side, QTextStream& errors) {
    Picture picture;
    if (!succeeds([&] { picture = loadPicture(input); }, input, errors)) return 1;
    bool written = false;
    withCanvasSurface(picture, [&](const Surface& surface) {
        written = succeeds([&] { writePng(thumbnailOf(surface, side), output); }, output, errors);
    });
    return written ? 0 : 1;
}

}  // namespace lumbra
