#include "shell/EarlyReading.h"

#include <utility>

#include "pictures/PictureLoader.h"

namespace lumbra {

// The file is opened here, on the thread that makes this: the thread that reads it converts no text
// while the application, on its way up, sets the program's locale.
EarlyReading::EarlyReading(const QString& path) : path_(path) {
    try {
        file_.emplace(path);
    } catch (...) {
        failure_ = std::current_exception();
        return;
    }
    thread_ = std::thread([this] {
        try {
            read_ = readWithOwnDecoders(*file_);
        } catch (...) {
            failure_ = std::current_exception();
        }
    });
}

EarlyReading::~EarlyReading() {
    if (thread_.joinable()) thread_.join();
}

Picture EarlyReading::take() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!read_) return readPicture(file_->readWhole());
    Picture picture = std::move(*read_);
    read_.reset();
    return picture;
}

}  // namespace lumbra
