// Any bytes as a Windows metafile, read and played onto a canvas as a composed picture would be. A
// refusal is 481 or 7; the picture that is read has a size within the guard, and playing it cannot fail.

#include <cstdint>

#include "FuzzChecks.h"
#include "GuiForFuzzing.h"
#include "formats/SizeGuard.h"
#include "formats/metafile/MetafilePicture.h"
#include "runtime/RuntimeError.h"

using lumbra::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumbra::fuzz::startGuiForFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    lumbra::Picture picture;
    try {
        picture = lumbra::metafile::metafilePicture(bytes);
    } catch (const lumbra::RuntimeError& refused) {
        require(refused.number == lumbra::kInvalidPicture || refused.number == lumbra::kOutOfMemory);
        return 0;
    }
    require(picture.isRecording() && lumbra::fitsSizeGuard(picture.width(), picture.height()));
    lumbra::fuzz::playRecording(picture);
    return 0;
}
