#include "cost_model/soft_extended.h"

#include <cmath>
#include <cstring>

namespace {

using kind = soft_extended::kind;

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_nan_bits = top_bit | (std::uint64_t{1} << 62);

// An unsigned 128-bit number as two halves; the standard has no such type.
struct wide {
    std::uint64_t hi;
    std::uint64_t lo;
};

int leading_zeros(std::uint64_t x) {
    int n = 0;
    for (std::uint64_t bit = top_bit; bit != 0 && (x & bit) == 0; bit >>= 1) ++n;
    return n;
}

soft_extended special(kind what, bool negative, std::uint64_t significand = 0) {
    soft_extended x;
    x.what = what;
    x.negative = negative;
    x.significand = significand;
    return x;
}

// The not-a-number the x87 unit makes for 0/0, inf*0, inf-inf and inf/inf.
soft_extended default_nan() { return special(kind::nan, true, quiet_nan_bits); }

// With two not-a-number operands the x87 unit passes on the one with the larger
// significand, and of two equal ones the positive.
soft_extended pass_on_nan(const soft_extended& a, const soft_extended& b) {
    if (a.what != kind::nan) return b;
    if (b.what != kind::nan) return a;
    if (a.significand != b.significand) return a.significand > b.significand ? a : b;
    return a.negative ? b : a;
}

// Rounds a normalized significand (bit 63 of hi set) with the bits below it in lo:
// to nearest, ties to even.
soft_extended rounded(bool negative, std::int32_t exponent, wide value) {
    const bool up = value.lo > top_bit || (value.lo == top_bit && (value.hi & 1) != 0);
    if (up && ++value.hi == 0) {
        value.hi = top_bit;
        ++exponent;
    }
    soft_extended x;
    x.what = kind::finite;
    x.negative = negative;
    x.exponent = exponent;
    x.significand = value.hi;
    return x;
}

// Shifts right by n bits, folding whatever falls off into the lowest bit so that rounding
// still sees it; 64 bits below the rounding point leave room enough for that.
wide shifted_right_sticky(wide v, int n) {
    if (n == 0) return v;
    if (n >= 128) return {0, (v.hi | v.lo) != 0 ? 1u : 0u};
    std::uint64_t lost;
    if (n >= 64) {
        lost = v.lo | (n > 64 ? v.hi << (128 - n) : 0);
        v = {0, n > 64 ? v.hi >> (n - 64) : v.hi};
    } else {
        lost = v.lo << (64 - n);
        v = {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
    }
    v.lo |= lost != 0 ? 1u : 0u;
    return v;
}

wide shifted_left(wide v, int n) {
    if (n == 0) return v;
    if (n >= 64) return {v.lo << (n - 64), 0};
    return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

// The product is the same either way round.
wide product(std::uint64_t a, std::uint64_t b) {  // NOLINT(bugprone-easily-swappable-parameters)
    const std::uint64_t mask = 0xffffffffu;
    const std::uint64_t a_lo = a & mask, a_hi = a >> 32, b_lo = b & mask, b_hi = b >> 32;
    const std::uint64_t lo_lo = a_lo * b_lo, hi_lo = a_hi * b_lo, lo_hi = a_lo * b_hi,
                        hi_hi = a_hi * b_hi;
    const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & mask) + (lo_hi & mask);
    return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
            (middle << 32) | (lo_lo & mask)};
}

soft_extended add_finite(const soft_extended& a, const soft_extended& b) {
    // Order by magnitude so that a subtraction never goes below zero.
    const bool a_larger =
        a.exponent != b.exponent ? a.exponent > b.exponent : a.significand >= b.significand;
    const soft_extended& big = a_larger ? a : b;
    const soft_extended& small = a_larger ? b : a;
    const wide x{big.significand, 0};
    const wide y = shifted_right_sticky({small.significand, 0}, big.exponent - small.exponent);

    if (a.negative == b.negative) {
        wide sum{x.hi + y.hi, x.lo + y.lo};
        if (sum.lo < x.lo) ++sum.hi;
        std::int32_t exponent = big.exponent;
        if (sum.hi < x.hi) {  // carried out of bit 63
            sum = shifted_right_sticky(sum, 1);
            sum.hi |= top_bit;
            ++exponent;
        }
        return rounded(big.negative, exponent, sum);
    }

    if (x.hi == y.hi && x.lo == y.lo) return soft_extended{};  // x - x is +0
    wide difference{x.hi - y.hi, x.lo - y.lo};
    if (x.lo < y.lo) --difference.hi;
    const int shift =
        difference.hi != 0 ? leading_zeros(difference.hi) : 64 + leading_zeros(difference.lo);
    return rounded(big.negative, big.exponent - shift, shifted_left(difference, shift));
}

}  // namespace

soft_extended::soft_extended(double value) {
    negative = std::signbit(value);
    if (value == 0) return;
    if (std::isinf(value)) {
        what = kind::infinity;
    } else if (std::isnan(value)) {
        // Loading a double quiets a signalling not-a-number and keeps its payload.
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        what = kind::nan;
        constexpr std::uint64_t payload_mask = (std::uint64_t{1} << 52) - 1;
        significand = quiet_nan_bits | ((bits & payload_mask) << 11);
    } else {
        int binary_exponent;
        const double fraction = std::frexp(std::fabs(value), &binary_exponent);
        what = kind::finite;
        exponent = binary_exponent - 1;
        significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    }
}

soft_extended::soft_extended(std::int32_t count) {
    if (count == 0) return;
    const std::int64_t wide_count = count;  // so that -2^31 can be negated
    const auto magnitude = static_cast<std::uint64_t>(wide_count < 0 ? -wide_count : wide_count);
    const int shift = leading_zeros(magnitude);
    what = kind::finite;
    negative = count < 0;
    exponent = 63 - shift;
    significand = magnitude << shift;
}

soft_extended operator+(const soft_extended& a, const soft_extended& b) {
    if (a.what == kind::nan || b.what == kind::nan) return pass_on_nan(a, b);
    if (a.what == kind::infinity || b.what == kind::infinity) {
        if (a.what == kind::infinity && b.what == kind::infinity && a.negative != b.negative) {
            return default_nan();
        }
        return a.what == kind::infinity ? a : b;
    }
    if (a.what == kind::zero) {
        // Under rounding to nearest only -0 + -0 is -0.
        return b.what == kind::zero ? special(kind::zero, a.negative && b.negative) : b;
    }
    if (b.what == kind::zero) return a;
    return add_finite(a, b);
}

soft_extended operator*(const soft_extended& a, const soft_extended& b) {
    if (a.what == kind::nan || b.what == kind::nan) return pass_on_nan(a, b);
    const bool negative = a.negative != b.negative;
    if (a.what == kind::infinity || b.what == kind::infinity) {
        if (a.what == kind::zero || b.what == kind::zero) return default_nan();
        return special(kind::infinity, negative);
    }
    if (a.what == kind::zero || b.what == kind::zero) return special(kind::zero, negative);

    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    const wide p = product(a.significand, b.significand);
    if ((p.hi & top_bit) != 0) return rounded(negative, a.exponent + b.exponent + 1, p);
    return rounded(negative, a.exponent + b.exponent, shifted_left(p, 1));
}

soft_extended operator/(const soft_extended& a, const soft_extended& b) {
    if (a.what == kind::nan || b.what == kind::nan) return pass_on_nan(a, b);
    const bool negative = a.negative != b.negative;
    if (a.what == kind::infinity) {
        return b.what == kind::infinity ? default_nan() : special(kind::infinity, negative);
    }
    if (a.what == kind::zero) {
        return b.what == kind::zero ? default_nan() : special(kind::zero, negative);
    }
    if (b.what == kind::infinity) return special(kind::zero, negative);
    if (b.what == kind::zero) return special(kind::infinity, negative);

    // Long division, one quotient bit a step. The remainder may need 65 bits, so its top
    // bit is kept apart in carry.
    const std::uint64_t divisor = b.significand;
    std::uint64_t remainder = a.significand;
    bool carry = false;
    std::int32_t exponent = a.exponent - b.exponent;
    if (remainder < divisor) {
        --exponent;
        carry = (remainder & top_bit) != 0;
        remainder <<= 1;
    }
    std::uint64_t quotient = 0;
    for (int step = 0; step < 64; ++step) {
        const bool bit = carry || remainder >= divisor;
        if (bit) remainder -= divisor;
        quotient = (quotient << 1) | (bit ? 1u : 0u);
        carry = (remainder & top_bit) != 0;
        remainder <<= 1;
    }
    const bool half = carry || remainder >= divisor;
    if (half) remainder -= divisor;
    const std::uint64_t below = (half ? top_bit : 0) | (remainder != 0 ? 1u : 0u);
    return rounded(negative, exponent, {quotient, below});
}

double to_double(const soft_extended& x) {
    switch (x.what) {
        case kind::zero: return x.negative ? -0.0 : 0.0;
        case kind::infinity: return x.negative ? -HUGE_VAL : HUGE_VAL;
        case kind::nan: {
            const std::uint64_t bits = (x.negative ? top_bit : 0) | (std::uint64_t{0x7ff} << 52) |
                                       ((x.significand & ~top_bit) >> 11);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case kind::finite: break;
    }
    // A double keeps 53 bits of a normal value and fewer of a subnormal one, down to none
    // below 2^-1075.
    constexpr int double_bits = 53;
    constexpr int min_normal_exponent = -1022;
    const int kept = x.exponent >= min_normal_exponent
                         ? double_bits
                         : double_bits - (min_normal_exponent - x.exponent);
    const double sign = x.negative ? -1.0 : 1.0;
    if (kept < 0) return sign * 0.0;
    const int dropped = 64 - kept;
    std::uint64_t kept_bits = dropped == 64 ? 0 : x.significand >> dropped;
    const std::uint64_t rest =
        dropped == 64 ? x.significand : x.significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept_bits & 1) != 0)) ++kept_bits;
    // Exact: the rounded value is a double, or beyond the largest one, where ldexp gives inf.
    return sign * std::ldexp(static_cast<double>(kept_bits), x.exponent - 63 + dropped);
}
