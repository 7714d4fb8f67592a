#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <exception>
#include <future>
#include <optional>
#include <thread>

#include "pictures/PictureFile.h"
#include "raster/Picture.h"

namespace lumbra {

// The picture file named on the command line, read from the program's first moment: made before the
// application, it opens the file and starts the decoders of our own (a JPEG photo in stripes, an
// uncompressed BMP), which need nothing of Qt's but its core, on a thread at once. The photo then decodes
// while Qt starts and the window is built, instead of after. What our decoders leave is read whole when
// taken.
class EarlyReading {
public:
    // A photo's top left corner of up to `corner` pixels, what the canvas shows first, is kept for a first
    // look as soon as its rows are decoded.
    EarlyReading(const QString& path, QSize corner);
    // Waits for the thread to end: it reads into what this holds.
    ~EarlyReading();
    EarlyReading(const EarlyReading&) = delete;
    EarlyReading& operator=(const EarlyReading&) = delete;

    const QString& path() const { return path_; }
    // The photo's corner once decoded; a null image once the reading has ended without one (only a photo
    // decoded in stripes and not turned by its camera has one). Waits for either; only once.
    QImage firstLook();
    // The picture, or the failure that refused it thrown again, as loadPicture reads and refuses it;
    // waits for the thread. Only once, and only once the application exists: the rest of the files are
    // read by readers that need it.
    Picture take();

private:
    void read(QSize corner);

    QString path_;
    std::optional<PictureFile> file_;
    std::optional<Picture> read_;
    std::exception_ptr failure_;
    std::promise<QImage> looked_;
    std::future<QImage> firstLook_ = looked_.get_future();
    std::thread thread_;
};

}  // namespace lumbra
