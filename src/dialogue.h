#ifndef VANTOREL_DIALOGUE_H
#define VANTOREL_DIALOGUE_H

#include <cstddef>
#include <iosfwd>

// The longest input line the dialogue reads. A longer one is reported and skipped whole,
// and the question it would have answered is asked again.
constexpr std::size_t max_line_bytes = std::size_t{1} << 20;

// Runs estimates on the given streams for as long as the user answers yes to "Again?".
// Returns the exit status: 0 on a normal end (the user declined, or input ended at the
// start of a pass or at the again question); 1 when input ended inside an estimate or
// when writing to out failed. Unreadable entries and other slips are reported on err; an
// unreadable entry is asked again. err_on_screen says that err and out show on one terminal,
// so that a message after a prompt answered from earlier text starts on a line of its own.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err,
                 bool err_on_screen = false);

#endif
