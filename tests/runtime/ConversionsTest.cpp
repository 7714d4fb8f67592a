/*
 * Runs toInt16 and toInt32 over the same table of doubles, to pin down how they round and where
 * each one starts to raise the overflow error.
 */
#include "runtime/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/RuntimeError.h"

namespace lumbra {
namespace {

// Turns the overflow error into an empty result, so that a table row can expect it like a value. A
// RuntimeError with another number fails the test.
template <class Convert>
std::optional<long> converted(Convert convert, double value) {
    try {
        return convert(value);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number, kOverflow) << value;
        return std::nullopt;
    }
}

struct ConversionCase {
    double value;
    std::optional<long> asInt16;
    std::optional<long> asInt32;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Conversions, RoundHalfToEvenAndOverflowOutsideTheRange) {
    // Rounding comes before the range check: 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to the even -32768 and still fits.
    const ConversionCase cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.49999, 0, 0},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32768},
        {-32768.5, -32768, -32768},
        {-32768.6, std::nullopt, -32769},
        {966.0, 966, 966},
        {967.5, 968, 968},
        {966.5, 966, 966},
        {2147483647.4, std::nullopt, 2147483647},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, std::nullopt, -2147483648L},
        {std::nan(""), std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
        {-kInf, std::nullopt, std::nullopt},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(converted(toInt16, c.value), c.asInt16) << c.value;
        EXPECT_EQ(converted(toInt32, c.value), c.asInt32) << c.value;
    }
}

}  // namespace
}  // namespace lumbra
