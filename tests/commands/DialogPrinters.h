/*
 * Lets GoogleTest show a FileFilterPair in failure messages as its description and
 * semicolon-joined patterns.
 */
#pragma once

#include <ostream>

#include "runtime/DialogPort.h"
#include "support/QtPrinters.h"

namespace lumbra {
inline void PrintTo(const FileFilterPair& pair, std::ostream* out) {
    *out << '{' << pair.description.toStdString() << " | " << pair.patterns.join(u';').toStdString() << '}';
}
}  // namespace lumbra
