/*
 * Offers an image and writes its files on pool threads, with one File per type shared by the offer
 * and its worker. ready() and retrieveData() both go through start(), so whichever comes first
 * launches the worker. ready() then reports the state at once, while retrieveData() blocks until
 * the file is done.
 */
#include "runtime/ImageFileOffer.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <condition_variable>
#include <mutex>

namespace lumbra {

// A file as its writer and the offer share it: the writer may finish after the offer has gone.
struct ImageFileOffer::File {
    ImageFileType type;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    QByteArray bytes;
};

ImageFileOffer::ImageFileOffer(QImage image, const std::vector<ImageFileType>& types,
                               std::function<void()> whenWritten)
    : image_(std::move(image)), whenWritten_(std::move(whenWritten)) {
    setImageData(image_);
    for (const ImageFileType& type : types) {
        files_.push_back(std::make_shared<File>());
        files_.back()->type = type;
        if (type.writeAtOnce) start(files_.back());
    }
}

ImageFileOffer::~ImageFileOffer() {
    // Only a flag is set: a worker that gives up still marks its file done and notifies, and its
    // own reference keeps the File alive.
    for (const auto& file : files_) file->cancelled = true;
}

std::shared_ptr<ImageFileOffer::File> ImageFileOffer::fileOf(const QString& mimeType) const {
    for (const auto& file : files_)
        if (file->type.mimeType.compare(mimeType, Qt::CaseInsensitive) == 0) return file;
    return nullptr;
}

void ImageFileOffer::start(const std::shared_ptr<File>& shared) const {
    {
        // Testing and setting the flag under one lock lets a single caller launch the worker,
        // however many ask.
        const std::lock_guard lock(shared->mutex);
        if (shared->started) return;
        shared->started = true;
    }
    // The worker keeps the file and the image (shared, not copied) for as long as it runs.
    QThreadPool::globalInstance()->start([shared, image = image_, whenWritten = whenWritten_] {
        // Written outside the lock, so that ready() can look at done without waiting for the whole
        // write.
        QByteArray bytes = shared->type.write(image, shared->cancelled);
        {
            const std::lock_guard lock(shared->mutex);
            shared->bytes = std::move(bytes);
            shared->done = true;
        }
        shared->finished.notify_all();
        // Queued after done is set, so a callback that calls ready() for this type gets true.
        if (QCoreApplication* application = QCoreApplication::instance(); application && whenWritten)
            QMetaObject::invokeMethod(application, whenWritten, Qt::QueuedConnection);
    });
}

bool ImageFileOffer::ready(const QString& mimeType) const {
    const std::shared_ptr<File> file = fileOf(mimeType);
    if (file == nullptr) return true;
    start(file);
    const std::lock_guard lock(file->mutex);
    return file->done;
}

QVariant ImageFileOffer::retrieveData(const QString& mimeType, QMetaType type) const {
    const std::shared_ptr<File> file = fileOf(mimeType);
    if (file == nullptr) return QMimeData::retrieveData(mimeType, type);
    start(file);
    std::unique_lock lock(file->mutex);
    // The predicate covers a worker that finished before the wait began, as well as spurious
    // wakeups. A writer that gave up leaves the bytes empty.
    file->finished.wait(lock, [&file] { return file->done; });
    return file->bytes;
}

}  // namespace lumbra
