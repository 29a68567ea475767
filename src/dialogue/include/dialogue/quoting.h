#ifndef VANTOREL_QUOTING_H
#define VANTOREL_QUOTING_H

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of a typed text that a message quotes; a longer text is cut there, at a
// character's start, and ends in "..." inside the quotes.
constexpr std::size_t quote_limit = 40;

// Typed text as a message quotes it, between double quotes. Printable ASCII and well-formed
// UTF-8 of printable characters stand as typed; every other byte is spelled \xNN: control
// bytes, DEL, C1 controls, malformed UTF-8, the characters that are invisible or change the
// direction of text, and the quote and backslash themselves. So nothing typed can move the
// cursor, change colours or hide itself in a message.
std::string quote(std::string_view typed);

#endif
