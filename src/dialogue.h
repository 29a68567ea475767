#ifndef VANTOREL_DIALOGUE_H
#define VANTOREL_DIALOGUE_H

#include <cstddef>
#include <iosfwd>

// The longest input line the dialogue reads. A longer one is reported and skipped whole.
constexpr std::size_t max_line_bytes = std::size_t{1} << 20;

// What main knows of where the streams lead.
struct console {
    // Standard input is a terminal (a pseudo-terminal is one too): somebody is there to answer
    // a question asked again. From a file or a pipe nobody is, so the first entry that cannot
    // be read ends the run instead.
    bool input_is_terminal = false;
    // Standard output and standard error show on one terminal: a message after a prompt
    // answered from text typed earlier starts on a line of its own.
    bool err_on_screen = false;
};

// Runs estimates on the given streams for as long as the user answers yes to "Again?".
// Returns the exit status: 0 on a normal end (the user declined, or input ended at the
// start of a pass or at the again question); 1 when input ended inside an estimate, when an
// entry from a file or pipe could not be read, or when writing to out failed. Every slip is
// explained on err where it happens.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, console where = {});

#endif
