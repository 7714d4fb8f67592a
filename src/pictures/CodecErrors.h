#pragma once

#include <new>
#include <utility>

#include "formats/FormatError.h"
#include "runtime/RuntimeError.h"

namespace lumbra {

// Runs a read through the codecs and gives their refusals the program's numbers, once, where picture files
// meet the codecs: a refused picture is invalid (481) and keeps the codec's reason; a picture too large to
// hold, whether the size guard said so or an allocation failed, is out of memory (7), the runtime's own
// description saying all there is. The picture file's own errors (53, 75) pass as they are.
template <class Read>
auto withPictureErrors(Read&& read) -> decltype(std::forward<Read>(read)()) {
    try {
        return std::forward<Read>(read)();
    } catch (const FormatError& refused) {
        raiseError(kInvalidPicture, refused.reason());
    } catch (const std::bad_alloc&) {
        raiseError(kOutOfMemory);
    }
}

}  // namespace lumbra
