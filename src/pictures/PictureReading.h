#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "pictures/EarlyReading.h"
#include "raster/Picture.h"
#include "runtime/BusyCursor.h"

namespace lumbra {

// A picture file read on a thread of its own, so that the window can be built and painted while a large
// picture decodes. The reading is the loader's, as "Abrir" reads, begun by an early reading; the busy
// cursor shows until the picture is taken, or until `whenDone` finds the reading ended. A photo's top left
// corner, which is what the canvas shows first, is shown for a first look as soon as the early reading has
// decoded its rows, while the rest decodes. Made and used on the GUI thread.
class PictureReading {
public:
    // Goes on with the early reading and its first look.
    explicit PictureReading(std::unique_ptr<EarlyReading> early);
    // Waits for the threads to end: they must not outlive what they report to.
    ~PictureReading();
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

    const QString& path() const { return early_->path(); }
    // Runs `show` on the GUI thread with the photo's corner once it is decoded, unless the picture has
    // been taken by then. Only a photo decoded in stripes and not turned by its camera's orientation has
    // one (a progressive JPEG has none: its corner would cost as much as the whole).
    void whenFirstLook(std::function<void(const QImage&)> show);
    // Runs `ready` on the GUI thread once the reading has ended, however it ended; at once if it has, and
    // then the busy cursor goes now.
    void whenDone(std::function<void()> ready);
    // The picture, or the failure that refused it thrown again, the same a load in place would throw;
    // only once, in or after `ready`.
    Picture take();

private:
    // A result that a thread hands to the GUI thread: the callback runs there once both are there.
    struct Handover {
        bool arrived = false;
        std::function<void()> callback;
    };
    void arrive(Handover& handover);
    // Whether the result had arrived already.
    bool await(Handover& handover, std::function<void()> callback);

    std::unique_ptr<EarlyReading> early_;
    std::optional<BusyCursor> busy_;
    // Receives the handovers on the GUI thread; going first, it takes any not yet delivered with it.
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
    std::future<Picture> picture_;
    QImage firstLook_;
    bool taken_ = false;
    std::mutex mutex_;
    Handover done_;
    Handover looked_;
    std::thread reader_;
    std::thread looker_;
};

}  // namespace lumbra
