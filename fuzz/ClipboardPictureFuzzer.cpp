// Any bytes offered on the clipboard as a picture file by another program, pasted through the real Qt
// clipboard (the offscreen platform's, in this process) and our clipboard port. A refusal is 481 with the
// codec's reason, 7 or 521; a pasted picture fits the guard, and a recording plays. The first byte chooses
// the format the bytes are offered as.

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <cstdint>
#include <iterator>

#include "ClaimedSize.h"
#include "FuzzChecks.h"
#include "GuiForFuzzing.h"
#include "formats/SizeGuard.h"
#include "pictures/ClipboardPicture.h"
#include "runtime/QtPorts.h"
#include "runtime/RuntimeError.h"

namespace {

using lumbra::fuzz::require;

// What other programs put pictures on the clipboard as, and a text, which is no picture.
constexpr const char* kOfferedAs[] = {"image/png",  "image/bmp", "image/x-bmp", "image/x-ms-bmp",
                                      "image/jpeg", "image/gif", "text/plain"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumbra::fuzz::startGuiForFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (lumbra::fuzz::claimedPixels({data + 1, size - 1}) > lumbra::fuzz::kLargestFuzzedPicture) return 0;
    auto* offer = new QMimeData;
    offer->setData(QString::fromLatin1(kOfferedAs[data[0] % std::size(kOfferedAs)]),
                   QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    QGuiApplication::clipboard()->setMimeData(offer);
    const lumbra::QtClipboard clipboard;
    try {
        const lumbra::Picture pasted = lumbra::pictureOnClipboard(clipboard);
        require(lumbra::fitsSizeGuard(pasted.width(), pasted.height()));
        lumbra::fuzz::playRecording(pasted);
    } catch (const lumbra::RuntimeError& refused) {
        require(refused.number == lumbra::kInvalidPicture || refused.number == lumbra::kOutOfMemory ||
                refused.number == lumbra::kCannotOpenClipboard);
        require(refused.number != lumbra::kInvalidPicture || !refused.reason.empty());
    }
    return 0;
}
