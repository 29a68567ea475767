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
// and first prompt (218 bytes), the result block and again question (under 200), the advice
// and bulk-brass question (140), or an error line (under 250: a quote of at most 40 bytes,
// each spelled in at most 4) and a prompt again (under 60). The end adds a line end and two
// messages of under 100 bytes each. 512 bytes a read covers all of it.
constexpr std::size_t output_per_read = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_dialogue(in, out, err);
    if (status != 0 && status != 1) {
        std::cerr << "exit status " << status << '\n';
        std::abort();
    }
    const std::size_t written = out.str().size() + err.str().size();
    if (written > output_per_read * (size + 1)) {
        std::cerr << written << " bytes written for " << size << " bytes of input\n";
        std::abort();
    }
    return 0;
}
