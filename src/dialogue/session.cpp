#include "dialogue/session.h"

// Made once, by run_dialogue, from its own parameters of the same names and order.
session::session(std::istream& input,
                 std::ostream& output,  // NOLINT(bugprone-easily-swappable-parameters)
                 std::ostream& errors, const console& where)
    : in(input), out(output), err(errors), where(where) {}
