/*
 * Tells a yes reply and runs the cost formula with extended intermediates.
 */
#include "cost_model.h"

#include "cost_formula.h"

bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }

double estimate_round_cost(const load_inputs& in) { return estimate_with<extended>(in); }
