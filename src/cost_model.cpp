#include "cost_model.h"

#include "extended.h"

bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }

double estimate_round_cost(const load_inputs& in) {
    const bool bulk = is_yes(in.bulk_brass);
    const extended brass_cost(bulk ? in.brass_pkg_cost : in.factory_box_cost);
    const extended brass_count(bulk ? in.casings_per_pkg : in.rounds_per_box);

    // The brass share is stored as a double before it joins the sum; the estimates the
    // program prints depend on that rounding as much as on the extended intermediates.
    const double brass_share = to_double(brass_cost / brass_count / extended(in.reloads_per_case));

    const extended bullet = extended(in.bullet_box_cost) / extended(in.bullets_per_box);
    const extended powder = extended(in.powder_can_cost) / extended(in.powder_can_lbs) /
                            extended(grains_lb) * extended(in.load_grains);
    const extended primer = extended(in.primer_box_cost) / extended(in.primers_per_box);

    return to_double(bullet + extended(brass_share) + powder + primer);
}
