#ifndef VANTOREL_TESTS_SKIP_H
#define VANTOREL_TESTS_SKIP_H

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

// What a unit test does when it cannot run here: skipped, saying why, on a developer's
// machine; a failure in CI (CI set, to anything but false or 0), where nothing may be
// skipped. The rule of tests/support/skip.sh, for the tests in-process.
inline bool vantorel_ci_says_ci(const char* ci) {
    if (ci == nullptr) return false;
    std::string value = ci;
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !value.empty() && value != "false" && value != "0";
}

inline bool vantorel_in_ci() { return vantorel_ci_says_ci(std::getenv("CI")); }

// Used as GTEST_SKIP() is, with the reason as its argument: VANTOREL_SKIP("needs " << what).
#define VANTOREL_SKIP(reason)                                                              \
    do {                                                                                   \
        if (vantorel_in_ci()) {                                                            \
            FAIL() << "in CI this test may not be skipped, and it cannot run: " << reason; \
        }                                                                                  \
        GTEST_SKIP() << reason;                                                            \
    } while (false)

#endif
