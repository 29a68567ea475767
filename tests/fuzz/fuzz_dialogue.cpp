// Feeds arbitrary bytes to the dialogue as its standard input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "dialogue/dialogue.h"

namespace {

// Every read either takes at least one byte of input (a value, a reply, or the entry it
// cannot read, with the rest of its line at a terminal) or finds that input has ended, or,
// from a file, that an entry cannot be read; both end the run. So there are at most size + 1
// reads. A quoted text is at most 40 bytes, each spelled in at most 4: under 170 bytes with
// its quotes; a message starts with under 40 bytes of "vantorel: ", its input line and its
// entry's name. The most a read writes: a number with a leftover for the next question and
// below 0, two messages of two quotes and one (under 420 and 260); or a number whose leftover
// the next question cannot read, that question's prompt (under 60) and a message of one
// quote (under 300); or a reply with a leftover (under 420). The text after it is a prompt
// (under 60), the advice and a prompt (under 150), the banner and first prompt (under 220),
// or, after the last entry of a pass, a message on a non-finite estimate (under 170) and the
// result block and Again? (under 200). Line ends that start messages on a screen line add a
// few bytes. The end adds a line end and two messages of under 100 bytes each. 2048 bytes a
// read covers it all.
constexpr std::size_t output_per_read = 2048;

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
        if (written > output_per_read * (size + 1)) {
            std::cerr << written << " bytes written for " << size << " bytes of input\n";
            std::abort();
        }
    }
    return 0;
}
