#ifndef VANTOREL_COST_FORMULA_H
#define VANTOREL_COST_FORMULA_H

#include "cost_model/extended.h"
#include "cost_model/load_inputs.h"

// The estimate is the sum of four terms, each written in the order that decides its
// rounding. The terms read the entries through entry(field), which gives an entry as the type
// real: the estimate runs them on the extended type, and the diagnosis of an estimate that is
// not finite runs the same terms on a type that notes each division by an entry that is 0.

// The entries as the arithmetic type real, which must hold every double and count exactly.
template <typename real>
struct entries_as {
    const load_inputs& in;
    template <typename Entry>
    real operator()(Entry load_inputs::*field) const {
        return real(in.*field);
    }
};

// The brass share is stored as a double before it joins the sum; the estimates the program
// prints depend on that rounding as much as on the extended intermediates.
template <typename real>
real stored_as_double(const real& x) {
    return real(to_double(x));
}

template <typename real, typename Entries>
real bullet_term(const Entries& entry) {
    return entry(&load_inputs::bullet_box_cost) / entry(&load_inputs::bullets_per_box);
}

template <typename real, typename Entries>
real powder_term(const Entries& entry) {
    return entry(&load_inputs::powder_can_cost) / entry(&load_inputs::powder_can_lbs) /
           real(grains_lb) * entry(&load_inputs::load_grains);
}

template <typename real, typename Entries>
real primer_term(const Entries& entry) {
    return entry(&load_inputs::primer_box_cost) / entry(&load_inputs::primers_per_box);
}

template <typename real, typename Entries>
real brass_term(const load_inputs& in, const Entries& entry) {
    const brass_pair brass = chosen_brass(in);
    return stored_as_double(entry(brass.cost) / entry(brass.count) /
                            entry(&load_inputs::reloads_per_case));
}

template <typename real, typename Entries>
real round_cost(const load_inputs& in, const Entries& entry) {
    const real bullet = bullet_term<real>(entry);
    const real powder = powder_term<real>(entry);
    const real primer = primer_term<real>(entry);
    const real brass = brass_term<real>(in, entry);
    return bullet + brass + powder + primer;
}

template <typename real>
double estimate_with(const load_inputs& in) {
    return to_double(round_cost<real>(in, entries_as<real>{in}));
}

#endif
