#ifndef VANTOREL_OUTPUT_H
#define VANTOREL_OUTPUT_H

#include <string>
#include <string_view>

#include "dialogue/session.h"

// The output side of a session: the dialogue on standard output, the messages on standard
// error, each message on a line of its own wherever the two streams meet. It reads nothing.

// Before each read of an answer: the prompts written go on screen, so that nobody waits for a
// prompt still in a buffer, and whether a line was typed ahead of them is noted.
void before_answer(session& s);
// Before reading on in a line: the prompts written go on screen.
void show_prompts(session& s);
// Writes a prompt, which leaves its line open.
void prompt(session& s, std::string_view text);
// Writes text on out that ends with a line end.
void print_lines(session& s, std::string_view text);
// Writes a message on err on a line of its own, after what stands before it on out.
void report(session& s, const std::string& message);
// After the last read: the end of a typed line that input ended inside, if it is not ended.
void finish_output(session& s);

#endif
