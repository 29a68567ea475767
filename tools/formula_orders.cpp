// Finds ordinary entries whose printed estimate tells the cost formula's order of operations
// apart from each plausible other order: the powder and brass division chains grouped or
// reordered, the brass share left unrounded, and the four terms summed in any other order. Each
// printed difference lies near a decimal tie at the seventh digit, so the entries are searched for,
// not guessed.
//
//   formula_orders [ENTRY_SETS]
//
// Prints, for each other order, the first entries found and what each order prints, as a
// row for the printed-estimate table of the cost model's tests. Exits 1 if some order was
// not told apart within ENTRY_SETS (default 2000000) entry sets.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cost_model/cost_formula.h"
#include "cost_model/cost_model.h"

namespace {

struct terms {
    extended bullet, brass, powder, primer;
};

using powder_order = extended (*)(const load_inputs&);
using brass_order = extended (*)(const load_inputs&);

extended cost(double x) { return extended(x); }
extended count(std::int32_t n) { return extended(n); }

double brass_cost(const load_inputs& in) { return in.*chosen_brass(in).cost; }
std::int32_t brass_count(const load_inputs& in) { return in.*chosen_brass(in).count; }

// The formula's own chains, from its header, then the others.
extended powder_as_specified(const load_inputs& in) {
    return powder_term<extended>(entries_as<extended>{in});
}
extended powder_one_division(const load_inputs& in) {
    return cost(in.powder_can_cost) / (cost(in.powder_can_lbs) * count(grains_lb)) *
           cost(in.load_grains);
}
extended powder_charge_before_grains(const load_inputs& in) {
    return cost(in.powder_can_cost) / cost(in.powder_can_lbs) * cost(in.load_grains) /
           count(grains_lb);
}
extended powder_charge_first(const load_inputs& in) {
    return cost(in.powder_can_cost) * cost(in.load_grains) / cost(in.powder_can_lbs) /
           count(grains_lb);
}
// The brass share is stored as a double before the sum, except in the last of these.
extended brass_as_specified(const load_inputs& in) {
    return brass_term<extended>(in, entries_as<extended>{in});
}
extended brass_one_division(const load_inputs& in) {
    return extended(
        to_double(cost(brass_cost(in)) / (count(brass_count(in)) * count(in.reloads_per_case))));
}
extended brass_reloads_first(const load_inputs& in) {
    return extended(
        to_double(cost(brass_cost(in)) / count(in.reloads_per_case) / count(brass_count(in))));
}
extended brass_left_extended(const load_inputs& in) {
    return cost(brass_cost(in)) / count(brass_count(in)) / count(in.reloads_per_case);
}

// The sum in the order given by indices into bullet, brass, powder, primer.
double summed(const terms& t, const std::array<int, 4>& order) {
    const std::array<extended, 4> values{t.bullet, t.brass, t.powder, t.primer};
    extended sum = values[static_cast<std::size_t>(order[0])];
    for (std::size_t i = 1; i < 4; ++i) sum = sum + values[static_cast<std::size_t>(order[i])];
    return to_double(sum);
}

terms terms_of(const load_inputs& in, powder_order powder, brass_order brass) {
    const entries_as<extended> entry{in};
    return {bullet_term<extended>(entry), brass(in), powder(in), primer_term<extended>(entry)};
}

// One other order: the powder and brass chains it uses and the order of its sum.
struct other_order {
    std::string name;
    powder_order powder;
    brass_order brass;
    std::array<int, 4> sum_order;
    bool found;
};

constexpr std::array<int, 4> specified_sum{0, 1, 2, 3};

double estimate(const other_order& order, const load_inputs& in) {
    return summed(terms_of(in, order.powder, order.brass), order.sum_order);
}

// Whether the order's own chains give another powder or brass term for these entries; only
// then can the rest of the entries make the difference show.
bool changes_a_term(const other_order& order, const load_inputs& in) {
    if (order.sum_order != specified_sum) return true;
    const auto differ = [](const extended& a, const extended& b) {
        return to_double(a + b * extended(-1.0)) != 0;
    };
    if (order.brass != brass_as_specified) return differ(order.brass(in), brass_as_specified(in));
    return differ(order.powder(in), powder_as_specified(in));
}

std::string printed(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The shortest decimal that reads back as x.
std::string shortest(double x) {
    for (int digits = 6;; ++digits) {
        std::ostringstream out;
        out.precision(digits);
        out << x;
        if (std::stod(out.str()) == x || digits == 17) return out.str();
    }
}

std::string row(const load_inputs& in) {
    std::ostringstream out;
    out << (is_yes(in.bulk_brass) ? "bulk_load(" : "factory_load(") << shortest(in.bullet_box_cost)
        << ", " << in.bullets_per_box << ", " << shortest(in.powder_can_cost) << ", "
        << shortest(in.powder_can_lbs) << ", " << shortest(in.load_grains) << ", "
        << shortest(in.primer_box_cost) << ", " << in.primers_per_box << ", " << in.reloads_per_case
        << ", " << shortest(brass_cost(in)) << ", " << brass_count(in) << ")";
    return out.str();
}

// Prints the entries as a table row, with every order not yet told apart that they tell
// apart, and marks those orders found. Returns how many they were.
std::size_t report(std::vector<other_order>& others, const load_inputs& in, const char* how) {
    const std::string expected = printed(estimate_round_cost(in));
    std::ostringstream guards;
    std::size_t told_apart = 0;
    for (other_order& other : others) {
        if (other.found) continue;
        const std::string alternative = printed(estimate(other, in));
        if (alternative == expected) continue;
        other.found = true;
        ++told_apart;
        guards << "// " << other.name << " prints " << alternative << "\n";
    }
    if (told_apart > 0) {
        std::cout << guards.str() << "printed_case{\"NAME\", " << row(in) << ", \"" << expected
                  << "\"},  // " << how << "\n\n";
    }
    return told_apart;
}

// Entries as people type them: prices in cents, the usual box sizes, can sizes and charges.
struct entry_source {
    std::mt19937_64 rng{20261218};
    std::int32_t pick(std::uint64_t n) { return static_cast<std::int32_t>(rng() % n); }
    std::int32_t box_size(int first, int n) {
        static constexpr std::int32_t sizes[] = {20, 50, 100, 250, 500, 1000};
        return sizes[first + pick(static_cast<std::uint64_t>(n))];
    }

    void bullets_and_primers(load_inputs& in) {
        in.bullet_box_cost = (500 + pick(9500)) / 100.0;
        in.bullets_per_box = box_size(0, 4);
        in.primer_box_cost = (300 + pick(9700)) / 100.0;
        in.primers_per_box = box_size(2, 4);
    }
    void powder(load_inputs& in) {
        static constexpr double can_lbs[] = {0.5, 1, 1.5, 3, 4, 5, 8};
        in.powder_can_cost = (1500 + pick(8500)) / 100.0;
        in.powder_can_lbs = can_lbs[pick(7)];
        in.load_grains = (20 + pick(780)) / 10.0;
    }
    void brass(load_inputs& in) {
        in.reloads_per_case = 1 + pick(15);
        in.bulk_brass = pick(2) == 0 ? 'y' : 'n';
        in.brass_pkg_cost = (1000 + pick(19000)) / 100.0;
        in.casings_per_pkg = box_size(1, 5);
        in.factory_box_cost = (1500 + pick(8500)) / 100.0;
        in.rounds_per_box = box_size(0, 3);
    }
    load_inputs any() {
        load_inputs in;
        bullets_and_primers(in);
        powder(in);
        brass(in);
        return in;
    }
    // Brass priced to many digits, in packs of any size.
    load_inputs any_with_odd_brass() {
        load_inputs in = any();
        std::uniform_real_distribution<double> price(1, 200);
        in.brass_pkg_cost = price(rng);
        in.factory_box_cost = price(rng);
        in.casings_per_pkg = 1 + pick(1000);
        in.rounds_per_box = 1 + pick(1000);
        in.reloads_per_case = 1 + pick(50);
        return in;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t entry_sets = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
    // A change of one term shows in the printed estimate only when the sum lies near a decimal
    // tie; once a term differs, so many bullet and primer prices are tried around it.
    constexpr int sums_per_changed_term = 2000;

    std::vector<other_order> others{
        {"powder_one_division", powder_one_division, brass_as_specified, specified_sum, false},
        {"powder_charge_before_grains", powder_charge_before_grains, brass_as_specified,
         specified_sum, false},
        {"powder_charge_first", powder_charge_first, brass_as_specified, specified_sum, false},
        {"brass_one_division", powder_as_specified, brass_one_division, specified_sum, false},
        {"brass_reloads_first", powder_as_specified, brass_reloads_first, specified_sum, false},
        {"brass_left_extended", powder_as_specified, brass_left_extended, specified_sum, false},
    };
    const char* const term_names[] = {"bullet", "brass", "powder", "primer"};
    std::array<int, 4> order = specified_sum;
    while (std::next_permutation(order.begin(), order.end())) {
        // Addition commutes: swapping the first two terms alone is the same sum.
        if (order[2] == specified_sum[2] && order[3] == specified_sum[3]) continue;
        std::string name = "sum";
        for (const int t : order) name += std::string("_") + term_names[t];
        others.push_back({name, powder_as_specified, brass_as_specified, order, false});
    }
    std::size_t left = others.size();

    entry_source source;
    for (std::uint64_t i = 0; i < entry_sets && left > 0; ++i) {
        const load_inputs first = source.any();
        for (const other_order& other : others) {
            if (other.found || !changes_a_term(other, first)) continue;
            const int tries = other.sum_order != specified_sum ? 1 : sums_per_changed_term;
            load_inputs in = first;
            for (int t = 0; t < tries && !other.found; ++t) {
                if (t > 0) source.bullets_and_primers(in);
                if (printed(estimate(other, in)) != printed(estimate_round_cost(in))) {
                    left -= report(others, in, "ordinary entries");
                }
            }
        }
    }

    // What ordinary entries cannot tell apart may still differ for others: brass priced to
    // many digits, and a bullet price set so that the estimate lies on a decimal tie at its
    // seventh digit, then moved a unit in the last place at a time.
    for (std::uint64_t i = 0; i < entry_sets && left > 0; ++i) {
        load_inputs in = source.any_with_odd_brass();
        const bool worth_steering = std::any_of(
            others.begin(), others.end(),
            [&](const other_order& other) { return !other.found && changes_a_term(other, in); });
        if (!worth_steering) continue;
        const double estimate_now = estimate_round_cost(in);
        const double step = std::pow(10.0, std::floor(std::log10(estimate_now)) - 5);
        const double tie = (std::floor(estimate_now / step) + 0.5) * step;
        in.bullet_box_cost += (tie - estimate_now) * in.bullets_per_box;
        for (int ulps = 0; ulps < 64 && left > 0; ++ulps) {
            in.bullet_box_cost = std::nextafter(in.bullet_box_cost, HUGE_VAL);
            left -= report(others, in, "steered to a tie");
        }
    }

    for (const other_order& other : others) {
        if (!other.found) std::cout << "not told apart: " << other.name << "\n";
    }
    return left == 0 ? 0 : 1;
}
