// Feeds arbitrary bytes to the dialogue as its standard input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "dialogue.h"

namespace {

// Every read either takes at least one byte of input (a value, or the rest of a line it
// could not read) or finds that input has ended, which ends the run. So there are at most
// size + 1 reads, and between two reads the dialogue writes at most one chunk: the banner
// and first prompt (218 bytes); the result block and again question (under 200) after a
// message on a non-finite estimate (under 400: five causes of under 80); the advice and
// bulk-brass question (140); or a message and a prompt (under 60). The longest message quotes
// three entries of at most 40 bytes, each spelled in at most 4, in under 120 bytes of text:
// under 620. The end adds a line end and two messages of under 100 bytes each. 1024 bytes a
// read covers all of it.
constexpr std::size_t output_per_read = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With messages and prompts on one terminal, and on separate streams.
    for (const bool on_screen : {false, true}) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        std::ostringstream out;
        std::ostringstream err;
        const int status = run_dialogue(in, out, err, on_screen);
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
