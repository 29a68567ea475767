#ifndef VANTOREL_CONSOLE_H
#define VANTOREL_CONSOLE_H

#include <cstddef>

#include "dialogue/io_failure.h"

// What the console's front knows of where the process's streams lead.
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
};

#endif
