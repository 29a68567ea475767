#ifndef VANTOREL_CONSOLE_H
#define VANTOREL_CONSOLE_H

#include <cstddef>

#include "dialogue/io_failure.h"

// The longest entry the dialogue holds; a longer one cannot be read. Lines may be of any
// length: only one entry at a time is held.
constexpr std::size_t max_entry_bytes = std::size_t{1} << 20;

// What main knows of where the streams lead.
struct console {
    // Somebody is there to answer a question asked again (a pseudo-terminal is a terminal
    // too). From a file or a pipe nobody is, so the first entry that cannot be read ends the
    // run instead, and each message names the input line of its entry.
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool error_is_terminal = false;
    // Standard error leads where standard output does: to one terminal, or into one file or
    // pipe (a log made with 2>&1). A message must then start a line of its own there,
    // whatever prompt stands before it.
    bool errors_join_output = false;
    // At a terminal: whether a whole line is already waiting to be read, typed ahead or
    // pasted, so that the terminal echoed it before the prompt about to be written. Asked
    // only at a terminal, once a read, while a prompt's line is open. Null: a line is never
    // waiting, as where the terminal echoes a line only once it is read.
    bool (*line_waiting)() = nullptr;
    // Tells, once input has ended, whether it ended through a failed read, and the system's
    // reason if it gave one. A stream's bad state tells it too.
    io_failure (*input_failure)() = nullptr;
    // Told which question, by its row of the table of questions, is asked each time its
    // answer is about to be read: a front that is not a console, such as the page, shows from
    // it what kind of answer is due.
    void (*asking)(std::size_t row) = nullptr;
};

#endif
