/*
 * Checks which values of CI vantorel_ci_says_ci counts as a CI run, passing each one directly, so
 * the test's own environment plays no part.
 */
#include <gtest/gtest.h>

#include "skip.h"

namespace {

// The unit tests read CI as tests/support/skip.sh does (tests/support/skip_rule.sh).
TEST(skip, ci_is_any_value_of_ci_but_empty_false_and_0) {
    struct row {
        // Null stands for CI not being set.
        const char* value;
        bool in_ci;
    };
    const row rows[] = {
        {nullptr, false}, {"", false},    {"false", false}, {"FALSE", false}, {"0", false},
        {"true", true},   {"TRUE", true}, {"1", true},      {"yes", true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(vantorel_ci_says_ci(r.value), r.in_ci) << (r.value ? r.value : "unset");
    }
}

}  // namespace
