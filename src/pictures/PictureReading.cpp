/*
 * Two threads wait on the early reading, one for the picture and one for its first look, and each
 * reports through arrive. That pairs with await under one mutex: whichever side comes second
 * queues the callback to the receiver's thread, so a result is neither missed nor announced twice
 * for one callback.
 */
#include "pictures/PictureReading.h"

#include <QMetaObject>

namespace lumbra {

PictureReading::PictureReading(std::unique_ptr<EarlyReading> early) : early_(std::move(early)) {
    busy_.emplace(Qt::BusyCursor);
    std::promise<Picture> promise;
    picture_ = promise.get_future();
    reader_ = std::thread([this, promise = std::move(promise)]() mutable {
        try {
            promise.set_value(early_->take());
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        // The promise is settled first, so a take() called from the callback does not block.
        arrive(done_);
    });
    looker_ = std::thread([this] {
        // Written before arrive locks the mutex, so the callback queued afterwards can read it
        // without locking.
        firstLook_ = early_->firstLook();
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
        // Checked on delivery, since take() may run while the callback is still queued.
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
