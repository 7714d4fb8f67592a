#pragma once

#include <QString>
#include <ostream>

#include "runtime/DialogPort.h"

// Failure messages show Qt texts as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace lumbra {
inline void PrintTo(const FileFilterPair& pair, std::ostream* out) {
    *out << '{' << pair.description.toStdString() << " | " << pair.patterns.join(u';').toStdString() << '}';
}
}  // namespace lumbra
