/*
 * Runs tables of typed entries through take_real and take_count and checks the verdict, the number
 * and how many characters were taken, because whatever is not taken stays for the next read. A
 * further test checks that errno survives both functions. On libstdc++ a last test feeds random
 * entries to these functions and to stream extraction and demands the same outcome. The tests
 * share only constants, so they can run in any order.
 */
#include "dialogue/entry_reading.h"
#include "cases.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using cases::operator<<;

// Copies the representation instead of converting the value, so that -0.0 and 0.0, which == calls
// equal, come out as different integers.
std::uint64_t bits_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Hexadecimal form shows a double exactly. In the default six digits, 1 and its neighbour
// 0x1.0000000000001p+0 would both print as 1, and a failure by one bit would look like no
// difference.
std::string hex(double x) {
    std::ostringstream shown;
    shown << std::hexfloat << x;
    return shown.str();
}

// One row of the table for take_real. The entry is a std::string because some rows are built by
// joining strings, such as the one just over halfway after 1. Rows that are malformed or out of
// range expect the value 0, so a failed entry must not hand back a partial number.
struct real_case {
    const char* name;
    std::string typed;
    reading result;
    double value;      // compared bit for bit, so the sign of a zero counts
    const char* left;  // what taking leaves for the next read
};
class real_entry : public testing::TestWithParam<real_case> {};

// The length taken becomes the text left over: for "24.99.5" it must be 5, which leaves ".5". A
// length equal to the entry's size leaves an empty string, and a greater one makes substr throw,
// which fails the test. The checks are EXPECT, so one run shows every part of a row that is wrong.
TEST_P(real_entry, takes_what_the_rules_take) {
    const real_case& c = GetParam();
    const taken_number<double> taken = take_real(c.typed);
    EXPECT_EQ(taken.result, c.result);
    EXPECT_EQ(c.typed.substr(taken.length), c.left);
    EXPECT_EQ(bits_of(taken.value), bits_of(c.value))
        << hex(taken.value) << " where " << hex(c.value) << " was expected";
}

// The limits are written in hexadecimal so that their bits are plain to see and need no decimal
// rounding, which is the very thing under test. Thirteen f digits set all 52 fraction bits.
constexpr double max_double = 0x1.fffffffffffffp+1023;
constexpr double min_normal = 0x1p-1022;
// Only the last fraction bit is set: 2^-52 times 2^-1022, which is 2^-1074.
constexpr double min_subnormal = 0x0.0000000000001p-1022;
// The double range's upper rounding edge: halfway between the largest double and 2^1024,
// which ties to the even significand, 2^1024, and so out of range. One less rounds down.
const std::string top_midpoint =
    "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901"
    "79775872070963302864166928879109465555478519404026306574886715058206819089020007083836762"
    "73854845817711531764475730270069855571366959622842914819860834936475292719074168444365510"
    "704342711559699508093042880177904174497792";
// Swaps the final 2 for a 1, which makes the integer exactly one smaller without any borrowing. It
// must stay below top_midpoint, as strings at namespace scope in one source file are initialized
// from top to bottom.
const std::string under_top_midpoint = top_midpoint.substr(0, top_midpoint.size() - 1) + "1";
// Exactly halfway between 1 and the next double, 1 + 2^-52.
const std::string one_and_half_ulp = "1.00000000000000011102230246251565404236316680908203125";

constexpr reading read = reading::read;
constexpr reading malformed = reading::malformed;
// Used on both sides of the range: -1e400 and, for a count, -2147483649 expect it too.
constexpr reading too_large = reading::out_of_range;

// Characters taken before a failure are not given back: "5e+ 3" is malformed and leaves " 3", not
// "e+ 3". A hexadecimal entry is a good 0 that stops at the x. Among the hard roundings,
// 9007199254740993 is 2^53 + 1, halfway between 2^53 and 2^53 + 2, and goes down to the even
// significand; 9007199254740995 is halfway between 2^53 + 2 and 2^53 + 4 and goes up for the same
// reason. One more digit far behind the point is enough to break such a tie.
INSTANTIATE_TEST_SUITE_P(
    entry_reading, real_entry,
    testing::Values(
        // Plain forms.
        real_case{"price", "24.99", read, 0x1.8fd70a3d70a3dp+4, ""},
        real_case{"tenth", "0.1", read, 0x1.999999999999ap-4, ""},
        real_case{"point_first", ".5", read, 0x1p-1, ""},
        real_case{"point_last", "5.", read, 5, ""}, real_case{"plus_sign", "+7", read, 7, ""},
        real_case{"minus_sign", "-0.25", read, -0.25, ""},
        real_case{"negative_zero", "-0", read, -0.0, ""},
        real_case{"exponent", "2.5e3", read, 2500, ""},
        real_case{"upper_case_signed_exponent", "2.5E+3", read, 2500, ""},
        real_case{"negative_exponent", "25e-1", read, 2.5, ""},
        real_case{"point_then_exponent", "1.e2", read, 100, ""},
        real_case{"everything", "+.5e2", read, 50, ""},
        real_case{"leading_zeros", "000000000000000000000000012.5", read, 12.5, ""},
        // Taking stops at the first character the rules do not take.
        real_case{"suffix_f", "1.5f", read, 1.5, "f"},
        real_case{"exponent_letter_d", "1d5", read, 1, "d5"},
        real_case{"letters_after_digits", "12abc", read, 12, "abc"},
        real_case{"second_point", "27..99", read, 27, ".99"},
        real_case{"second_point_later", "24.99.5", read, 24.99, ".5"},
        real_case{"point_after_exponent", "1e5.3", read, 1e5, ".3"},
        real_case{"second_exponent", "1e5e3", read, 1e5, "e3"},
        real_case{"thousands_separator", "1,000", read, 1, ",000"},
        real_case{"fraction_slash", "1/2", read, 1, "/2"}, real_case{"unit", "8lb", read, 8, "lb"},
        real_case{"non_ascii_half", "1\xc2\xbd", read, 1, "\xc2\xbd"},
        real_case{"sign_after_digits", "5-3", read, 5, "-3"},
        real_case{"white_space", "5 3", read, 5, " 3"},
        // Other bases and spelled-out values are not numbers here.
        real_case{"hex_float", "0x1p3", read, 0, "x1p3"},
        real_case{"hex_integer", "0x10", read, 0, "x10"},
        real_case{"infinity", "inf", malformed, 0, "inf"},
        real_case{"infinity_spelled_out", "infinity", malformed, 0, "infinity"},
        real_case{"negative_infinity", "-inf", malformed, 0, "inf"},
        real_case{"not_a_number", "nan", malformed, 0, "nan"},
        real_case{"upper_case_not_a_number", "NAN", malformed, 0, "NAN"},
        // Taken, but not a whole number.
        real_case{"lone_minus", "-", malformed, 0, ""},
        real_case{"lone_plus", "+", malformed, 0, ""},
        real_case{"lone_point", ".", malformed, 0, ""},
        real_case{"sign_and_point", "-.", malformed, 0, ""},
        real_case{"two_signs", "+-5", malformed, 0, "-5"},
        real_case{"exponent_without_digits", "5e", malformed, 0, ""},
        real_case{"signed_exponent_without_digits", "5e+", malformed, 0, ""},
        real_case{"exponent_sign_then_blank", "5e+ 3", malformed, 0, " 3"},
        real_case{"exponent_sign_then_letter", "5e-x", malformed, 0, "x"},
        real_case{"exponent_after_point_alone", ".e5", malformed, 0, "e5"},
        real_case{"exponent_alone", "e5", malformed, 0, "e5"},
        real_case{"dollar_sign", "$25", malformed, 0, "$25"},
        real_case{"empty", "", malformed, 0, ""},
        // The double range: too large is out of range, too small rounds to 0 or a subnormal.
        real_case{"largest", "1.7976931348623157e308", read, max_double, ""},
        real_case{"rounds_down_to_largest", "1.7976931348623158e308", read, max_double, ""},
        real_case{"under_the_top_midpoint", under_top_midpoint, read, max_double, ""},
        real_case{"top_midpoint", top_midpoint, too_large, 0, ""},
        real_case{"beyond_largest", "1.7976931348623159e308", too_large, 0, ""},
        real_case{"far_too_large", "1e400", too_large, 0, ""},
        real_case{"far_too_large_negative", "-1e400", too_large, 0, ""},
        real_case{"huge_exponent", "1e99999999999999999999", too_large, 0, ""},
        real_case{"smallest_normal", "2.2250738585072014e-308", read, min_normal, ""},
        real_case{"rounds_up_to_smallest_normal", "2.2250738585072012e-308", read, min_normal, ""},
        real_case{"largest_subnormal", "2.2250738585072011e-308", read, 0x0.fffffffffffffp-1022,
                  ""},
        real_case{"subnormal", "1e-310", read, 0x0.012688b70e62bp-1022, ""},
        real_case{"smallest_subnormal", "4.9406564584124654e-324", read, min_subnormal, ""},
        real_case{"rounds_up_to_smallest_subnormal", "2.4703282292062328e-324", read, min_subnormal,
                  ""},
        real_case{"rounds_down_to_zero", "2.4703282292062327e-324", read, 0, ""},
        real_case{"underflows_to_zero", "1e-400", read, 0, ""},
        real_case{"underflows_to_negative_zero", "-1e-400", read, -0.0, ""},
        real_case{"huge_negative_exponent", "1e-99999999999999999999", read, 0, ""},
        // Decimal strings that are hard to round.
        real_case{"halfway_ties_to_even_below", "9007199254740993", read, 0x1p+53, ""},
        real_case{"halfway_ties_to_even_above", "9007199254740995", read, 0x1.0000000000002p+53,
                  ""},
        real_case{"just_over_halfway", "9007199254740993.0000000000000000001", read,
                  0x1.0000000000001p+53, ""},
        real_case{"halfway_after_one", one_and_half_ulp, read, 1, ""},
        real_case{"just_over_halfway_after_one", one_and_half_ulp + "000000001", read,
                  0x1.0000000000001p+0, ""},
        real_case{"thirty_digits", "123456789012345678901234567890", read, 0x1.8ee90ff6c373ep+96,
                  ""},
        real_case{"long_fraction_scaled_back",
                  "0.0000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "00000001e84",
                  read, 1, ""}),
    by_name());

struct count_case {
    const char* name;
    const char* typed;
    reading result;
    std::int32_t value;
    const char* left;
};
class count_entry : public testing::TestWithParam<count_case> {};

TEST_P(count_entry, takes_what_the_rules_take) {
    const count_case& c = GetParam();
    const std::string typed = c.typed;
    const taken_number<std::int32_t> taken = take_count(typed);
    EXPECT_EQ(taken.result, c.result);
    EXPECT_EQ(typed.substr(taken.length), c.left);
    EXPECT_EQ(taken.value, c.value);
}

// Digits go on being taken after the value has left the range, so "99999999999999999999.5" leaves
// ".5" and no digits for the next read. A leading 0 does not switch to octal: "010" is 10. The
// smallest count is spelled -2147483647 - 1 because 2147483648, the literal behind the minus sign,
// does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    entry_reading, count_entry,
    testing::Values(
        count_case{"plain", "100", read, 100, ""}, count_case{"plus_sign", "+5", read, 5, ""},
        count_case{"minus_sign", "-5", read, -5, ""},
        count_case{"negative_zero", "-0", read, 0, ""},
        count_case{"leading_zero_is_base_ten", "010", read, 10, ""},
        count_case{"many_leading_zeros", "00000000000000000000000000042", read, 42, ""},
        count_case{"hex", "0x1F", read, 0, "x1F"}, count_case{"fraction", "100.5", read, 100, ".5"},
        count_case{"thousands_separator", "1,000", read, 1, ",000"},
        count_case{"exponent", "1e5", read, 1, "e5"}, count_case{"unit", "8lb", read, 8, "lb"},
        count_case{"largest", "2147483647", read, 2147483647, ""},
        count_case{"smallest", "-2147483648", read, -2147483647 - 1, ""},
        count_case{"one_too_large", "2147483648", too_large, 0, ""},
        count_case{"one_too_small", "-2147483649", too_large, 0, ""},
        count_case{"far_too_large", "99999999999999999999", too_large, 0, ""},
        count_case{"too_large_then_more", "99999999999999999999.5", too_large, 0, ".5"},
        count_case{"lone_plus", "+", malformed, 0, ""},
        count_case{"lone_minus", "-", malformed, 0, ""},
        count_case{"two_signs", "+-5", malformed, 0, "-5"},
        count_case{"point_first", ".5", malformed, 0, ".5"},
        count_case{"letters", "x1F", malformed, 0, "x1F"},
        count_case{"infinity", "inf", malformed, 0, "inf"},
        count_case{"arabic_indic_digit", "\xd9\xa1", malformed, 0, "\xd9\xa1"},
        count_case{"empty", "", malformed, 0, ""}),
    by_name());

TEST(entry_reading, leaves_the_callers_errno_as_it_was) {
    // The conversion sets ERANGE for a value beyond a double either way; what the caller had
    // in errno, such as the reason of a failed write, is kept.
    for (const char* typed : {"1e-400", "1e400", "2.5"}) {
        // EDOM differs from both 0 and ERANGE, so clearing errno shows up as well as setting it.
        // It is set anew for each entry, so one failure does not carry over to the next.
        errno = EDOM;
        take_real(typed);
        EXPECT_EQ(errno, EDOM) << typed;
    }
    errno = EDOM;
    take_count("99999999999999999999");
    EXPECT_EQ(errno, EDOM);
}

#if defined(__GLIBCXX__)
// libstdc++'s extraction reads by the same rules; these random entries show that the
// program's own reading gives what it gives: the value, where taking stops, and a failure
// for the same entries. Other libraries read otherwise, so this runs on libstdc++ only.
template <typename Number, typename Take>
void compare_with_extraction(Take take, const std::string& typed) {
    std::istringstream in(typed);
    // A stream starts with the global locale, whose decimal point and digit grouping could differ;
    // with grouping, "1,000" might be read whole.
    in.imbue(std::locale::classic());
    Number extracted{};
    in >> std::noskipws >> extracted;
    // Asks the buffer for the position because tellg gives -1 once the stream has failed, and
    // failed entries need their stopping place compared too.
    const auto stopped = static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, in.in));
    const auto taken = take(typed);
    // A failed ASSERT leaves only this function, so the loop in the calling test goes on to the
    // next entry.
    ASSERT_EQ(taken.length, stopped) << '"' << typed << '"';
    if (in.fail()) {
        // Extraction sets failbit for both kinds of failure, but the number it stores tells them
        // apart: the nearest limit when out of range, 0 when nothing could be converted. So
        // "99999999999" as a count stores 2147483647 and must be out_of_range, while "+" stores 0
        // and must be malformed. It has to be lowest, as min for a double is the smallest positive
        // normal number.
        const bool at_bound = extracted == std::numeric_limits<Number>::max() ||
                              extracted == std::numeric_limits<Number>::lowest();
        ASSERT_EQ(taken.result, at_bound ? reading::out_of_range : reading::malformed)
            << '"' << typed << '"';
    } else {
        ASSERT_EQ(taken.result, reading::read) << '"' << typed << '"';
        // With == a zero of either sign passes here; the table for take_real is what checks the
        // sign.
        ASSERT_EQ(taken.value, extracted) << '"' << typed << '"';
    }
}

TEST(entry_reading, reads_as_libstdcxx_extraction_does) {
    // The fixed seed repeats the same entries on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(20261218);
    // Each position is equally likely, so repeating a character makes it more frequent: the point
    // stands here five times and is drawn five times as often as the comma. That yields more
    // entries that are nearly numbers.
    const std::string alphabet = "0123456789000111.....eeEE++--xXinaf,$ ";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Both ends are included, so empty entries occur, and twelve characters are enough for counts
    // beyond 32 bits and for exponents beyond a double.
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 200000; ++i) {
        std::string typed;
        for (int n = length(random); n > 0; --n) typed += alphabet[pick(random)];
        compare_with_extraction<double>(take_real, typed);
        compare_with_extraction<std::int32_t>(take_count, typed);
    }
}
#endif

}  // namespace
