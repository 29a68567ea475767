#ifndef VANTOREL_COST_MODEL_H
#define VANTOREL_COST_MODEL_H

#include <cstdint>
#include <variant>
#include <vector>

// The entries of one estimate. Money is in dollars as typed; nothing is rounded to cents.
struct load_inputs {
    double bullet_box_cost = 0;
    std::int32_t bullets_per_box = 0;
    double powder_can_cost = 0;
    double powder_can_lbs = 0;
    double primer_box_cost = 0;
    std::int32_t primers_per_box = 0;
    double load_grains = 0;
    std::int32_t reloads_per_case = 0;
    // The reply to the bulk-brass question: "Y" or "y" prices the case from a package of
    // brass, anything else from a box of factory rounds. Only the chosen pair is read.
    char bulk_brass = 'n';
    double brass_pkg_cost = 0;
    std::int32_t casings_per_pkg = 0;
    double factory_box_cost = 0;
    std::int32_t rounds_per_box = 0;
};

constexpr std::int32_t grains_lb = 7000;

bool is_yes(char answer);

// Where an entry stands in load_inputs: an amount or a count.
using entry_field = std::variant<double load_inputs::*, std::int32_t load_inputs::*>;

// The pair the case is priced from: the package of brass when bulk_brass is a yes, the box
// of factory rounds otherwise.
struct brass_pair {
    double load_inputs::*cost;
    std::int32_t load_inputs::*count;
};
brass_pair chosen_brass(const load_inputs& in);

// The entries that the estimate divides by and that are 0, in the formula's order. Each
// makes the estimate infinite or not a number; when none is 0, an estimate that is not
// finite comes from entries too large for it.
std::vector<entry_field> zero_divisors(const load_inputs& in);

// The cost of one round in dollars. Nothing is checked: a zero count or a zero
// powder_can_lbs gives an IEEE infinity or not-a-number, which flows into the result.
double estimate_round_cost(const load_inputs& in);

#endif
