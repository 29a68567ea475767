#include "dialogue/session.h"

session::session(std::istream& input, std::ostream& output, std::ostream& errors,
                 const console& where)
    : in(input), out(output), err(errors), where(where) {}
