#ifndef VANTOREL_DIALOGUE_H
#define VANTOREL_DIALOGUE_H

#include <iosfwd>

#include "dialogue/console.h"

// Runs estimates on the given streams for as long as the user answers yes to "Again?".
// Returns the exit status: 0 on a normal end (the user declined, or input ended at the
// start of a pass or at the again question); 1 when input ended inside an estimate, when an
// entry from a file or pipe could not be read, when reading failed, or when writing to out
// failed. Every slip is explained on err where it happens.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, const console& where = {});

#endif
