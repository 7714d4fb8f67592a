#pragma once

#include <unistd.h>

#include <utility>

namespace lumbra {

// An open file of the system's, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (isOpen()) ::close(descriptor_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Closes it now, for the answer: some file systems report a failed write only when the file closes.
    // 0 or -1 with errno, as close(2).
    int close() { return ::close(std::exchange(descriptor_, -1)); }
    // Hands the file over to whoever closes it next.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_ = -1;
};

}  // namespace lumbra
