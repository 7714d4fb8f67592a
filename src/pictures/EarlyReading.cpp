#include "pictures/EarlyReading.h"

#include <algorithm>
#include <utility>

#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"

namespace lumbra {

// The file is opened on the thread as well: a file that takes long to open (on a server that does not
// answer) holds the reading, not the window.
EarlyReading::EarlyReading(const QString& path, QSize corner) : path_(path) {
    thread_ = std::thread([this, corner] { read(corner); });
}

EarlyReading::~EarlyReading() {
    if (thread_.joinable()) thread_.join();
}

void EarlyReading::read(QSize corner) {
    bool looked = false;
    // The copy reads no row below those decoded.
    const TopRows top{
        corner.height(), [&](const Surface& pixels, int decodedRows) {
            looked_.set_value(imageView(pixels).copy(0, 0, std::min(corner.width(), pixels.width()),
                                                     std::min(corner.height(), decodedRows)));
            looked = true;
        }};
    try {
        file_.emplace(path_);
        read_ = readWithOwnDecoders(*file_, top);
    } catch (...) {
        failure_ = std::current_exception();
    }
    if (!looked) looked_.set_value({});
}

QImage EarlyReading::firstLook() { return firstLook_.get(); }

Picture EarlyReading::take() {
    thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!read_) return readPicture(file_->readWhole());
    Picture picture = std::move(*read_);
    read_.reset();
    return picture;
}

}  // namespace lumbra
