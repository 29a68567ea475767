#ifndef VANTOREL_MESSAGES_H
#define VANTOREL_MESSAGES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/entry_reading.h"
#include "dialogue/io_failure.h"
#include "dialogue/keys.h"

// Every message the dialogue writes to standard error, each made whole by one function, with
// its "vantorel: " and without its last line end. Typed text is quoted (see quoting.h). A
// message is broken into lines of at most message_columns, as a terminal counts them (wide
// characters and emoji take two, combining marks none); its first line starts with
// "vantorel: " and each further one with "vantorel:   ". Every line fits where the text
// quoted is 10 columns or fewer and an input line number has 4 digits or fewer.
constexpr std::size_t message_columns = 80;

// The columns that text takes on a terminal, by Unicode's tables of character widths.
std::size_t terminal_columns(std::string_view text);

// The entry a message is about: the short name of its question, and the input line it was
// read from when that is a file or a pipe. 0 at a terminal, where the screen shows it and
// somebody is there to type it again: only then does a message advise what to type next.
struct entry_place {
    std::string_view name;
    std::size_t line = 0;
    // How somebody there stops the run, as the front gives it; empty where nobody can.
    std::string_view stop = {};
};

// An entry that says what somebody who wants to stop would type: q, quit or exit.
bool looks_like_leaving(std::string_view typed);

// An entry that cannot be read as the number asked for; rest_dropped says that answers typed
// after it on its line were dropped with it, at a terminal.
std::string unreadable_number(const entry_place& place, std::string_view typed, number_kind kind,
                              reading why, bool rest_dropped);
// A word of letters typed after a number on its line, as for number_name's answer, which was
// kept as number; the question at place, which could not read it, is asked again.
std::string unit_after_number(const entry_place& place, std::string_view typed,
                              std::string_view number_name, std::string_view number,
                              bool rest_dropped);
// Such a word taken as a no to a yes/no question.
std::string unit_taken_as_reply(const entry_place& place, std::string_view typed,
                                std::string_view number_name, std::string_view number);
// At a terminal, an entry after a number on its line that is not a reply typed for the yes/no
// question it came to: the question is asked again.
std::string not_a_reply(const entry_place& place, std::string_view typed, bool rest_dropped);
// A key that sends an escape sequence, pressed at a number question.
std::string key_at_number(const entry_place& place, const key_press& key, bool rest_dropped);
// An entry too long to hold.
std::string entry_too_long(const entry_place& place, bool rest_dropped);
// Input saved as UTF-16, which no entry can be read from.
std::string input_is_utf16(std::size_t line);

// A number cut short where the next question can read what is left: taken is what made the
// number, left what the next question reads.
std::string left_for_next(const entry_place& place, std::string_view taken, std::string_view left,
                          std::string_view next_name);
// A number, at place, followed on its line by a group of three digits that answered the next
// question: perhaps one number typed with a space between its thousands.
std::string two_answers(const entry_place& place, std::string_view number, std::string_view group);
// At a terminal, such a group after a number before a yes/no question: the number, at place,
// is asked again.
std::string one_number_with_a_space(const entry_place& place, std::string_view number,
                                    std::string_view group, bool rest_dropped);
// A number below 0, which the estimate takes as it is.
std::string below_zero(const entry_place& place, std::string_view taken);

// A reply other than a plain Y, y, N or n, or one typed with more characters, taken whole: its
// first character decides, and the rest is not read. ends_run: the reply ends the run.
std::string reply_taken_whole(const entry_place& place, std::string_view typed, bool yes,
                              bool ends_run);
// A reply whose first character answers and whose rest is left for the next question.
std::string reply_left_for_next(const entry_place& place, std::string_view first, bool yes,
                                std::string_view left, std::string_view next_name);
// A key pressed for a reply: a no.
std::string key_as_reply(const entry_place& place, const key_press& key);

// An estimate that is not a finite number; zero_divisors are the entries that are 0 and
// divide, none when the entries are too large.
std::string estimate_not_finite(std::string_view printed, bool not_a_number,
                                const std::vector<entry_place>& zero_divisors, bool at_terminal);

// Input ended at the question at, inside the pass-th estimate of the run.
std::string input_ended_inside_estimate(const entry_place& place, std::size_t pass);
// From a file or pipe an unreadable entry ends the run, in its pass-th estimate.
std::string run_ends_at_unreadable_entry(std::size_t pass);
// With the system's reason, when it gave one.
std::string cannot_read_input(const io_failure& failure);
std::string cannot_write_output(const io_failure& failure);

#endif
