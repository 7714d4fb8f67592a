/*
 * Prints a screen colour in GoogleTest messages as # and zero-padded hex digits.
 */
#pragma once

#include <ostream>

#include "Screenshot.h"
#include "support/QtPrinters.h"

namespace lumbra::e2e {
inline void PrintTo(Rgb colour, std::ostream* out) {
    *out << QStringLiteral("#%1").arg(colour.value, 6, 16, QLatin1Char('0')).toStdString();
}
}  // namespace lumbra::e2e
