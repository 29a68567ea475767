/*
 * Checks how quote() makes typed text fit to show: the result stands in double quotes, visible
 * well-formed UTF-8 is kept byte for byte, and the rest, with the quote mark and the backslash, is
 * spelled as \x and two lowercase hex digits. Each row of the table pairs an input with its exact
 * output, and the one parameterized test runs once per row. The rows go from valid characters
 * through controls, malformed sequences and invisible characters to the 40-byte limit, then to
 * NUL, other control bytes and the quote's own marks.
 */
#include "dialogue/quoting.h"

#include <gtest/gtest.h>

#include "cases.h"

#include <cstddef>
#include <string>

namespace {

using cases::operator<<;

struct quote_case {
    const char* name;
    // Holds its own length, so a row can contain a NUL: std::string("a\0b", 3) keeps all three
    // bytes, where the bare literal would end after the a.
    std::string typed;
    std::string shown;  // with its quotes
};
// Empty because the rows carry all the state. TEST_P and the instantiation must both name this
// class, or the rows don't reach the test.
class quoting : public testing::TestWithParam<quote_case> {};

TEST_P(quoting, shows_visible_text_as_typed_and_spells_the_rest) {
    EXPECT_EQ(quote(GetParam().typed), GetParam().shown);
}

// One byte under the limit of 40, so whatever a row appends starts at the last byte allowed. One
// more x fits, but the two bytes of \xc2\xbd would end at 41, so that character is dropped whole
// and the dots follow the 39.
const std::string x39(39, 'x');

// Repeats a spelling of several characters, which std::string(n, c) can't do. Forty times the four
// characters \x01 gives 160 shown for 40 typed, so a limit applied to the output would fail that
// row.
std::string spelled(std::size_t times, const std::string& spelling) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += spelling;
    return text;
}

// Literals are split where a hex digit follows a hex escape, because the escape takes in all the
// hex digits after it: "\xac25" would be a single escape too large for a char. Keep the split when
// adding rows.
INSTANTIATE_TEST_SUITE_P(
    quoting, quoting,
    testing::Values(
        // Well-formed UTF-8 of visible characters, from two to four bytes.
        quote_case{"euro_sign",
                   "\xe2\x82\xac"
                   "25",
                   "\"\xe2\x82\xac"
                   "25\""},
        quote_case{"one_half", "1\xc2\xbd", "\"1\xc2\xbd\""},
        quote_case{"no_break_space",
                   "1\xc2\xa0"
                   "000",
                   "\"1\xc2\xa0"
                   "000\""},
        quote_case{"cjk", "\xe4\xba\x94", "\"\xe4\xba\x94\""},
        quote_case{"emoji", "\xf0\x9f\x94\xab", "\"\xf0\x9f\x94\xab\""},
        quote_case{"last_code_point", "\xf4\x8f\xbf\xbd", "\"\xf4\x8f\xbf\xbd\""},
        // Controls, however encoded.
        quote_case{"escape", "\x1b[31m", "\"\\x1b[31m\""},
        quote_case{"encoded_next_line", "\xc2\x85", "\"\\xc2\\x85\""},
        quote_case{"encoded_last_c1_control", "\xc2\x9f", "\"\\xc2\\x9f\""},
        quote_case{"encoded_csi",
                   "\xc2\x9b"
                   "2J",
                   "\"\\xc2\\x9b2J\""},
        // Malformed UTF-8: every byte spelled.
        quote_case{"lone_continuation",
                   "\x80"
                   "1",
                   "\"\\x801\""},
        quote_case{"cut_short_sequence", "\xe2\x82", "\"\\xe2\\x82\""},
        quote_case{"cut_short_before_ascii",
                   "\xe2\x82"
                   "5",
                   "\"\\xe2\\x825\""},
        quote_case{"overlong_slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
        quote_case{"overlong_three_bytes", "\xe0\x80\xaf", "\"\\xe0\\x80\\xaf\""},
        quote_case{"surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
        quote_case{"beyond_the_last_code_point", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
        quote_case{"byte_fe", "\xfe", "\"\\xfe\""},
        // Invisible characters and those that reorder text.
        quote_case{"zero_width_space",
                   "2\xe2\x80\x8b"
                   "5",
                   "\"2\\xe2\\x80\\x8b5\""},
        quote_case{"right_to_left_mark", "\xe2\x80\x8f", "\"\\xe2\\x80\\x8f\""},
        quote_case{"right_to_left_override",
                   "\xe2\x80\xae"
                   "52",
                   "\"\\xe2\\x80\\xae52\""},
        quote_case{"left_to_right_embedding", "\xe2\x80\xaa", "\"\\xe2\\x80\\xaa\""},
        quote_case{"first_isolate", "\xe2\x81\xa6", "\"\\xe2\\x81\\xa6\""},
        quote_case{"pop_directional_isolate", "\xe2\x81\xa9", "\"\\xe2\\x81\\xa9\""},
        quote_case{"byte_order_mark",
                   "\xef\xbb\xbf"
                   "1",
                   "\"\\xef\\xbb\\xbf1\""},
        quote_case{"soft_hyphen",
                   "1\xc2\xad"
                   "0",
                   "\"1\\xc2\\xad0\""},
        quote_case{"line_separator", "\xe2\x80\xa8", "\"\\xe2\\x80\\xa8\""},
        quote_case{"tag_character", "\xf3\xa0\x80\x81", "\"\\xf3\\xa0\\x80\\x81\""},
        // The limit counts the bytes typed, and cuts before a character, not through it.
        quote_case{"character_at_the_limit", x39 + "\xc2\xbd", "\"" + x39 + "...\""},
        quote_case{"character_just_inside", std::string(37, 'x') + "\xe2\x82\xac",
                   "\"" + std::string(37, 'x') + "\xe2\x82\xac\""},
        quote_case{"spelled_byte_at_the_limit", x39 + "\x01", "\"" + x39 + "\\x01\""},
        quote_case{"one_under_the_limit", x39, "\"" + x39 + "\""},
        quote_case{"at_the_limit", x39 + "x", "\"" + x39 + "x\""},
        quote_case{"one_over_the_limit", x39 + "xy", "\"" + x39 + "x...\""},
        quote_case{"limit_counts_bytes_not_escapes", std::string(41, '\x01'),
                   "\"" + spelled(40, "\\x01") + "...\""},
        // Bytes that no terminal must see as they are, and the quote's own marks.
        quote_case{"nul", std::string("a\0b", 3), "\"a\\x00b\""},
        quote_case{"control_then_hex_letter",
                   "\x05"
                   "a",
                   "\"\\x05a\""},
        quote_case{"last_c0_control", "q\x1f", "\"q\\x1f\""},
        quote_case{"delete", "q\x7f", "\"q\\x7f\""},
        quote_case{"first_c1_byte", "q\x80", "\"q\\x80\""},
        quote_case{"c1_csi",
                   "\x9b"
                   "2J",
                   "\"\\x9b2J\""},
        quote_case{"last_c1_byte", "q\x9f", "\"q\\x9f\""},
        quote_case{"byte_ff", "q\xff", "\"q\\xff\""},
        quote_case{"quote_and_backslash", "\"q\\", "\"\\x22q\\x5c\""},
        quote_case{"printable_ascii", "~!#%&'()*+-/:;<=>?@[]^_`{|}",
                   "\"~!#%&'()*+-/:;<=>?@[]^_`{|}\""}),
    by_name());

}  // namespace
