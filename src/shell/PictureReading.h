#pragma once

#include <QObject>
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
// picture is taken. Made and used on the GUI thread.
class PictureReading {
public:
    // Starts reading at once.
    explicit PictureReading(const QString& path);
    // Waits for the reading to end: the thread must not outlive what it reports to.
    ~PictureReading();
    PictureReading(const PictureReading&) = delete;
    PictureReading& operator=(const PictureReading&) = delete;

    const QString& path() const { return path_; }
    // Runs `ready` on the GUI thread once the reading has ended, however it ended; at once if it has.
    void whenDone(std::function<void()> ready);
    // The picture, or the failure that refused it thrown again, the same a load in place would throw;
    // only once, in or after `ready`.
    Picture take();

private:
    void report();

    QString path_;
    std::optional<BusyCursor> busy_;
    // Receives the report on the GUI thread; going first, it takes any report not yet delivered with it.
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
    std::future<Picture> picture_;
    std::mutex mutex_;
    bool done_ = false;
    std::function<void()> ready_;
    std::thread thread_;
};

}  // namespace lumbra
