#include "shell/Convert.h"

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>

#include "canvas/ImageBridge.h"
#include "canvas/PictureBox.h"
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
QImage thumbnailOf(const Surface& image, int side) {
    const int longer = std::max({image.width(), image.height(), 1});
    const auto scaled = [&](int length) {
        return std::max(1, int((qint64(length) * side + longer / 2) / longer));
    };
    const QSize size(scaled(image.width()), scaled(image.height()));
    return imageView(image).scaled(size, Qt::IgnoreAspectRatio,
                                   side < longer ? Qt::SmoothTransformation : Qt::FastTransformation);
}

void writePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    errno = 0;
    if (!writer.write(image)) throw fileFailure(errno != 0 ? errno : EIO);
}

}  // namespace

int convertPicture(const QString& input, const QString& output, QTextStream& errors) {
    // The canvas as the window has it, never shown: the same picture rules, the same background.
    PictureBox canvas;
    if (!succeeds([&] { canvas.setPicture(loadPicture(input)); }, input, errors)) return 1;
    if (!succeeds([&] { savePicture(output, canvas.image()); }, output, errors)) return 1;
    return 0;
}

int writeThumbnail(const QString& input, const QString& output, int side, QTextStream& errors) {
    PictureBox canvas;
    if (!succeeds([&] { canvas.setPicture(loadPicture(input)); }, input, errors)) return 1;
    if (!succeeds([&] { writePng(thumbnailOf(canvas.image(), side), output); }, output, errors)) return 1;
    return 0;
}

}  // namespace lumbra
