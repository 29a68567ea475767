// Feeds arbitrary bytes to the dialogue as its standard input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "dialogue.h"

namespace {

// Every read either takes at least one byte of input (a value, a reply, or the rest of a line
// it drops) or finds that input has ended or, from a file, that an entry cannot be read; both
// end the run. So there are at most size + 1 reads. After each, the dialogue writes a message
// about it at most, then the text up to the next read. A quoted text is at most 40 bytes, each
// spelled in at most 4: under 170 bytes with its quotes. The longest message about a read is
// a number cut short whose leftover the next question cannot read, at a terminal: four quotes
// (the part taken, the entry, the leftover, the rest of the line) under 680, two question names
// under 50 each and under 200 bytes of its own words, so under 1000. The text after it is a
// prompt (under 60), the advice and a prompt (under 150), the banner and first prompt (under
// 220), or, after the last entry of a pass, a message on a non-finite estimate (five causes
// and five entries, under 600) and the result block and Again? (under 200). The end adds a
// line end and two messages of under 100 bytes each. 2048 bytes a read covers it all.
constexpr std::size_t output_per_read = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // From a file; at a terminal, with messages and prompts on one screen and on separate ones.
    for (const console where : {console{false, false}, console{true, false}, console{true, true}}) {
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
