#ifndef VANTOREL_OUTPUT_H
#define VANTOREL_OUTPUT_H

#include <string>
#include <string_view>

#include "dialogue/session.h"

// The output side of a session: the dialogue on standard output, the messages on standard
// error, each message on a line of its own wherever the two streams meet. It reads nothing.

// Before each read: the prompts written go on screen, so that nobody waits for a prompt
// still in a buffer.
void before_read(session& s);
// Writes a prompt, which leaves its line open.
void prompt(session& s, std::string_view text);
// Writes text on out that ends with a line end.
void print_lines(session& s, std::string_view text);
// Writes a message on err on a line of its own, after what stands before it on out.
void report(session& s, const std::string& message);
// After the last read: the end of a typed line that input ended inside, and the reason of a
// failed write, if any.
void finish_output(session& s);

#endif
