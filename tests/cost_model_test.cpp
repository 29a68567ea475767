#include "cost_model.h"
#include "extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// The estimate as the dialogue writes it: default formatting, six significant digits.
std::string printed(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

load_inputs bulk_load(double bullet_cost, int bullets, double powder_cost, double powder_lbs,
                      double grains, double primer_cost, int primers, int reloads,
                      double brass_cost, int casings) {
    load_inputs in;
    in.bullet_box_cost = bullet_cost;
    in.bullets_per_box = bullets;
    in.powder_can_cost = powder_cost;
    in.powder_can_lbs = powder_lbs;
    in.load_grains = grains;
    in.primer_box_cost = primer_cost;
    in.primers_per_box = primers;
    in.reloads_per_case = reloads;
    in.bulk_brass = 'y';
    in.brass_pkg_cost = brass_cost;
    in.casings_per_pkg = casings;
    return in;
}

load_inputs factory_load(double bullet_cost, int bullets, double powder_cost, double powder_lbs,
                         double grains, double primer_cost, int primers, int reloads,
                         double box_cost, int rounds) {
    load_inputs in = bulk_load(bullet_cost, bullets, powder_cost, powder_lbs, grains, primer_cost,
                               primers, reloads, 0, 0);
    in.bulk_brass = 'n';
    in.factory_box_cost = box_cost;
    in.rounds_per_box = rounds;
    return in;
}

struct printed_case {
    const char* name;
    load_inputs in;
    const char* expected;
};

const load_inputs example_1 = bulk_load(25, 100, 30, 1, 5, 3, 100, 5, 20, 100);
const load_inputs example_4 = bulk_load(35, 50, 35, 8, 24.5, 4, 100, 5, 20, 50);

load_inputs with_bulk_answer(load_inputs in, char answer) {
    in.bulk_brass = answer;
    return in;
}

void PrintTo(const printed_case& c, std::ostream* os) { *os << c.name; }

class printed_estimate : public testing::TestWithParam<printed_case> {};

TEST_P(printed_estimate, matches) {
    EXPECT_EQ(printed(estimate_round_cost(GetParam().in)), GetParam().expected);
}

load_inputs example_1_with_junk_factory_pair() {
    load_inputs in = example_1;
    in.factory_box_cost = 99;
    in.rounds_per_box = 0;
    return in;
}

load_inputs factory_with_junk_brass_pair() {
    load_inputs in = factory_load(18.5, 100, 27.99, 1, 24.5, 4.5, 100, 8, 22, 20);
    in.brass_pkg_cost = 99;
    in.casings_per_pkg = 0;
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    cost_model, printed_estimate,
    testing::Values(
        printed_case{"worked_bulk_brass", example_1, "0.341429"},
        printed_case{"worked_factory_rounds",
                     factory_load(18.5, 100, 27.99, 1, 24.5, 4.5, 100, 8, 22, 20), "0.465465"},
        printed_case{"worked_thousand_primers",
                     factory_load(32.99, 100, 34.99, 1, 44.5, 42.99, 1000, 6, 27.49, 20),
                     "0.82441"},
        printed_case{"worked_decimal_tie", example_4, "0.835313"},
        printed_case{"upper_case_yes_is_bulk", with_bulk_answer(example_1, 'Y'), "0.341429"},
        // Any other answer prices the case from factory rounds, here a 0/0 pair.
        printed_case{"other_answer_is_factory", with_bulk_answer(example_1, 'N'), "-nan"},
        printed_case{"bulk_ignores_factory_pair", example_1_with_junk_factory_pair(), "0.341429"},
        printed_case{"factory_ignores_brass_pair", factory_with_junk_brass_pair(), "0.465465"},
        printed_case{"fractional_can", bulk_load(0, 1, 30, 1.5, 7000, 0, 1, 1, 0, 1), "20"},
        printed_case{"no_powder_charge", bulk_load(25, 100, 30, 1, 0, 3, 100, 5, 20, 100), "0.32"},
        printed_case{"empty_can_and_no_charge", bulk_load(25, 100, 30, 0, 0, 3, 100, 5, 20, 100),
                     "-nan"},
        printed_case{"empty_can", bulk_load(25, 100, 30, 0, 5, 3, 100, 5, 20, 100), "inf"},
        printed_case{"no_reloads", bulk_load(25, 100, 30, 1, 5, 3, 100, 0, 20, 100), "inf"},
        printed_case{"no_reloads_free_brass", bulk_load(25, 100, 30, 1, 5, 3, 100, 0, 0, 100),
                     "-nan"},
        printed_case{"no_bullets_per_box", bulk_load(25, 0, 30, 1, 5, 3, 100, 5, 20, 100), "inf"},
        printed_case{"negative_bullet_cost", bulk_load(-25, 100, 30, 1, 5, 3, 100, 5, 20, 100),
                     "-0.158571"},
        printed_case{"negative_infinity", bulk_load(-25, 0, 30, 1, 5, 3, 100, 5, 20, 100), "-inf"},
        printed_case{"opposite_infinities", bulk_load(-25, 0, 30, 1, 5, 3, 0, 5, 20, 100), "-nan"},
        // Entries whose estimate lies so near a decimal tie that any other order of the
        // formula's operations prints another sixth digit; tools/formula_orders.cpp finds
        // them. The charge multiplied before the division by 7000 prints 1.88119:
        printed_case{"order_of_the_powder_chain",
                     factory_load(16.87, 100, 95.75, 0.5, 49, 63.73, 500, 4, 97.81, 100),
                     "1.88118"},
        // The can divided by lbs x 7000 at once, or the powder or primer term summed before
        // the bullet and brass: 0.740411.
        printed_case{"powder_per_grain_in_two_divisions",
                     factory_load(60.34, 250, 34.68, 3, 30.1, 11.89, 500, 8, 68.09, 20), "0.74041"},
        // The primer summed before the powder, brass or bullet: 2.82047.
        printed_case{"primer_summed_last",
                     factory_load(77.1, 50, 92.35, 1, 3.5, 75.83, 100, 1, 23.7, 50), "2.82048"},
        // The primer and powder terms swapped at the end of the sum: 1.26453.
        printed_case{"powder_summed_before_primer",
                     factory_load(17.53, 100, 31.5, 4, 61.8, 24.25, 100, 2, 77.72, 50), "1.26452"},
        // Ordinary entries cannot show the rest, so these prices are of many digits, the
        // bullet price set to put the estimate on a tie. The brass share summed after the
        // powder: 0.785452.
        printed_case{"brass_summed_before_powder",
                     bulk_load(25.959913558214406, 250, 28.68, 3, 41, 49.12, 100, 4,
                               152.16180997983383, 283),
                     "0.785453"},
        // The brass cost divided by the reloads first: 0.216038.
        printed_case{"brass_divided_by_count_first",
                     factory_load(12.319896325625095, 250, 64.05, 8, 61.2, 73.27, 1000, 10,
                                  90.91177487932357, 387),
                     "0.216039"},
        // The brass cost divided by count x reloads at once: 0.880881.
        printed_case{"brass_in_two_divisions",
                     factory_load(46.98004038044937, 100, 60.96, 0.5, 19, 70.22, 1000, 47,
                                  152.21459962183383, 326),
                     "0.88088"}),
    [](const testing::TestParamInfo<printed_case>& info) { return info.param.name; });

TEST(cost_model, brass_share_is_rounded_to_double_before_the_sum) {
    // (22 / 20) / 6 stored as a double, then summed in extended precision: left in
    // extended precision the share would give an estimate one double away.
    const load_inputs in = factory_load(25, 100, 30, 1, 5, 3, 100, 6, 22, 20);
    const extended share = extended(22.0) / extended(20) / extended(6);
    const extended bullet = extended(25.0) / extended(100);
    const extended powder = extended(30.0) / extended(1.0) / extended(7000) * extended(5.0);
    const extended primer = extended(3.0) / extended(100);
    const double unrounded_share = to_double(bullet + share + powder + primer);
    const double rounded_share = to_double(bullet + extended(to_double(share)) + powder + primer);
    ASSERT_NE(unrounded_share, rounded_share);
    EXPECT_EQ(estimate_round_cost(in), rounded_share);
}

TEST(cost_model, extended_intermediates_decide_the_printed_digit) {
    // The same formula in double precision prints the sixth digit one lower.
    const double brass_share = 20.0 / 50 / 5;
    const double doubles_only = 35.0 / 50 + brass_share + 35.0 / 8 / 7000 * 24.5 + 4.0 / 100;
    ASSERT_EQ(printed(doubles_only), "0.835312");
    EXPECT_NE(estimate_round_cost(example_4), doubles_only);
    EXPECT_EQ(printed(estimate_round_cost(example_4)), "0.835313");
}

TEST(cost_model, zero_over_zero_is_not_a_number_with_sign_bit) {
    const double cost = estimate_round_cost(bulk_load(0, 0, 0, 1, 0, 0, 1, 1, 0, 1));
    EXPECT_TRUE(std::isnan(cost));
    EXPECT_TRUE(std::signbit(cost));
}

TEST(cost_model, counts_divide_as_reals) {
    // Integer division would make 1/3 of a dollar per bullet zero.
    EXPECT_EQ(printed(estimate_round_cost(bulk_load(1, 3, 0, 1, 0, 0, 1, 1, 0, 1))), "0.333333");
}

}  // namespace
