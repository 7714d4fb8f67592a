#include "shell/EarlyReading.h"

#include <algorithm>
#include <utility>

#include "canvas/ImageBridge.h"
#include "pictures/PictureLoader.h"

namespace lumbra {

// The file is opened here, on the thread that makes this: the thread that reads it converts no text
// while the application, on its way up, sets the program's locale.
EarlyReading::EarlyReading(const QString& path, QSize corner) : path_(path) {
    try {
        file_.emplace(path);
    } catch (...) {
        failure_ = std::current_exception();
        looked_.set_value({});
        return;
    }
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
        read_ = readWithOwnDecoders(*file_, top);
    } catch (...) {
        failure_ = std::current_exception();
    }
    if (!looked) looked_.set_value({});
}

QImage EarlyReading::firstLook() { return firstLook_.get(); }

Picture EarlyReading::take() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!read_) return readPicture(file_->readWhole());
    Picture picture = std::move(*read_);
    read_.reset();
    return picture;
}

}  // namespace lumbra
