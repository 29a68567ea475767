#ifndef VANTOREL_COST_MODEL_H
#define VANTOREL_COST_MODEL_H

#include <cstdint>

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

// The cost of one round in dollars. Nothing is checked: a zero count or a zero
// powder_can_lbs gives an IEEE infinity or not-a-number, which flows into the result.
double estimate_round_cost(const load_inputs& in);

#endif
