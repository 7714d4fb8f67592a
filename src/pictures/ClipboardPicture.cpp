/*
 * Turns what the clipboard offers into a picture, preferring a file's bytes to a ready image and
 * giving an empty picture for neither.
 */
#include "pictures/ClipboardPicture.h"

#include "formats/ImageBridge.h"
#include "formats/SizeGuard.h"
#include "pictures/CodecErrors.h"
#include "pictures/PictureLoader.h"

namespace lumbra {

Picture pictureOnClipboard(const ClipboardPort& clipboard) {
    const ClipboardOffer offer = clipboard.picture();
    if (!offer.file.isEmpty()) return readPicture(offer.file);
    if (offer.image.isNull()) return {};
    return withPictureErrors([&] {
        // Comes before the conversion, so an image refused for its size is never converted.
        guardPictureSize(offer.image.width(), offer.image.height());
        return pictureFromImage(offer.image);
    });
}

}  // namespace lumbra
