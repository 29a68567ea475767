#ifndef VANTOREL_DIALOGUE_H
#define VANTOREL_DIALOGUE_H

#include <cstddef>
#include <iosfwd>

// The longest entry the dialogue holds; a longer one cannot be read. Lines may be of any
// length: only one entry at a time is held.
constexpr std::size_t max_entry_bytes = std::size_t{1} << 20;

// What main knows of where the streams lead.
struct console {
    // Somebody is there to answer a question asked again (a pseudo-terminal is a terminal
    // too). From a file or a pipe nobody is, so the first entry that cannot be read ends the
    // run instead, and each message names the input line of its entry.
    bool input_is_terminal = false;
    // Which streams show on the screen: every message must start at the start of a screen
    // line, whatever prompt or echoed input stands before it.
    bool output_is_terminal = false;
    bool error_is_terminal = false;
    // Tells, once input has ended, whether it ended through a failed read: the system's
    // reason, -1 for one unknown, 0 for a true end. A stream's bad state tells it too.
    int (*input_error)() = nullptr;
};

// Runs estimates on the given streams for as long as the user answers yes to "Again?".
// Returns the exit status: 0 on a normal end (the user declined, or input ended at the
// start of a pass or at the again question); 1 when input ended inside an estimate, when an
// entry from a file or pipe could not be read, when reading failed, or when writing to out
// failed. Every slip is explained on err where it happens.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, console where = {});

#endif
