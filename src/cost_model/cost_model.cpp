// The cost model: the estimate of one round, carried in the x86 extended format whatever
// the platform, and the entries that keep it from being a finite number.
#include "cost_model.h"

#include "cost_formula.h"

// The divisors of estimate_with, in its cost_formula.h: a count, or the can's pounds, that
// is 0 gives an infinity or not-a-number that no other term can undo.
std::vector<entry_field> zero_divisors(const load_inputs& in) {
    const entry_field divisors[] = {&load_inputs::bullets_per_box, &load_inputs::powder_can_lbs,
                                    &load_inputs::primers_per_box, chosen_brass(in).count,
                                    &load_inputs::reloads_per_case};
    std::vector<entry_field> zeros;
    for (const entry_field& divisor : divisors) {
        if (std::visit([&](auto field) { return in.*field == 0; }, divisor))
            zeros.push_back(divisor);
    }
    return zeros;
}

#if VANTOREL_X87

namespace {

// The x87 unit rounds each result to the width its precision control names, whatever the
// type says: a process or library may leave it at 53 bits, and the estimate then loses the
// extended intermediates it depends on. Bits 0-5 mask the exceptions, 8-9 are the
// precision (11: 64 bits), 10-11 the rounding (00: to nearest, ties to even).
constexpr unsigned short x87_settings_mask = 0x0f3f;
constexpr unsigned short x87_estimate_settings = 0x033f;

unsigned short x87_control() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

}  // namespace

double estimate_round_cost(const load_inputs& in) {
    const unsigned short callers = x87_control();
    const unsigned short ours =
        static_cast<unsigned short>((callers & ~x87_settings_mask) | x87_estimate_settings);
    // The memory clobber keeps the entries from being read before the settings change, and
    // the result as an operand keeps it from being computed after they are restored.
    __asm__ volatile("fldcw %0" : : "m"(ours) : "memory");
    const double cost = estimate_with<extended>(in);
    __asm__ volatile("fldcw %0" : : "m"(callers), "m"(cost) : "memory");
    return cost;
}

#else

double estimate_round_cost(const load_inputs& in) { return estimate_with<extended>(in); }

#endif
