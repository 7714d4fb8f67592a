#pragma once

#include <string>
#include <utility>

#include "formats/FormatError.h"
#include "formats/SizeGuard.h"

namespace lumbra {

// What refusalOf() gives for the size guard's refusal, which has no reason of its own.
inline const std::string kTooLargeToHold = "<PictureTooLarge>";

// How a codec refused what a statement gave it: the reason of its FormatError, kTooLargeToHold for the
// size guard's refusal, "" when it took the bytes. Anything else it throws goes on up and fails the test.
template <class Statement>
std::string refusalOf(Statement&& statement) {
    try {
        std::forward<Statement>(statement)();
    } catch (const FormatError& refused) {
        return refused.reason();
    } catch (const PictureTooLarge&) {
        return kTooLargeToHold;
    }
    return {};
}

}  // namespace lumbra
