#ifndef VANTOREL_CONSOLE_H
#define VANTOREL_CONSOLE_H

#include <cstddef>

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

#endif
