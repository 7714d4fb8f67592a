#pragma once

#include <cmath>
#include <cstdint>

namespace lumbra {

// Wide enough for the products of two coordinate differences, and for a squared pen reach times a
// squared segment length.
__extension__ typedef __int128 Int128;

template <class T>
constexpr T floorDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

template <class T>
constexpr T ceilDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

// The largest r with r * r <= n, for n >= 0.
template <class T>
T isqrt(T n) {
    T r = T(std::sqrt(double(n)));
    // Beyond 2^52 the double root is off by up to 2^(bits/2 - 53); one Newton step brings it back to +-1.
    if (n > (T(1) << 52) && r > 0) r = (r + n / r) / 2;
    while (r > 0 && r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// A run of integers first..last, narrowed by linear constraints; empty when first > last.
struct IntRange {
    Int128 first = 0;
    Int128 last = -1;

    bool isEmpty() const { return first > last; }

    // Keeps the integers i with lo <= c * i <= hi.
    void restrict(Int128 c, Int128 lo, Int128 hi) {
        if (c > 0) {
            narrow(ceilDiv(lo, c), floorDiv(hi, c));
        } else if (c < 0) {
            narrow(ceilDiv(hi, c), floorDiv(lo, c));
        } else if (lo > 0 || hi < 0) {
            last = first - 1;
        }
    }

    void narrow(Int128 low, Int128 high) {
        if (low > first) first = low;
        if (high < last) last = high;
    }
};

}  // namespace lumbra
