#ifndef VANTOREL_COST_MODEL_H
#define VANTOREL_COST_MODEL_H

#include <vector>

#include "cost_model/load_inputs.h"

// The cost of one round in dollars. Nothing is checked: a zero count or a zero
// powder_can_lbs gives an IEEE infinity or not-a-number, which flows into the result.
double estimate_round_cost(const load_inputs& in);

// The entries that the estimate divides by and that are 0, in the formula's order. Each
// makes the estimate infinite or not a number; when none is 0, an estimate that is not
// finite comes from entries too large for it.
std::vector<entry_field> zero_divisors(const load_inputs& in);

#endif
