#ifndef VANTOREL_SESSION_H
#define VANTOREL_SESSION_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "dialogue/io_failure.h"
#include "dialogue/screen.h"

// The input side of a run, and the screen it is shown on. The input side (input.h) reads one
// entry at a time, so that no line, however long, is held whole; it writes nothing.
struct session {
    session(std::istream& input, bool typed, io_failure (*failure)(), screen& on)
        : in(input), typed_input(typed), input_failure(failure), shown(on) {}

    std::istream& in;
    // Somebody types the input and is there to answer a question asked again: a terminal.
    bool typed_input = false;
    // Tells, once input has ended, whether it ended through a failed read (see dialogue.h).
    io_failure (*input_failure)() = nullptr;
    screen& shown;

    // The entry being read, a run of characters up to the next white space; the part from
    // unread_from on is still to be read. Of a longer entry, max_entry_bytes are held.
    std::string entry;
    std::size_t unread_from = 0;
    bool entry_too_long = false;
    bool entry_utf16 = false;
    std::size_t entry_line = 0;
    // The input line the next character belongs to, and whether any of that line was read.
    std::size_t line = 1;
    bool inside_line = false;
    bool read_any = false;
    bool ended = false;
    // What the screen follows of the lines typed.
    typed_lines typed;
    io_failure read_failure;
};

#endif
