// Every message line of the transcripts fits 80 columns as a terminal counts them, where the
// text it quotes takes 10 columns or fewer as written.
//
//   messages_fit FILE...
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "dialogue/messages.h"
#include "message_lines.h"

int main(int argc, char** argv) {
    int failed = argc < 2 ? 2 : 0;
    std::size_t checked = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i]);
        if (!file) {
            std::cerr << argv[i] << ": cannot be read\n";
            failed = 1;
            continue;
        }
        std::size_t number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            if (!must_fit(line)) continue;
            ++checked;
            if (terminal_columns(line) > message_columns) {
                std::cerr << argv[i] << ":" << number << ": " << terminal_columns(line)
                          << " columns: " << line << "\n";
                failed = 1;
            }
        }
    }
    if (checked == 0 && failed == 0) {
        std::cerr << "messages_fit: no message line in the files given\n";
        failed = 1;
    }
    if (failed == 0) std::cout << checked << " message lines fit\n";
    return failed;
}
