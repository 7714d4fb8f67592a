// Any bytes as a Windows metafile, read and played onto a canvas as a composed picture would be. A
// refusal is a FormatError that says why or the size guard's PictureTooLarge; the picture that is read has a
// size within the guard, and playing it cannot fail.

#include <cstdint>

#include "FuzzChecks.h"
#include "GuiForFuzzing.h"
#include "formats/FormatError.h"
#include "formats/SizeGuard.h"
#include "formats/metafile/MetafilePicture.h"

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
    } catch (const lumbra::FormatError& refused) {
        require(!refused.reason().empty());
        return 0;
    } catch (const lumbra::PictureTooLarge&) {
        return 0;
    }
    require(picture.isRecording() && lumbra::fitsSizeGuard(picture.width(), picture.height()));
    lumbra::fuzz::playRecording(picture);
    return 0;
}
