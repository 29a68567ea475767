#ifndef VANTOREL_SESSION_H
#define VANTOREL_SESSION_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "dialogue/console.h"
#include "dialogue/io_failure.h"

// The whole state of a run: its streams, where reading stands, and what the screen shows.
// The input side (input.h) reads one entry at a time, so that no line, however long, is held
// whole; the output side (output.h) writes the dialogue and its messages.
struct session {
    session(std::istream& input, std::ostream& output, std::ostream& errors, const console& where);

    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    console where;

    // The entry being read, a run of characters up to the next white space; the part from
    // unread_from on is still to be read. Of a longer entry, max_entry_bytes are held.
    std::string entry;
    std::size_t unread_from = 0;
    bool entry_too_long = false;
    bool entry_utf16 = false;
    std::size_t entry_line = 0;
    // The input line the next character belongs to, whether any of that line was read, and
    // how many lines were begun: at a terminal each was typed and echoed, up to its Enter.
    std::size_t line = 1;
    bool inside_line = false;
    bool read_any = false;
    std::size_t lines_begun = 0;
    bool ended = false;
    // Input ended inside a line typed at a terminal: the cursor stands after its echo until
    // the output side ends that line.
    bool ended_inside_typed_line = false;
    io_failure read_failure;

    // Where standard output and standard error meet (see console), the last write there left
    // its line open: a prompt stands on it. The echo of a line typed after it, begun once
    // lines_begun passed lines_begun_at_open, closes it, unless the lines of the read were
    // waiting, whole, before its prompt went out: their echo then stands before it.
    bool line_open = false;
    std::size_t lines_begun_at_open = 0;
    bool lines_typed_ahead = false;
    io_failure write_failure;
};

#endif
