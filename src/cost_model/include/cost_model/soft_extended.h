#ifndef VANTOREL_SOFT_EXTENDED_H
#define VANTOREL_SOFT_EXTENDED_H

#include <cstdint>

// The x86 80-bit extended format in software, for platforms whose long double is something
// else: a 64-bit significand, each operation rounded to nearest with ties to even, and
// special values made and passed on as the x87 unit does.
//
// Only the operations the cost model uses are here. Their operands are doubles, counts and
// the results of a few operations on them, so exponents stay within a few thousand of zero,
// far inside the format's range of +-16383: extended overflow, underflow and subnormals
// cannot happen and are not emulated. The exponent is held in an int.
struct soft_extended {
    enum class kind : std::uint8_t { zero, finite, infinity, nan };

    kind what = kind::zero;
    bool negative = false;
    // finite: the value is significand * 2^(exponent - 63), with bit 63 of significand set.
    // nan: the x87 significand, integer and quiet bits set, payload below them.
    std::int32_t exponent = 0;
    std::uint64_t significand = 0;

    soft_extended() = default;
    explicit soft_extended(double value);
    explicit soft_extended(std::int32_t count);
};

soft_extended operator+(const soft_extended& a, const soft_extended& b);
soft_extended operator*(const soft_extended& a, const soft_extended& b);
soft_extended operator/(const soft_extended& a, const soft_extended& b);

// Rounds to the nearest double, ties to even, to a subnormal or to infinity where the
// value calls for it.
double to_double(const soft_extended& x);

#endif
