// The cost model: the estimate of one round, carried in the x86 extended format whatever
// the platform, and the entries that keep it from being a finite number.
#include "cost_model/cost_model.h"

#include <optional>

#include "cost_model/cost_formula.h"

namespace {

// A value of the formula run for its divisions alone: an entry that is 0, or nothing of
// note. A division by an entry that is 0 notes the entry, in the order the formula divides.
struct zero_watch {
    explicit zero_watch(double) {}  // a constant, or what the formula has worked out
    zero_watch(std::vector<entry_field>& noted, entry_field zero_entry)
        : noted(&noted), zero_entry(zero_entry) {}

    std::vector<entry_field>* noted = nullptr;  // where a division by this entry is noted
    std::optional<entry_field> zero_entry;
};

zero_watch operator/(const zero_watch&, const zero_watch& divisor) {
    if (divisor.zero_entry) divisor.noted->push_back(*divisor.zero_entry);
    return zero_watch(0);
}
zero_watch operator*(const zero_watch&, const zero_watch&) { return zero_watch(0); }
zero_watch operator+(const zero_watch&, const zero_watch&) { return zero_watch(0); }
zero_watch stored_as_double(const zero_watch& x) { return x; }

struct zero_entries {
    const load_inputs& in;
    std::vector<entry_field>& noted;
    template <typename Entry>
    zero_watch operator()(Entry load_inputs::*field) const {
        return in.*field == 0 ? zero_watch(noted, field) : zero_watch(0);
    }
};

}  // namespace

std::vector<entry_field> zero_divisors(const load_inputs& in) {
    std::vector<entry_field> zeros;
    round_cost<zero_watch>(in, zero_entries{in, zeros});
    return zeros;
}

#if VANTOREL_X87

namespace {

// The x87 unit rounds each result to the width its precision control names, whatever the
// type says: a process or library may leave it at 53 bits, and the estimate then loses the
// extended intermediates it depends on. The estimate sets the exception masks, 64 bits and
// rounding to nearest (see x87_control).
constexpr unsigned short x87_settings_mask = 0x0f3f;
constexpr unsigned short x87_estimate_settings = 0x033f;

}  // namespace

double estimate_round_cost(const load_inputs& in) {
    const unsigned short callers = x87_control();
    const unsigned short ours =
        static_cast<unsigned short>((callers & ~x87_settings_mask) | x87_estimate_settings);
    // The clobber keeps the entries from being read before the settings change, and the
    // result as an operand keeps it from being computed after they are restored.
    set_x87_control(ours);
    const double cost = estimate_with<extended>(in);
    __asm__ volatile("fldcw %0" : : "m"(callers), "m"(cost) : "memory");
    return cost;
}

#else

double estimate_round_cost(const load_inputs& in) { return estimate_with<extended>(in); }

#endif
