#include "cost_model/soft_extended.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "cost_model/cost_formula.h"
#include "cost_model/extended.h"

namespace {

std::uint64_t bits_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double from_bits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(soft_extended, special_values_behave_as_on_x86) {
    const soft_extended zero(0.0), minus_zero(-0.0), one(1.0), inf(HUGE_VAL), minus_inf(-HUGE_VAL);
    const soft_extended made_nan =
        zero / zero;  // NOLINT(misc-redundant-expression): 0/0 on purpose
    // The x87 unit's own not-a-number has its sign bit set.
    EXPECT_TRUE(std::signbit(to_double(made_nan)) && std::isnan(to_double(made_nan)));
    EXPECT_EQ(bits_of(to_double(inf * zero)), bits_of(to_double(made_nan)));
    EXPECT_EQ(bits_of(to_double(inf + minus_inf)), bits_of(to_double(made_nan)));
    EXPECT_EQ(bits_of(to_double(inf / inf)), bits_of(to_double(made_nan)));
    EXPECT_EQ(to_double(one / zero), HUGE_VAL);
    EXPECT_EQ(to_double(one / minus_zero), -HUGE_VAL);
    EXPECT_EQ(bits_of(to_double(minus_zero + minus_zero)), bits_of(-0.0));
    EXPECT_EQ(bits_of(to_double(minus_zero + zero)), bits_of(0.0));
    EXPECT_EQ(bits_of(to_double(soft_extended(-1.0) + one)), bits_of(0.0));
    EXPECT_EQ(bits_of(to_double(minus_zero * one)), bits_of(-0.0));
    // A not-a-number operand is passed on with its payload and sign.
    const double payload_nan = from_bits(0x7ff8000000000123u);
    EXPECT_EQ(bits_of(to_double(one + soft_extended(payload_nan))), bits_of(payload_nan));
    EXPECT_EQ(bits_of(to_double(soft_extended(-payload_nan) / zero)), bits_of(-payload_nan));
}

TEST(soft_extended, rounds_to_double_as_ieee_says) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    // Half the smallest subnormal is a tie and goes to the even zero; a little more does not.
    EXPECT_EQ(to_double(soft_extended(tiny) / soft_extended(2.0)), 0.0);
    EXPECT_EQ(to_double(soft_extended(tiny) * soft_extended(0.75)), tiny);
    EXPECT_EQ(to_double(soft_extended(3 * tiny) / soft_extended(2.0)), 2 * tiny);
    EXPECT_EQ(to_double(soft_extended(largest) + soft_extended(largest)), HUGE_VAL);
    EXPECT_EQ(to_double(soft_extended(largest) * soft_extended(-1.0)), -largest);
    // One plus half an ulp of a double: a tie to the even one; with a further bit it rounds up.
    const double half_ulp = std::ldexp(1.0, -53);
    EXPECT_EQ(to_double(soft_extended(1.0) + soft_extended(half_ulp)), 1.0);
    EXPECT_EQ(to_double(soft_extended(1.0) + soft_extended(half_ulp * 1.5)), 1.0 + 2 * half_ulp);
    // 1/3 in 64 bits, then to a double.
    EXPECT_EQ(to_double(soft_extended(std::int32_t{1}) / soft_extended(std::int32_t{3})), 1.0 / 3);
    EXPECT_EQ(to_double(soft_extended(std::int32_t{-2147483647 - 1})), -2147483648.0);
}

// The differential tests' count of cases: VANTOREL_DIFFERENTIAL_CASES, or the default when it
// is not set. A count that is not a whole number, or smaller than the generator's rarer kinds
// of operand need to come up at all (some come once in a few hundred cases), fails the test
// that reads it rather than let it pass having compared too few.
constexpr std::uint64_t minimum_cases = 1000;

testing::AssertionResult parse_case_count(const char* text, std::uint64_t& count) {
    const std::string digits = text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return testing::AssertionFailure()
               << "VANTOREL_DIFFERENTIAL_CASES=\"" << digits << "\" is not a whole number";
    }
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return testing::AssertionFailure()
               << "VANTOREL_DIFFERENTIAL_CASES=" << digits << " is too large a number";
    }
    if (value < minimum_cases) {
        return testing::AssertionFailure() << "VANTOREL_DIFFERENTIAL_CASES=" << digits
                                           << " is fewer than " << minimum_cases << " cases";
    }
    count = value;
    return testing::AssertionSuccess();
}

TEST(soft_extended, differential_case_count_is_a_whole_number_of_enough_cases) {
    struct row {
        const char* text;
        bool valid;
    };
    const row rows[] = {
        {"1000", true},   {"2000000", true}, {"00001000", true},
        {"abc", false},   {"", false},       {"0", false},
        {"1", false},     {"999", false},    {"12abc", false},
        {"-5000", false}, {" 5000", false},  {"5000 ", false},
        {"+5000", false}, {"1e6", false},    {"99999999999999999999999", false},
    };
    for (const row& r : rows) {
        std::uint64_t count = 0;
        const testing::AssertionResult read = parse_case_count(r.text, count);
        EXPECT_EQ(static_cast<bool>(read), r.valid) << '"' << r.text << "\": " << read.message();
        if (r.valid) {
            EXPECT_EQ(count, std::strtoull(r.text, nullptr, 10)) << r.text;
        }
    }
}

#if VANTOREL_LONG_DOUBLE_IS_X87

// Set VANTOREL_DIFFERENTIAL_CASES for a longer run than the default.
testing::AssertionResult case_count(std::uint64_t fallback, std::uint64_t& count) {
    const char* text = std::getenv("VANTOREL_DIFFERENTIAL_CASES");
    if (text == nullptr) {
        count = fallback;
        return testing::AssertionSuccess();
    }
    return parse_case_count(text, count);
}

// The hardware's 80-bit value, as sign, biased exponent and significand.
struct x87_bits {
    bool negative;
    int biased_exponent;
    std::uint64_t significand;
};

x87_bits bits_of(long double x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x, sizeof x);
    x87_bits b;
    std::memcpy(&b.significand, bytes, sizeof b.significand);
    const int top = bytes[8] | (bytes[9] << 8);
    b.negative = (top & 0x8000) != 0;
    b.biased_exponent = top & 0x7fff;
    return b;
}

x87_bits bits_of(const soft_extended& x) {
    using kind = soft_extended::kind;
    switch (x.what) {
        case kind::zero: return {x.negative, 0, 0};
        case kind::infinity: return {x.negative, 0x7fff, std::uint64_t{1} << 63};
        case kind::nan: return {x.negative, 0x7fff, x.significand};
        case kind::finite: break;
    }
    return {x.negative, x.exponent + 16383, x.significand};
}

bool same(const x87_bits& a, const x87_bits& b) {
    return a.negative == b.negative && a.biased_exponent == b.biased_exponent &&
           a.significand == b.significand;
}

std::string describe(const x87_bits& b) {
    std::ostringstream text;
    text << (b.negative ? '-' : '+') << std::hex << std::setfill('0') << " exp " << std::setw(4)
         << b.biased_exponent << " sig " << std::setw(16) << b.significand;
    return text.str();
}

// One operand held both ways.
struct operand {
    soft_extended soft;
    long double hard;
};

operand from_double(double x) { return {soft_extended(x), x}; }

// A finite operand with all 64 bits of its significand free, which no double and few
// results of one operation have: the value of soft's sign, exponent and significand, whose
// bit 63 is set.
operand from_parts(const soft_extended& soft) {
    operand x;
    x.soft = soft;
    x.soft.what = soft_extended::kind::finite;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &soft.significand, sizeof soft.significand);
    const int top = (soft.exponent + 16383) | (soft.negative ? 0x8000 : 0);
    bytes[8] = static_cast<unsigned char>(top & 0xff);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    std::memcpy(&x.hard, bytes, sizeof x.hard);
    return x;
}

// Aims at the cases where rounding is hard to get right: significands with long runs of
// equal bits (exact ties, the last bit), subnormals and the largest doubles, zeros,
// infinities and not-a-numbers, and pairs whose exponents are close or far apart.
struct case_generator {
    std::mt19937_64 rng{20261218};

    std::uint64_t below(std::uint64_t n) { return rng() % n; }
    bool coin() { return (rng() & 1) != 0; }
    bool one_in(std::uint64_t n) { return below(n) == 0; }

    std::uint64_t mantissa_bits() {
        switch (below(5)) {
            case 0: return rng();
            case 1: return ~std::uint64_t{0} << below(53);                 // ones, then zeros
            case 2: return (std::uint64_t{1} << below(53)) - 1;            // zeros, then ones
            case 3: return (std::uint64_t{1} << below(52)) | (rng() & 1);  // one bit, last bit
            default: return rng() >> below(64);
        }
    }

    double any_double() {
        const std::uint64_t sign = rng() & (std::uint64_t{1} << 63);
        const std::uint64_t mantissa = mantissa_bits() & ((std::uint64_t{1} << 52) - 1);
        std::uint64_t exponent;
        switch (below(16)) {
            case 0: return from_bits(sign);  // zero
            case 1:
                return from_bits(sign | (std::uint64_t{0x7ff} << 52));  // infinity
            // Only quiet ones: no entry can be a signalling not-a-number, and what the x87
            // unit makes of one depends on whether the compiler loads it first.
            case 2: return from_bits(sign | (std::uint64_t{0xfff} << 51) | mantissa);
            case 3: exponent = 0; break;                // subnormal
            case 4: exponent = 2046 - below(8); break;  // largest
            case 5: exponent = 1 + below(8); break;     // smallest normal
            case 6: return static_cast<double>(static_cast<std::int32_t>(rng()) >> below(32));
            default: exponent = 1023 - 40 + below(80); break;
        }
        return from_bits(sign | (exponent << 52) | mantissa);
    }

    // A second operand close to the first, or a power of two apart from it.
    double related(double x) {
        switch (below(5)) {
            case 0: return -x;
            case 1: return std::nextafter(x, coin() ? HUGE_VAL : -HUGE_VAL);
            case 2: return std::ldexp(x, -static_cast<int>(below(140)));
            case 3: return -std::ldexp(x, -static_cast<int>(below(70)));
            default: return std::ldexp(1.0, static_cast<int>(below(2098)) - 1074);
        }
    }

    // A significand of all 64 bits: random, one bit at each end, runs of ones or zeros.
    std::uint64_t full_significand() {
        constexpr std::uint64_t top = std::uint64_t{1} << 63;
        switch (below(5)) {
            case 0: return top | rng();
            case 1: return top | (rng() & 1);
            case 2: return top | (~std::uint64_t{0} >> below(64));
            case 3: return top | (std::uint64_t{1} << below(63));
            default: return ~std::uint64_t{0} << below(64);
        }
    }

    operand full_width(std::int32_t exponent) {
        soft_extended parts;
        parts.negative = coin();
        parts.exponent = exponent;
        parts.significand = full_significand();
        return from_parts(parts);
    }

    // Either a double, the 64-bit result of one operation on two doubles, or a full-width
    // operand.
    operand any_operand() {
        if (one_in(4)) return full_width(static_cast<std::int32_t>(below(2001)) - 1000);
        const double x = any_double();
        if (coin()) return from_double(x);
        const double y = coin() ? related(x) : any_double();
        switch (below(3)) {
            case 0: return {soft_extended(x) + soft_extended(y), static_cast<long double>(x) + y};
            case 1: return {soft_extended(x) * soft_extended(y), static_cast<long double>(x) * y};
            default: return {soft_extended(x) / soft_extended(y), static_cast<long double>(x) / y};
        }
    }

    // A full-width operand 0 to 130 binades below a finite one: every distance that the
    // alignment of an addition shifts by, up to all bits and the sticky bit alone.
    operand related(const operand& a) {
        if (a.soft.what == soft_extended::kind::finite && one_in(2)) {
            return full_width(a.soft.exponent - static_cast<std::int32_t>(below(131)));
        }
        if (!one_in(3)) return any_operand();
        const double near = related(static_cast<double>(a.hard));
        return from_double(near);
    }
};

template <typename Op>
void compare_operation(const char* name, Op op) {
    case_generator gen;
    std::uint64_t cases = 0;
    ASSERT_TRUE(case_count(2'000'000, cases));
    std::uint64_t mismatches = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        const operand a = gen.any_operand();
        const operand b = gen.coin() ? gen.related(a) : gen.any_operand();
        // Either operand order, as the cost model uses both.
        const bool swap = gen.coin();
        const operand& x = swap ? b : a;
        const operand& y = swap ? a : b;
        const soft_extended soft = op(x.soft, y.soft);
        const long double hard = op(x.hard, y.hard);
        const bool same_extended = same(bits_of(soft), bits_of(hard));
        const bool same_double = bits_of(to_double(soft)) == bits_of(static_cast<double>(hard));
        if (!same_extended || !same_double) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << name << " of " << describe(bits_of(x.hard)) << " and "
                              << describe(bits_of(y.hard)) << ": software "
                              << describe(bits_of(soft)) << ", hardware "
                              << describe(bits_of(hard));
            }
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << cases << " " << name << " cases";
}

TEST(soft_extended_against_x87, addition) {
    compare_operation("sum", [](const auto& x, const auto& y) { return x + y; });
}

TEST(soft_extended_against_x87, multiplication) {
    compare_operation("product", [](const auto& x, const auto& y) { return x * y; });
}

TEST(soft_extended_against_x87, division) {
    compare_operation("quotient", [](const auto& x, const auto& y) { return x / y; });
}

TEST(soft_extended_against_x87, conversion_from_counts) {
    // Every count is exact; sample the whole 32-bit range and its ends.
    std::mt19937 rng(7);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto count = static_cast<std::int32_t>(i < 3 ? std::int32_t{-2147483647 - 1} + i
                                                           : static_cast<std::int32_t>(rng()));
        ASSERT_TRUE(same(bits_of(soft_extended(count)), bits_of(static_cast<long double>(count))))
            << count;
    }
}

TEST(soft_extended_against_x87, whole_estimates) {
    case_generator gen;
    const auto price = [&gen]() -> double {
        switch (gen.below(4)) {
            case 0: return static_cast<double>(gen.below(100000)) / 100;  // dollars and cents
            case 1: return gen.any_double();
            case 2: return 0;
            default: return -static_cast<double>(gen.below(10000)) / 100;
        }
    };
    const auto count = [&gen]() -> std::int32_t {
        switch (gen.below(4)) {
            case 0: return static_cast<std::int32_t>(gen.below(1001));
            case 1: return static_cast<std::int32_t>(gen.rng());
            case 2: return 0;
            default: return -static_cast<std::int32_t>(gen.below(50));
        }
    };
    // Half the count: each entry set is a whole estimate, of many operations.
    std::uint64_t cases = 0;
    ASSERT_TRUE(case_count(2'000'000, cases));
    cases /= 2;
    std::uint64_t mismatches = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        load_inputs in;
        in.bullet_box_cost = price();
        in.bullets_per_box = count();
        in.powder_can_cost = price();
        in.powder_can_lbs = !gen.one_in(3) ? static_cast<double>(gen.below(400)) / 8 : price();
        in.primer_box_cost = price();
        in.primers_per_box = count();
        in.load_grains = !gen.one_in(3) ? static_cast<double>(gen.below(1000)) / 10 : price();
        in.reloads_per_case = count();
        in.bulk_brass = gen.coin() ? 'y' : 'n';
        in.brass_pkg_cost = price();
        in.casings_per_pkg = count();
        in.factory_box_cost = price();
        in.rounds_per_box = count();
        const double soft = estimate_with<soft_extended>(in);
        const double hard = estimate_with<long double>(in);
        if (bits_of(soft) != bits_of(hard) && ++mismatches <= 5) {
            ADD_FAILURE() << "estimates differ: software " << soft << ", hardware " << hard;
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << cases << " entry sets";
}

#endif  // Elsewhere there is no hardware extended type to compare with.

}  // namespace
