#ifndef VANTOREL_LOAD_INPUTS_H
#define VANTOREL_LOAD_INPUTS_H

#include <cstdint>
#include <variant>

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

inline bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }

// Where an entry stands in load_inputs: an amount or a count.
using entry_field = std::variant<double load_inputs::*, std::int32_t load_inputs::*>;

// The pair the case is priced from: the package of brass when bulk_brass is a yes, the box
// of factory rounds otherwise.
struct brass_pair {
    double load_inputs::*cost;
    std::int32_t load_inputs::*count;
};

inline brass_pair chosen_brass(const load_inputs& in) {
    if (is_yes(in.bulk_brass)) return {&load_inputs::brass_pkg_cost, &load_inputs::casings_per_pkg};
    return {&load_inputs::factory_box_cost, &load_inputs::rounds_per_box};
}

#endif
