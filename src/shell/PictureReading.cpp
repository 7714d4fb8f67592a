#include "shell/PictureReading.h"

#include <QFile>
#include <QImageReader>
#include <QMetaObject>

#include "pictures/PictureFile.h"
#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"

namespace lumbra {
namespace {

// The corner of a JPEG photo, which Qt's reader decodes without the rows below it; nothing for other
// files, whose corner would cost as much as the whole. Decoded by the same reader as the whole picture,
// its pixels are the picture's. A photo that its camera turned shows another corner once turned.
QImage corner(const QString& path, QSize size) {
    QFile file;
    try {
        file.open(openPictureFile(path).release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    } catch (const RuntimeError&) {
        return {};  // the whole reading says why
    }
    QImageReader reader(&file);
    if (reader.format() != "jpeg" || reader.transformation() != QImageIOHandler::TransformationNone)
        return {};
    const QSize whole = reader.size();
    reader.setClipRect(QRect(QPoint(0, 0), size.boundedTo(whole)));
    return reader.read();
}

}  // namespace

PictureReading::PictureReading(const QString& path, QSize corner) : path_(path) {
    busy_.emplace(Qt::BusyCursor);
    std::promise<Picture> promise;
    picture_ = promise.get_future();
    reader_ = std::thread([this, path, promise = std::move(promise)]() mutable {
        try {
            promise.set_value(loadPicture(path));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        arrive(done_);
    });
    looker_ = std::thread([this, path, corner] {
        firstLook_ = lumbra::corner(path, corner);
        arrive(looked_);
    });
}

PictureReading::~PictureReading() {
    reader_.join();
    looker_.join();
}

void PictureReading::arrive(Handover& handover) {
    const std::lock_guard lock(mutex_);
    handover.arrived = true;
    if (handover.callback)
        QMetaObject::invokeMethod(receiver_.get(), handover.callback, Qt::QueuedConnection);
}

bool PictureReading::await(Handover& handover, std::function<void()> callback) {
    const std::lock_guard lock(mutex_);
    handover.callback = std::move(callback);
    if (handover.arrived) QMetaObject::invokeMethod(receiver_.get(), handover.callback, Qt::QueuedConnection);
    return handover.arrived;
}

void PictureReading::whenFirstLook(std::function<void(const QImage&)> show) {
    await(looked_, [this, show = std::move(show)] {
        if (!taken_ && !firstLook_.isNull()) show(firstLook_);
    });
}

void PictureReading::whenDone(std::function<void()> ready) {
    // A reading that has ended keeps nobody waiting: its busy cursor goes before a window takes it on, and
    // the cursor's images need not be loaded at all.
    if (await(done_, std::move(ready))) busy_.reset();
}

Picture PictureReading::take() {
    taken_ = true;
    busy_.reset();
    return picture_.get();
}

}  // namespace lumbra
