// Any bytes as a picture file opened by the user: through loadPicture, so through our BMP reader, our
// metafile player and Qt's readers behind the size guard alike. A refusal is 481 with the codec's reason or
// 7; a picture that loads fits the guard, and a recording plays onto the canvas.

#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <cstdint>

#include "ClaimedSize.h"
#include "FuzzChecks.h"
#include "GuiForFuzzing.h"
#include "formats/SizeGuard.h"
#include "pictures/PictureLoader.h"
#include "raster/Picture.h"
#include "runtime/RuntimeError.h"

namespace {

using lumbra::fuzz::playRecording;
using lumbra::fuzz::require;

// The input goes into a file in memory, which loadPicture opens by its name like any other file.
struct MemoryFile {
    int descriptor = memfd_create("picture", MFD_CLOEXEC);
    QString path = QStringLiteral("/proc/self/fd/%1").arg(descriptor);

    void hold(const std::uint8_t* data, std::size_t size) const {
        require(ftruncate(descriptor, 0) == 0);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = pwrite(descriptor, data + done, size - done, off_t(done));
            require(written > 0);
            done += std::size_t(written);
        }
    }
};

// Lives until the process ends, as the application does.
const MemoryFile* file = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumbra::fuzz::startGuiForFuzzing(argc, argv);
    file = new MemoryFile;
    require(file->descriptor >= 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (lumbra::fuzz::claimedPixels({data, size}) > lumbra::fuzz::kLargestFuzzedPicture) return 0;
    file->hold(data, size);
    try {
        const lumbra::Picture picture = lumbra::loadPicture(file->path);
        require(lumbra::fitsSizeGuard(picture.width(), picture.height()));
        playRecording(picture);
    } catch (const lumbra::RuntimeError& refused) {
        require(refused.number == lumbra::kInvalidPicture || refused.number == lumbra::kOutOfMemory);
        require(refused.number != lumbra::kInvalidPicture || !refused.reason.empty());
    }
    return 0;
}
