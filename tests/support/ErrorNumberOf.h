#pragma once

#include <utility>

#include "runtime/ErrorModes.h"

namespace lumbra {

// The error that a statement raises, number 0 when it succeeds.
template <class Statement>
RuntimeError failureOf(Statement&& statement) {
    RuntimeError failure{0};
    runCatching(std::forward<Statement>(statement), failure);
    return failure;
}

// The number of the error that a statement raises, 0 when it succeeds.
template <class Statement>
int errorNumberOf(Statement&& statement) {
    return failureOf(std::forward<Statement>(statement)).number;
}

}  // namespace lumbra
