// Every message line of the transcripts fits 80 columns as a terminal counts them, where the
// text it quotes takes 10 columns or fewer as written.
//
//   messages_fit FILE...
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "dialogue/messages.h"

namespace {

// The widest text in quotes on the line, as written: its escapes are counted as they stand.
std::size_t widest_quote(std::string_view line) {
    std::size_t widest = 0;
    for (std::size_t open = line.find('"'); open != std::string_view::npos;) {
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) break;
        widest = std::max(widest, terminal_columns(line.substr(open + 1, close - open - 1)));
        open = line.find('"', close + 1);
    }
    return widest;
}

}  // namespace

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
            if (line.rfind("vantorel:", 0) != 0 || widest_quote(line) > 10) continue;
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
