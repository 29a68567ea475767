#ifndef VANTOREL_TESTS_MESSAGE_LINES_H
#define VANTOREL_TESTS_MESSAGE_LINES_H

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "dialogue/messages.h"

// Whether a line of a message, as written, is one that must fit message_columns: one whose
// quoted texts take 10 columns or fewer each as written (escapes counted as they stand).
inline bool must_fit(std::string_view line) {
    if (line.rfind("vantorel:", 0) != 0) return false;
    std::size_t widest = 0;
    for (std::size_t open = line.find('"'); open != std::string_view::npos;) {
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) break;
        widest = std::max(widest, terminal_columns(line.substr(open + 1, close - open - 1)));
        open = line.find('"', close + 1);
    }
    return widest <= 10;
}

#endif
