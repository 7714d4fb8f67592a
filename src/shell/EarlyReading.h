#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <thread>

#include "canvas/Picture.h"
#include "pictures/PictureFile.h"

namespace lumbra {

// The picture file named on the command line, read from the program's first moment: made before the
// application, it opens the file at once and starts the decoders of our own (a JPEG photo in stripes, an
// uncompressed BMP), which need nothing of Qt's but its core, on a thread. The photo then decodes while
// Qt starts and the window is built, instead of after. What our decoders leave is read whole when taken.
class EarlyReading {
public:
    explicit EarlyReading(const QString& path);
    // Waits for the thread to end: it reads into what this holds.
    ~EarlyReading();
    EarlyReading(const EarlyReading&) = delete;
    EarlyReading& operator=(const EarlyReading&) = delete;

    const QString& path() const { return path_; }
    // The picture, or the failure that refused it thrown again, as loadPicture reads and refuses it;
    // waits for the thread. Only once, and only once the application exists: the rest of the files are
    // read by readers that need it.
    Picture take();

private:
    QString path_;
    std::optional<PictureFile> file_;
    std::optional<Picture> read_;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace lumbra
