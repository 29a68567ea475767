#ifndef VANTOREL_TESTS_TEXT_COMPARE_H
#define VANTOREL_TESTS_TEXT_COMPARE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Two texts, equal or not, and where the first difference is, in a few lines: GoogleTest's
// own diff of two long strings grows with their product, to gigabytes for a dialogue of
// thousands of passes.
inline testing::AssertionResult same_text(const char* actual_expression,
                                          const char* expected_expression, std::string_view actual,
                                          std::string_view expected) {
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const std::size_t from = at > 60 ? at - 60 : 0;
    const auto around = [&](std::string_view text) {
        std::string shown;
        for (const char c : text.substr(from, at - from + 60)) {
            if (c == '\n') {
                shown += "\\n";
            } else if (c == '\t') {
                shown += "\\t";
            } else if (static_cast<unsigned char>(c) < 0x20) {
                shown += '?';
            } else {
                shown += c;
            }
        }
        return shown;
    };
    return testing::AssertionFailure()
           << actual_expression << " (" << actual.size() << " bytes) differs from "
           << expected_expression << " (" << expected.size() << " bytes) at byte " << at
           << ", from byte " << from << ":\n  actual:   " << around(actual)
           << "\n  expected: " << around(expected);
}

#define EXPECT_TEXT(actual, expected) EXPECT_PRED_FORMAT2(same_text, actual, expected)

#endif
