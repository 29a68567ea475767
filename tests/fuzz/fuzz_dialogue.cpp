// Feeds arbitrary bytes to the dialogue as its standard input.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/entry_reading.h"
#include "dialogue/keys.h"
#include "dialogue/messages.h"
#include "dialogue/questions.h"
#include "dialogue/quoting.h"

namespace {

// The longest message there can be: each message of the messages unit made with the longest
// texts it can be given. A quote holds at most quote_limit bytes of what was typed, each
// spelled in 4 when it is a control byte; the longest name is a question's; a line number or
// a pass number has at most 20 digits.
std::size_t longest_message() {
    const std::string typed(quote_limit + 1, '\x01');
    std::string_view name;
    for (const question& q : questions) {
        if (q.name.size() > name.size()) name = q.name;
    }
    const std::size_t most = static_cast<std::size_t>(-1);
    const entry_place place{name, most};
    const key_press key{3, "the Page Down key", false};
    std::vector<entry_place> every_entry(questions.size());
    for (std::size_t row = 0; row < questions.size(); ++row) {
        every_entry[row] = {questions[row].name, most};
    }
    const std::vector<std::string> made = {
        unreadable_number(place, typed, number_kind::real, reading::out_of_range, true),
        unit_after_number({name, 0}, typed, name, typed, true),
        unit_taken_as_reply(place, typed, name, typed),
        not_a_reply(place, typed, true),
        key_at_number(place, key, true),
        entry_too_long(place, true),
        input_is_utf16(most),
        left_for_next(place, typed, typed, name),
        two_answers({name, 0}, typed, typed),
        one_number_with_a_space(place, typed, typed, true),
        below_zero(place, typed),
        reply_taken_whole({name, 0}, typed, false, false),
        reply_taken_whole(place, typed, false, true),
        reply_left_for_next(place, typed, false, typed, name),
        key_as_reply(place, key),
        estimate_not_finite("-nan", true, every_entry, false),
        estimate_not_finite("-nan", true, {every_entry.size(), {name, 0}}, true),
        input_ended_inside_estimate(place, most),
        run_ends_at_unreadable_entry(most),
        cannot_read_input({true, EISDIR}),
        cannot_write_output({true, ENOSPC}),
    };
    std::size_t longest = 0;
    for (const std::string& message : made) longest = std::max(longest, message.size());
    return longest;
}

std::size_t longest_prompt() {
    std::size_t longest = 0;
    for (const question& q : questions) longest = std::max(longest, q.prompt.size());
    return longest;
}

// Every read either takes at least one byte of input (a value, a reply, or the entry it
// cannot read, with the rest of its line at a terminal) or finds that input has ended, or,
// from a file, that an entry cannot be read; both end the run. So there are at most size + 1
// reads. The most a read writes: the banner, the advice or the estimate's block before its
// question (under 512 bytes), that question's prompt and the next one's, and at most five
// messages, each with a line end before and after it: three notes on an answer, or one on an
// entry that cannot be read and the run's end, or the estimate's and a failed write's.
std::size_t output_per_read() { return 512 + 2 * longest_prompt() + 5 * (longest_message() + 2); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // From a file, with and without a screen for prompts and messages, and into one log of
    // both; at a terminal, with both on its screen (lines typed ahead or not) and with neither.
    const auto streams = [](bool input, bool screen, bool joined, bool (*waiting)()) {
        console c;
        c.input_is_terminal = input;
        c.output_is_terminal = screen;
        c.error_is_terminal = screen;
        c.errors_join_output = joined;
        c.line_waiting = waiting;
        return c;
    };
    const auto typed_ahead = [] { return true; };
    for (const console where :
         {streams(false, false, false, nullptr), streams(false, true, true, nullptr),
          streams(false, false, true, nullptr), streams(true, false, false, nullptr),
          streams(true, true, true, nullptr), streams(true, true, true, typed_ahead)}) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        std::ostringstream out;
        std::ostringstream err;
        const int status = run_dialogue(in, out, err, where);
        if (status != 0 && status != 1) {
            std::cerr << "exit status " << status << '\n';
            std::abort();
        }
        const std::size_t written = out.str().size() + err.str().size();
        static const std::size_t per_read = output_per_read();
        if (written > per_read * (size + 1)) {
            std::cerr << written << " bytes written for " << size << " bytes of input\n";
            std::abort();
        }
    }
    return 0;
}
