#ifndef VANTOREL_INPUT_H
#define VANTOREL_INPUT_H

#include <cstddef>
#include <string_view>

#include "session.h"

// The input side of a session: standard input as entries, runs of characters between white
// space, read one at a time. It writes nothing.

// What is still to be read of the current entry, after moving to the next one if none is
// left; false when input has ended.
bool at_next_value(session& s);
// The same, but moving only to an entry on the same input line: false when that line holds
// no more.
bool at_next_value_on_line(session& s);
// The next character of the current line that is not a blank, without reading on into its
// entry (only the blanks before it are taken); the end of input when the line holds no more.
int next_on_line(session& s);
std::string_view unread(const session& s);
// Marks that much more of the current entry as read.
void take_unread(session& s, std::size_t length);
// Drops the rest of the current entry and of its line; true when the line held more entries.
bool drop_rest_of_line(session& s);
// The input line where input ended: the line of the last character read.
std::size_t last_input_line(const session& s);

#endif
