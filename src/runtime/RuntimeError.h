#pragma once

#include <string>
#include <utility>

namespace lumbra {

// The numbered errors that platform operations raise; handlers test these numbers.
enum ErrorNumber : int {
    kOverflow = 6,
    kOutOfMemory = 7,
    kInternalError = 51,
    kFileNotFound = 53,
    kPathFileAccessError = 75,
    kInvalidPropertyValue = 380,
    kCannotMoveMinimisedForm = 384,
    kInvalidPicture = 481,
    kPrinterError = 482,
    kCannotOpenClipboard = 521,
    kDialogCancelled = 32755,
};

// A failed platform operation. The reason, where there is one, says in the user's words what the outside
// world refused (a full disk, a missing permission); the number alone is what handlers test.
struct RuntimeError {
    int number;
    std::string reason{};
};

[[noreturn]] inline void raiseError(int number, std::string reason = {}) {
    throw RuntimeError{number, std::move(reason)};
}

// The runtime's own Spanish text for an error number, as its error message shows it.
std::string errorDescription(int number);

}  // namespace lumbra
