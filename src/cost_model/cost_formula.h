#ifndef VANTOREL_COST_FORMULA_H
#define VANTOREL_COST_FORMULA_H

#include "extended.h"
#include "load_inputs.h"

// The estimate with intermediates of type real, which must hold every double and count
// exactly. Each step is written in the order that decides its rounding.
template <typename real>
double estimate_with(const load_inputs& in) {
    const brass_pair brass = chosen_brass(in);
    const real brass_cost(in.*brass.cost);
    const real brass_count(in.*brass.count);

    // The brass share is stored as a double before it joins the sum; the estimates the
    // program prints depend on that rounding as much as on the extended intermediates.
    const double brass_share = to_double(brass_cost / brass_count / real(in.reloads_per_case));

    const real bullet = real(in.bullet_box_cost) / real(in.bullets_per_box);
    const real powder =
        real(in.powder_can_cost) / real(in.powder_can_lbs) / real(grains_lb) * real(in.load_grains);
    const real primer = real(in.primer_box_cost) / real(in.primers_per_box);

    return to_double(bullet + real(brass_share) + powder + primer);
}

#endif
