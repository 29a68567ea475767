/*
 * Checks the exact wording of the dialogue's error messages and the naming of keys from the bytes
 * they send. Each test calls a message function directly with made-up entries, so no dialogue runs
 * and no state is shared between tests. Two tables drive parameterised tests, one pairing typed
 * entries with the advice they should get, the other pairing escape sequences with a key. Most
 * comparisons are of whole strings, so a change of wording in a message has to be made here as
 * well.
 */
#include "messages.h"
#include "case_names.h"
#include "keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct meant_case {
    const char* name;
    const char* typed;
    number_kind kind;
    const char* advice;  // what the message ends with, after the quoted entry
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// meant_case. Without it a failure would print the raw bytes of the struct.
void PrintTo(const meant_case& c, std::ostream* os) { *os << c.name; }

class what_to_type : public testing::TestWithParam<meant_case> {};

TEST_P(what_to_type, is_said_where_it_can_be_told) {
    const std::string message = unreadable_number({"bullets/box", 0}, GetParam().typed,
                                                  GetParam().kind, reading::malformed, false);
    EXPECT_EQ(message, std::string("vantorel: bullets/box: cannot read \"") + GetParam().typed +
                           "\"" + GetParam().advice);
}

// Advice for entries from which no single number can be suggested. A real may hold one point, a
// count may not.
const char* const as_real = "; use digits and one \".\"";
const char* const as_count = "; use digits only";

// The digits after a comma and the kind of number decide the advice. "1,025" has three, so the
// comma separates thousands and 1025 is offered; "24,99" has two, so as a real it becomes 24.99,
// but as a count it gets only the general advice.
INSTANTIATE_TEST_SUITE_P(
    messages, what_to_type,
    testing::Values(meant_case{"dollar_sign", "$24.99", number_kind::real, "; type 24.99"},
                    meant_case{"dollar_sign_after", "24.99$", number_kind::real, "; type 24.99"},
                    meant_case{"thousands", "1,000", number_kind::count, "; type 1000"},
                    meant_case{"millions", "1,000,000", number_kind::count, "; type 1000000"},
                    meant_case{"thousands_and_cents", "$1,234.50", number_kind::real,
                               "; type 1234.50"},
                    meant_case{"decimal_comma", "24,99", number_kind::real, "; type 24.99"},
                    meant_case{"decimal_comma_one_digit", "24,5", number_kind::real, "; type 24.5"},
                    meant_case{"thousands_in_a_price", "1,025", number_kind::real, "; type 1025"},
                    meant_case{"comma_at_the_end", "25,", number_kind::real, "; type 25"},
                    meant_case{"point_ending_a_count", "100.", number_kind::count, "; type 100"},
                    // Nothing can be told of these.
                    meant_case{"decimal_comma_in_a_count", "24,99", number_kind::count, as_count},
                    meant_case{"groups_of_two", "1,00,000", number_kind::count, as_count},
                    meant_case{"two_decimal_commas", "1,5,5", number_kind::real, as_real},
                    meant_case{"comma_and_point_mixed", "1.000,50", number_kind::real, as_real},
                    meant_case{"letter_o", "1O0", number_kind::count, as_count},
                    meant_case{"fraction", "1/2", number_kind::real, as_real},
                    meant_case{"dollar_alone", "$", number_kind::real, as_real},
                    meant_case{"dollar_and_letters", "$abc", number_kind::real, as_real}),
    by_name());

TEST(messages, name_the_input_line_from_a_file) {
    EXPECT_EQ(
        unreadable_number({"grains/load", 7}, "x", number_kind::real, reading::malformed, false),
        "vantorel: line 7: grains/load: cannot read \"x\"; use digits and one \".\"");
    // Takes the line number itself, not an entry, and again 0 leaves the line out.
    EXPECT_EQ(input_is_utf16(1),
              "vantorel: line 1: the input is UTF-16; save it as UTF-8 or plain text");
    EXPECT_EQ(input_is_utf16(0), "vantorel: the input is UTF-16; save it as UTF-8 or plain text");
}

TEST(messages, say_only_that_the_rest_must_be_typed_again_where_it_was_dropped) {
    // Both reasons must give the same text: once the rest of the line is dropped, neither the
    // reason nor the kind of number shows in the advice.
    for (const reading why : {reading::malformed, reading::out_of_range}) {
        EXPECT_EQ(unreadable_number({"rounds/box", 0}, "1e400x", number_kind::count, why, true),
                  "vantorel: rounds/box: cannot read \"1e400x\"; retype it and the rest");
    }
    EXPECT_EQ(entry_too_long({"rounds/box", 0}, true),
              "vantorel: rounds/box: cannot read an entry over 1 MiB long; retype the rest");
    EXPECT_EQ(entry_too_long({"rounds/box", 0}, false),
              "vantorel: rounds/box: cannot read an entry over 1 MiB long");
}

TEST(messages, estimate_not_finite_lists_the_zero_divisors) {
    // With one zero divisor the wording is singular; from two on it turns to "are 0" and
    // "numbers".
    EXPECT_EQ(estimate_not_finite("inf", false, {"bullets/box"}),
              "vantorel: the estimate is inf (infinite), as bullets/box is 0; type a number "
              "above 0");
    EXPECT_EQ(estimate_not_finite("-nan", true, {"bullets/box", "primers/box"}),
              "vantorel: the estimate is -nan (not a number), as bullets/box and primers/box are "
              "0; type numbers above 0");
    EXPECT_EQ(
        estimate_not_finite("inf", false, {"a", "b", "c"}),
        "vantorel: the estimate is inf (infinite), as a, b and c are 0; type numbers above 0");
    // With no zero divisor to name, the size of the entries is given as the cause.
    EXPECT_EQ(estimate_not_finite("inf", false, {}),
              "vantorel: the estimate is inf (infinite), as the entries are too large; type "
              "smaller ones");
}

TEST(messages, stop_hint_only_where_the_run_goes_on) {
    const entry_place again{"again", 0};
    // Comparing the whole message proves that no hint on stopping follows it. The next check looks
    // for the start of the hint only, leaving the rest of its wording free.
    EXPECT_EQ(reply_taken_whole(again, "q", false, true),
              "vantorel: again: \"q\" is taken as a no; only Y or y is a yes");
    EXPECT_NE(reply_taken_whole({"bulk brass", 0}, "quit", false, false).find("to stop, type "),
              std::string::npos);
}

TEST(messages, read_and_write_errors_give_the_reason_when_known) {
    // Neither -1 nor 0 yields a reason, so the message ends without a colon.
    EXPECT_EQ(cannot_read_input(-1), "vantorel: cannot read standard input");
    EXPECT_EQ(cannot_write_output(0), "vantorel: cannot write to standard output");
    // The system's text for EISDIR differs between platforms, so only the start is compared: rfind
    // from position 0 can match nowhere else.
    EXPECT_EQ(cannot_read_input(EISDIR).rfind("vantorel: cannot read standard input: ", 0), 0u);
}

// length is how many bytes the key takes at the start of bytes, 0 when no key starts there.
struct key_case {
    const char* name;
    const char* bytes;
    std::size_t length;
    const char* key;
    bool arrow;
};
void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }

class key : public testing::TestWithParam<key_case> {};

TEST_P(key, is_named_from_its_escape_sequence) {
    const key_press pressed = key_at(GetParam().bytes);
    EXPECT_EQ(pressed.length, GetParam().length);
    EXPECT_EQ(std::string(pressed.name), GetParam().key);
    EXPECT_EQ(pressed.arrow, GetParam().arrow);
}

// Text after a key is not counted: "\x1b[C12" gives 3 and leaves "12". A sequence cut short is
// taken whole, here 4 bytes, as a function key. The Esc and the 5 are separate literals because
// "\x1b5" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    keys, key,
    testing::Values(key_case{"up", "\x1b[A", 3, "the Up arrow key", true},
                    key_case{"down_application_mode", "\x1bOB", 3, "the Down arrow key", true},
                    key_case{"ctrl_left", "\x1b[1;5D", 6, "the Left arrow key", true},
                    key_case{"right_then_text", "\x1b[C12", 3, "the Right arrow key", true},
                    key_case{"home", "\x1b[H", 3, "the Home key", false},
                    key_case{"end_console", "\x1b[4~", 4, "the End key", false},
                    key_case{"delete", "\x1b[3~", 4, "the Delete key", false},
                    key_case{"ctrl_delete", "\x1b[3;5~", 6, "the Delete key", false},
                    key_case{"page_down", "\x1b[6~", 4, "the Page Down key", false},
                    key_case{"f5", "\x1b[15~", 5, "a function key", false},
                    key_case{"f1", "\x1bOP", 3, "a function key", false},
                    key_case{"esc_alone", "\x1b", 1, "the Esc key", false},
                    key_case{"esc_then_a_digit",
                             "\x1b"
                             "5",
                             1, "the Esc key", false},
                    key_case{"cut_short", "\x1b[1;", 4, "a function key", false},
                    key_case{"no_escape", "25", 0, "", false}),
    by_name());

}  // namespace
