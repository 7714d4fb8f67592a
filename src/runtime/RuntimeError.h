#pragma once

#include <string>

namespace lumbra {

// The numbered errors that platform operations raise; handlers test these numbers.
enum ErrorNumber : int {
    kOverflow = 6,
    kOutOfMemory = 7,
    kFileNotFound = 53,
    kPathFileAccessError = 75,
    kInvalidPropertyValue = 380,
    kCannotMoveMinimisedForm = 384,
    kInvalidPicture = 481,
    kPrinterError = 482,
    kCannotOpenClipboard = 521,
    kDialogCancelled = 32755,
};

struct RuntimeError {
    int number;
};

[[noreturn]] inline void raiseError(int number) { throw RuntimeError{number}; }

// The runtime's own Spanish text for an error number, as its error message shows it.
std::string errorDescription(int number);

}  // namespace lumbra
