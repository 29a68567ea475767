#ifndef VANTOREL_SESSION_H
#define VANTOREL_SESSION_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "dialogue/console.h"

// The whole state of a run: its streams, where reading stands, and what the screen shows.
// Input is read one entry at a time, so that no line, however long, is held whole.
struct session {
    session(std::istream& input, std::ostream& output, std::ostream& errors, const console& screen);

    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    console where;
    // The entry being read, a run of characters up to the next white space; the part from
    // at on is still to be read. Of a longer entry, max_entry_bytes are held.
    std::string entry;
    std::size_t at = 0;
    bool entry_too_long = false;
    bool entry_utf16 = false;
    std::size_t entry_line = 0;
    // The input line the next character belongs to, and whether any of that line was read.
    std::size_t line = 1;
    bool inside_line = false;
    bool read_any = false;
    bool ended = false;
    // How input ended: 0 at its end, the system's reason (-1: unknown) when a read failed.
    int read_error = 0;
    // Where standard output and standard error meet (see console), the last line written
    // there is open: a prompt stands on it, or input that ended inside a typed line.
    bool line_open = false;
    // The lines read for this answer were waiting, whole, before its prompt was written: at
    // a terminal their echo then stands before the prompt, whose line they leave open.
    bool line_typed_ahead = false;
    // errno of the first failed write to out: -1 before any, 0 when the system gave none.
    int write_error = -1;
};

// Flushes out before a read, so that its prompt is on screen, and keeps the reason of a
// failed write. Then what is still to be read of the current entry, after moving to the next
// one if none is left; false when input has ended.
bool at_next_value(session& s);
std::string_view unread(const session& s);
// Drops the rest of the current entry and of its line; true when the line held more entries.
bool drop_rest_of_line(session& s);
// The input line where input ended: the line of the last character read.
std::size_t last_input_line(const session& s);

// Writes a prompt, which leaves its line open.
void prompt(session& s, std::string_view text);
// Writes text on out that ends with a line end.
void print_lines(session& s, std::string_view text);
// Writes a message on err on a line of its own, after what stands before it on out.
void report(session& s, const std::string& message);
// Keeps the reason of the first failed write to out.
void note_write_error(session& s);

#endif
