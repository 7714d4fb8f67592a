#pragma once

#include <cstdint>

namespace lumbra {

// The platform's conversions to integers: round to nearest, halves to even; a result outside the
// type's range (and NaN) raises the overflow error.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

}  // namespace lumbra
