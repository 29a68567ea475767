#include "cost_model/cost_model.h"
#include "cost_model/extended.h"
#include "platform_spelling.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "skip.h"

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cases::operator<<;

// The estimate as the dialogue writes it: default formatting, six significant digits.
std::string printed(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A load with some of its entries set anew, each by its field.
template <typename... Fields>
load_inputs with(load_inputs in, Fields... changes) {
    (changes(in), ...);
    return in;
}
template <typename Value>
auto set(Value load_inputs::*field, Value value) {
    return [field, value](load_inputs& in) { in.*field = value; };
}
auto count(std::int32_t load_inputs::*field, std::int32_t value) { return set(field, value); }
auto amount(double load_inputs::*field, double value) { return set(field, value); }

// Entries of every field, named in the order the dialogue asks for them.
struct all_entries {
    double bullet_box_cost;
    std::int32_t bullets_per_box;
    double powder_can_cost;
    double powder_can_lbs;
    double primer_box_cost;
    std::int32_t primers_per_box;
    double load_grains;
    std::int32_t reloads_per_case;
    char bulk_brass;
    double brass_cost;         // of the package or the factory box, as bulk_brass says
    std::int32_t brass_count;  // its casings or rounds
};
load_inputs load(const all_entries& e) {
    load_inputs in;
    in.bullet_box_cost = e.bullet_box_cost;
    in.bullets_per_box = e.bullets_per_box;
    in.powder_can_cost = e.powder_can_cost;
    in.powder_can_lbs = e.powder_can_lbs;
    in.primer_box_cost = e.primer_box_cost;
    in.primers_per_box = e.primers_per_box;
    in.load_grains = e.load_grains;
    in.reloads_per_case = e.reloads_per_case;
    in.bulk_brass = e.bulk_brass;
    const brass_pair brass = chosen_brass(in);
    in.*brass.cost = e.brass_cost;
    in.*brass.count = e.brass_count;
    return in;
}

// Worked examples: bulk brass, factory rounds, and an estimate on a decimal tie.
const load_inputs example_1 = load({25, 100, 30, 1, 3, 100, 5, 5, 'y', 20, 100});
const load_inputs factory_example = load({18.5, 100, 27.99, 1, 4.5, 100, 24.5, 8, 'n', 22, 20});
const load_inputs example_4 = load({35, 50, 35, 8, 4, 100, 24.5, 5, 'y', 20, 50});

struct printed_case {
    const char* name;
    load_inputs in;
    const char* expected;
};

class printed_estimate : public testing::TestWithParam<printed_case> {};

TEST_P(printed_estimate, matches) {
    EXPECT_EQ(printed(estimate_round_cost(GetParam().in)), GetParam().expected);
}

const std::vector<printed_case> printed_cases = {
    printed_case{"worked_bulk_brass", example_1, "0.341429"},
    printed_case{"worked_factory_rounds", factory_example, "0.465465"},
    printed_case{"worked_thousand_primers",
                 load({32.99, 100, 34.99, 1, 42.99, 1000, 44.5, 6, 'n', 27.49, 20}), "0.82441"},
    printed_case{"worked_decimal_tie", example_4, "0.835313"},
    printed_case{"upper_case_yes_is_bulk", with(example_1, set(&load_inputs::bulk_brass, 'Y')),
                 "0.341429"},
    // Any other answer prices the case from factory rounds, here a 0/0 pair.
    printed_case{"other_answer_is_factory", with(example_1, set(&load_inputs::bulk_brass, 'N')),
                 NEGATIVE_NAN},
    printed_case{"bulk_ignores_factory_pair",
                 with(example_1, amount(&load_inputs::factory_box_cost, 99),
                      count(&load_inputs::rounds_per_box, 0)),
                 "0.341429"},
    printed_case{"factory_ignores_brass_pair",
                 with(factory_example, amount(&load_inputs::brass_pkg_cost, 99),
                      count(&load_inputs::casings_per_pkg, 0)),
                 "0.465465"},
    printed_case{"fractional_can", load({0, 1, 30, 1.5, 0, 1, 7000, 1, 'y', 0, 1}), "20"},
    printed_case{"no_powder_charge", with(example_1, amount(&load_inputs::load_grains, 0)), "0.32"},
    printed_case{"empty_can_and_no_charge",
                 with(example_1, amount(&load_inputs::powder_can_lbs, 0),
                      amount(&load_inputs::load_grains, 0)),
                 NEGATIVE_NAN},
    printed_case{"empty_can", with(example_1, amount(&load_inputs::powder_can_lbs, 0)), "inf"},
    printed_case{"no_reloads", with(example_1, count(&load_inputs::reloads_per_case, 0)), "inf"},
    printed_case{"no_reloads_free_brass",
                 with(example_1, count(&load_inputs::reloads_per_case, 0),
                      amount(&load_inputs::brass_pkg_cost, 0)),
                 NEGATIVE_NAN},
    printed_case{"no_bullets_per_box", with(example_1, count(&load_inputs::bullets_per_box, 0)),
                 "inf"},
    printed_case{"negative_bullet_cost",
                 with(example_1, amount(&load_inputs::bullet_box_cost, -25)), "-0.158571"},
    printed_case{"negative_infinity",
                 with(example_1, amount(&load_inputs::bullet_box_cost, -25),
                      count(&load_inputs::bullets_per_box, 0)),
                 "-inf"},
    printed_case{
        "opposite_infinities",
        with(example_1, amount(&load_inputs::bullet_box_cost, -25),
             count(&load_inputs::bullets_per_box, 0), count(&load_inputs::primers_per_box, 0)),
        NEGATIVE_NAN},
    // Entries whose estimate lies so near a decimal tie that another order or width of
    // the formula's operations prints another sixth digit; tools/formula_orders.cpp
    // finds them, and prints these rows again. The brass share left in extended
    // precision, not rounded to a double before the sum, prints 0.529241:
    printed_case{"brass_share_rounded_to_double",
                 load({80.1, 250, 70.91, 8, 15.59, 250, 36.4, 10, 'y', 100.39, 100}), "0.529242"},
    // The charge multiplied before the division by 7000 (or first of all): 3.68561.
    printed_case{"order_of_the_powder_chain",
                 load({64.5, 20, 56.34, 1.5, 13.31, 250, 63, 4, 'n', 27.73, 100}), "3.6856"},
    // The can divided by lbs x 7000 at once, or the terms summed in 18 of the 22 other
    // orders: 2.66824.
    printed_case{"powder_per_grain_in_two_divisions",
                 load({12.99, 20, 30.1, 1.5, 91.69, 100, 60.6, 4, 'n', 74.25, 20}), "2.66825"},
    // The other four, each of which sums the bullet last: 0.787328.
    printed_case{"bullet_summed_first",
                 load({21.16, 250, 92.05, 4, 92.42, 250, 26.2, 4, 'y', 98.75, 100}), "0.787327"},
    // Ordinary entries cannot show the brass chain's order, as its share is rounded to a
    // double; these brass prices are of many digits, and the bullet price puts the
    // estimate on a tie. The brass cost divided by count x reloads at once: 0.135026.
    printed_case{
        "brass_in_two_divisions",
        load({9.289900639949849, 250, 20.37, 5, 28.06, 500, 47.2, 50, 'n', 152.0340477381365, 213}),
        "0.135025"},
    // The brass cost divided by the reloads first: 0.45161.
    printed_case{
        "brass_divided_by_count_first",
        load({29.699975541596753, 250, 51.11, 3, 99.51, 500, 35, 29, 'n', 100.08235760607579, 71}),
        "0.451611"}};

INSTANTIATE_TEST_SUITE_P(cost_model, printed_estimate, testing::ValuesIn(printed_cases), by_name());

TEST(cost_model, rounds_to_nearest_whatever_direction_the_caller_left) {
    // A library or the caller may leave another rounding direction in place; the estimate
    // rounds to nearest all the same, and leaves the caller's direction as it was. The
    // estimates are printed at the direction of the start, as printing rounds by it too.
    // Where a direction does not hold, no caller can leave it: WebAssembly rounds to nearest
    // alone, and qemu-mips64el takes the setting and keeps to nearest. There the estimates are
    // checked at the direction in place, which must then be to nearest.
    const int at_start = std::fegetround();
    for (const int direction : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        std::vector<double> estimates(printed_cases.size());
        ASSERT_EQ(std::fesetround(direction), 0);
        const int in_place = std::fegetround();
        if (in_place != direction) {
            testing::Test::RecordProperty("direction_" + std::to_string(direction), "not held");
            EXPECT_EQ(in_place, FE_TONEAREST) << "direction " << direction << " was set";
        }
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            estimates[i] = estimate_round_cost(printed_cases[i].in);
        }
        const int after = std::fegetround();
        std::fesetround(at_start);
        EXPECT_EQ(after, in_place);
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            EXPECT_EQ(printed(estimates[i]), printed_cases[i].expected)
                << printed_cases[i].name << " at direction " << direction;
        }
    }
}

TEST(cost_model, extended_intermediates_decide_the_printed_digit) {
    // The same formula in double precision prints the sixth digit one lower. Each step is
    // stored as a double: where double arithmetic runs on the x87 unit (i686), an expression
    // may otherwise carry extended precision through to its end.
    const double per_casing = 20.0 / 50;
    const double brass_share = per_casing / 5;
    const double bullet = 35.0 / 50;
    const double per_lb = 35.0 / 8;
    const double per_grain = per_lb / 7000;
    const double powder = per_grain * 24.5;
    const double primer = 4.0 / 100;
    const double bullet_and_brass = bullet + brass_share;
    const double with_powder = bullet_and_brass + powder;
    const double doubles_only = with_powder + primer;
    ASSERT_EQ(printed(doubles_only), "0.835312");
    EXPECT_NE(estimate_round_cost(example_4), doubles_only);
    EXPECT_EQ(printed(estimate_round_cost(example_4)), "0.835313");
}

TEST(cost_model, zero_over_zero_is_not_a_number_with_sign_bit) {
    const double cost = estimate_round_cost(load({0, 0, 0, 1, 0, 1, 0, 1, 'y', 0, 1}));
    EXPECT_TRUE(std::isnan(cost));
    EXPECT_TRUE(std::signbit(cost));
}

TEST(cost_model, extended_type_is_the_one_the_platform_table_names) {
#ifdef VANTOREL_TABLE_EXTENDED
    const std::string decided = VANTOREL_X87 ? "hardware" : "software";
#ifdef VANTOREL_SOFT_EXTENDED
    EXPECT_EQ(decided, "software") << "the software type is forced";
#else
    EXPECT_EQ(decided, VANTOREL_TABLE_EXTENDED)
        << "cmake/platforms.txt names another extended type for this platform";
#endif
#else
    VANTOREL_SKIP("this build's platform is not a row of cmake/platforms.txt");
#endif
}

TEST(cost_model, counts_divide_as_reals) {
    // Integer division would make 1/3 of a dollar per bullet zero.
    EXPECT_EQ(printed(estimate_round_cost(load({1, 3, 0, 1, 0, 1, 0, 1, 'y', 0, 1}))), "0.333333");
}

#if VANTOREL_X87

TEST(cost_model, holds_whatever_precision_the_caller_left) {
    // Some systems start processes with the x87 unit at 53 bits, and libraries may leave it
    // so; the estimate must not depend on it, and must leave the caller's setting as it was.
    const unsigned short at_start = x87_control();
    const unsigned short double_precision =
        static_cast<unsigned short>((at_start & ~0x300) | 0x200);
    set_x87_control(double_precision);
    const double estimate = estimate_round_cost(example_4);
    const unsigned short after = x87_control();
    set_x87_control(at_start);
    EXPECT_EQ(printed(estimate), "0.835313");
    EXPECT_EQ(after, double_precision);
}

#endif

}  // namespace
