#ifndef VANTOREL_DIALOGUE_H
#define VANTOREL_DIALOGUE_H

#include <cstddef>
#include <iosfwd>

#include "dialogue/console.h"
#include "dialogue/io_failure.h"
#include "dialogue/screen.h"

// The longest entry the dialogue holds; a longer one cannot be read. Lines may be of any
// length: only one entry at a time is held.
constexpr std::size_t max_entry_bytes = std::size_t{1} << 20;

// What the dialogue reads its answers from.
struct dialogue_input {
    std::istream& in;
    // Somebody types it, and is there to answer a question asked again (a terminal, a
    // pseudo-terminal too). From a file or a pipe nobody is, so the first entry that cannot
    // be read ends the run instead, and each message names the input line of its entry.
    bool typed = false;
    // Tells, once input has ended, whether it ended through a failed read, and the system's
    // reason if it gave one. The stream's bad state tells it too.
    io_failure (*failure)() = nullptr;
};

// Runs estimates for as long as the user answers yes to "Again?", reading from input and
// telling shown what happens. Every slip is told where it happens. The run ends normally when
// the user declines, or input ends at the start of a pass or at the again question; otherwise
// when input ends inside a pass, an entry from a file or pipe cannot be read, reading fails,
// or writing fails.
run_outcome run_dialogue(const dialogue_input& input, screen& shown);

// The console's dialogue: on out and err as a terminal and a log of them show it, where shows
// where they lead (see console.h). Returns the exit status of the outcome.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, const console& where = {});

#endif
