#include "pictures/ClipboardPicture.h"

#include "canvas/ImageBridge.h"
#include "pictures/PictureLoader.h"
#include "pictures/SizeGuard.h"

namespace lumbra {

Picture pictureOnClipboard(const ClipboardPort& clipboard) {
    const ClipboardOffer offer = clipboard.picture();
    if (!offer.file.isEmpty()) return readPicture(offer.file);
    if (offer.image.isNull()) return {};
    guardPictureSize(offer.image.width(), offer.image.height());
    return pictureFromImage(offer.image);
}

}  // namespace lumbra
