#include "shell/PictureReading.h"

#include <QMetaObject>

#include "pictures/PictureLoader.h"

namespace lumbra {

PictureReading::PictureReading(const QString& path) : path_(path) {
    busy_.emplace(Qt::BusyCursor);
    std::promise<Picture> promise;
    picture_ = promise.get_future();
    thread_ = std::thread([this, path, promise = std::move(promise)]() mutable {
        try {
            promise.set_value(loadPicture(path));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        report();
    });
}

PictureReading::~PictureReading() { thread_.join(); }

void PictureReading::report() {
    const std::lock_guard lock(mutex_);
    done_ = true;
    if (ready_) QMetaObject::invokeMethod(receiver_.get(), ready_, Qt::QueuedConnection);
}

void PictureReading::whenDone(std::function<void()> ready) {
    const std::lock_guard lock(mutex_);
    ready_ = std::move(ready);
    if (done_) QMetaObject::invokeMethod(receiver_.get(), ready_, Qt::QueuedConnection);
}

Picture PictureReading::take() {
    busy_.reset();
    return picture_.get();
}

}  // namespace lumbra
