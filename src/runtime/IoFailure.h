#pragma once

#include <string>

#include "runtime/RuntimeError.h"

namespace lumbra {

// What the system said when a file could not be read or written, in the user's language.
std::string ioFailureReason(int errnoValue);

// The runtime error for a file operation that failed with errnoValue: file not found for a name that
// leads nowhere, the path/file access error for everything else, each with its reason.
RuntimeError fileFailure(int errnoValue);

}  // namespace lumbra
