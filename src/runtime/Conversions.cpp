#include "runtime/Conversions.h"

#include <cmath>
#include <limits>

#include "runtime/RuntimeError.h"

namespace lumbra {
namespace {

template <class Integer>
Integer roundChecked(double value) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<Integer>::min() && rounded <= std::numeric_limits<Integer>::max()))
        raiseError(kOverflow);
    return static_cast<Integer>(rounded);
}

}  // namespace

std::int16_t toInt16(double value) { return roundChecked<std::int16_t>(value); }
std::int32_t toInt32(double value) { return roundChecked<std::int32_t>(value); }

}  // namespace lumbra
