#pragma once

#include <utility>

#include "runtime/ErrorModes.h"

namespace lumbra {

// The number of the error that a statement raises, 0 when it succeeds.
template <class Statement>
int errorNumberOf(Statement&& statement) {
    int number = 0;
    runCatching(std::forward<Statement>(statement), number);
    return number;
}

}  // namespace lumbra
