// Writes passes of the sample session, one answer a line, each answered "y" to Again? but the
// last: input for the benchmark and the scripts, built from the table of questions as the
// tests' passes are, so a question added to the table is answered there too.
//
//   sample_input PASSES
#include <cstdlib>
#include <iostream>
#include <string>

#include "passes.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long count = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || *end != '\0' || count < 1) {
        std::cerr << "usage: sample_input PASSES (1 or more)\n";
        return 2;
    }
    const std::string going_on = pass().with(&answers::again, "y").typed();
    const std::string last = pass().typed();
    for (long written = 1; written < count; ++written) std::cout << going_on;
    std::cout << last << std::flush;
    if (!std::cout) {
        std::cerr << "sample_input: cannot write the passes\n";
        return 1;
    }
    return 0;
}
