#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "canvas/Picture.h"
#include "runtime/BusyCursor.h"

namespace lumbra {

// A picture file read on a thread of its own, so that the window can be built and painted while a large
// picture decodes. The reading is the loader's, as "Abrir" reads; the busy cursor shows until the
// picture is taken, or until `whenDone` finds the reading ended. A photo's top left corner, which is what the
// canvas shows first, decodes apart on a second thread in a small part of the time, for a first look while
// the rest decodes. Made and used on the GUI thread.
class PictureReading {
public:
    // Starts reading at once, and the first look of up to `corner` pixels where the file has one.
    PictureReading(const QString& path, QSize corner);
    // Waits for the threads to end: they must not outlive what they report to.
    ~PictureReading();
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

    const QString& path() const { return path_; }
    // Runs `show` on the GUI thread with the photo's corner once it is decoded, unless the picture has
    // been taken by then. A file that is no photo, or one turned by its camera's orientation, has none.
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

    QString path_;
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
