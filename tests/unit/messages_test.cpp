/*
 * Checks the exact text of the messages the dialogue shows when an entry, a reply, the input or
 * the estimate goes wrong, and the names given to keys from their escape sequences. Most messages
 * are made from a place, which holds the question's name, an input line and optionally the advice
 * on how to stop, together with the text typed; the tests compare the whole string, line breaks
 * included. The breaks matter because messages are wrapped at 80 columns, so a changed word or a
 * longer name in an expected text can move them. The tests keep no state between them.
 */
#include "dialogue/messages.h"
#include "cases.h"
#include "dialogue/keys.h"
#include "platform_spelling.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using cases::operator<<;

// The console's way to stop, which a message at a terminal passes on.
constexpr std::string_view terminal_stop = "to stop, type " STOP_KEY;

// One entry that cannot be read as typed. The kind matters as much as the text: "24,99" is taken
// to mean 24.99 where a real number is wanted, but gets only the general advice where a count is.
struct meant_case {
    const char* name;
    const char* typed;
    number_kind kind;
    const char* advice;  // what the message ends with, after the quoted entry
};
class what_to_type : public testing::TestWithParam<meant_case> {};

TEST_P(what_to_type, is_said_where_it_can_be_told) {
    const std::string message =
        unreadable_number({"bullets/box", 0, terminal_stop}, GetParam().typed, GetParam().kind,
                          reading::malformed, false);
    EXPECT_EQ(message, std::string("vantorel: bullets/box: cannot read \"") + GetParam().typed +
                           "\"" + GetParam().advice);
}

// The general advice, expected where no single number can be made out of the entry.
const char* const as_real = "; use digits and one \".\"";
const char* const as_count = "; use digits only";

// A comma followed by three digits separates thousands, even in a price, so "1,025" becomes 1025;
// followed by one or two digits in a real number it is a decimal comma, so "24,5" becomes 24.5.
// Where the commas fit neither pattern, as in "1,00,000" or "1,5,5", no number is suggested.
// Currency signs are dropped before or after the number, and so are the capitals in "US$25", but
// "usd25" has no sign and gets the general advice.
INSTANTIATE_TEST_SUITE_P(
    messages, what_to_type,
    testing::Values(meant_case{"dollar_sign", "$24.99", number_kind::real, "; type 24.99"},
                    meant_case{"dollar_sign_after", "24.99$", number_kind::real, "; type 24.99"},
                    meant_case{"euro_sign", "\u20ac25", number_kind::real, "; type 25"},
                    meant_case{"pound_sign", "\u00a325", number_kind::real, "; type 25"},
                    meant_case{"euro_sign_after", "25\u20ac", number_kind::real, "; type 25"},
                    meant_case{"country_dollar", "US$25", number_kind::real, "; type 25"},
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
                    meant_case{"dollar_and_letters", "$abc", number_kind::real, as_real},
                    meant_case{"letters_not_a_country", "usd25", number_kind::real, as_real},
                    meant_case{"currency_alone", "\u20ac", number_kind::real, as_real},
                    // Words that mean stop, in any case, are told the key at a terminal.
                    meant_case{"stop_word_in_capitals", "EXIT", number_kind::count,
                               "; to stop, type " STOP_KEY},
                    meant_case{"not_quite_a_stop_word", "quitting", number_kind::real, as_real}),
    by_name());

TEST(messages, name_the_input_line_from_a_file) {
    EXPECT_EQ(
        unreadable_number({"grains/load", 7}, "x", number_kind::real, reading::malformed, false),
        "vantorel: line 7: grains/load: cannot read \"x\"; use digits and one \".\"");
    EXPECT_EQ(input_is_utf16(1),
              "vantorel: line 1: the input is UTF-16; save it as UTF-8 or plain text");
    EXPECT_EQ(input_is_utf16(0), "vantorel: the input is UTF-16; save it as UTF-8 or plain text");
}

// The last argument says whether the answers after the entry were dropped. If so, a further clause
// is added, and the clause before it ends in a semicolon.
TEST(messages, say_that_the_rest_must_be_typed_again_where_it_was_dropped) {
    // The advice for the entry stands, and the answers after it are asked for too.
    EXPECT_EQ(unreadable_number({"powder can cost", 0}, "$27.99", number_kind::real,
                                reading::malformed, true),
              "vantorel: powder can cost: cannot read \"$27.99\"; type 27.99;\n"
              "vantorel:   type the answers after it again");
    // One above the largest 32-bit count. The digits are well formed, so the advice gives the
    // limit instead of the characters to use.
    EXPECT_EQ(unreadable_number({"rounds/box", 0}, "2147483648", number_kind::count,
                                reading::out_of_range, true),
              "vantorel: rounds/box: cannot read \"2147483648\"; the most is 2147483647;\n"
              "vantorel:   type the answers after it again");
    // The entry itself is not passed and not quoted; the message gives only the limit. The two
    // calls differ in the flag alone.
    EXPECT_EQ(entry_too_long({"rounds/box", 0}, true),
              "vantorel: rounds/box: cannot read an entry over 1 MiB long;\n"
              "vantorel:   type the answers after it again");
    EXPECT_EQ(entry_too_long({"rounds/box", 0}, false),
              "vantorel: rounds/box: cannot read an entry over 1 MiB long");
}

// One estimate that came out infinite, with what is known of the cause.
struct estimate_case {
    const char* name;
    // The entries that were 0 and were divided by. An empty list means that no divisor was 0, and
    // the message then blames entries that are too large.
    std::vector<entry_place> zeros;
    bool at_terminal;
    const char* message;
};
class estimate : public testing::TestWithParam<estimate_case> {};

TEST_P(estimate, not_finite_names_the_zero_divisors) {
    EXPECT_EQ(estimate_not_finite("inf", false, GetParam().zeros, GetParam().at_terminal),
              GetParam().message);
}

// At a terminal the advice is what can be done from there: answer y to Again? and type the
// pass anew. From a file nobody types; the lines of the entries say where to look.
INSTANTIATE_TEST_SUITE_P(
    messages, estimate,
    testing::Values(
        estimate_case{"one_at_a_terminal",
                      {{"bullets/box", 0}},
                      true,
                      "vantorel: the estimate is inf (infinite), as bullets/box is 0;\n"
                      "vantorel:   answer y to Again? and give it a number above 0"},
        estimate_case{"two_at_a_terminal",
                      {{"bullets/box", 0}, {"primers/box", 0}},
                      true,
                      "vantorel: the estimate is inf (infinite), as bullets/box and primers/box "
                      "are 0;\n"
                      "vantorel:   answer y to Again? and give them numbers above 0"},
        estimate_case{"one_from_a_file",
                      {{"bullets/box", 2}},
                      false,
                      "vantorel: line 2: the estimate is inf (infinite), as bullets/box is 0"},
        estimate_case{"three_from_a_file",
                      {{"a", 2}, {"b", 4}, {"c", 6}},
                      false,
                      "vantorel: the estimate is inf (infinite), as a (line 2), b (line 4) and\n"
                      "vantorel:   c (line 6) are 0"},
        estimate_case{"too_large_at_a_terminal",
                      {},
                      true,
                      "vantorel: the estimate is inf (infinite), as the entries are too large;\n"
                      "vantorel:   answer y to Again? and type smaller ones"},
        estimate_case{"too_large_from_a_file",
                      {},
                      false,
                      "vantorel: the estimate is inf (infinite), as the entries are too large"}),
    by_name());

// The name of the program and the indent take 12 columns of each continued line, which leaves 68
// for text. In the first case one line would need 81 columns: 42 up to the semicolon, a space, and
// 38 for the next clause. One column too many is enough to move the whole clause down.
TEST(messages, long_messages_break_into_lines_that_fit) {
    // Between clauses where they fit; inside the longest clause between words, never inside a
    // quote. Every line starts with the program's name.
    EXPECT_EQ(left_for_next({"bulk brass", 1088}, "y", "123456789", "brass package cost"),
              "vantorel: line 1088: bulk brass: took \"y\";\n"
              "vantorel:   \"123456789\" goes to brass package cost");
    // The list of names is too long for one line, so it breaks between names: the first line ends
    // at column 73, and "primers/box," would have carried it to 86.
    EXPECT_EQ(estimate_not_finite("inf", false,
                                  {{"bullets/box", 0},
                                   {"lbs. of powder", 0},
                                   {"primers/box", 0},
                                   {"rounds/box", 0},
                                   {"reloads per casing", 0}},
                                  true),
              "vantorel: the estimate is inf (infinite), as bullets/box, lbs. of powder,\n"
              "vantorel:   primers/box, rounds/box and reloads per casing are 0;\n"
              "vantorel:   answer y to Again? and give them numbers above 0");
    // A quote longer than a line stands on its own; the text after it goes on.
    const std::string long_quote = "\"" + std::string(40, 'x') + "...\"";
    // The 50 characters typed are cut to 40, which with the dots and the quotes makes 45 columns.
    // The text before them already takes 55, so the quote moves down whole instead of being split.
    EXPECT_EQ(reply_taken_whole({"reloads per casing/box/casing/box", 9999}, std::string(50, 'x'),
                                false, true),
              "vantorel: line 9999: reloads per casing/box/casing/box:\n"
              "vantorel:   " +
                  long_quote +
                  " is taken as a no;\n"
                  "vantorel:   only Y or y is a yes");
}

// One entry whose width on the screen decides where the message breaks. The rows also stay within
// 40 bytes, because longer text is cut when quoted and the width would no longer be that of the
// entry.
struct columns_case {
    const char* name;
    std::string typed;
    bool fits;  // the message fits one line: the text quoted takes 8 columns or fewer
};
class columns : public testing::TestWithParam<columns_case> {};

// Each character is counted as a terminal shows it: the message breaks after its quote only
// where the quote would take the line past 80 columns.
TEST_P(columns, are_counted_as_a_terminal_shows_them) {
    // The place is chosen so that 8 columns of typed text fill the line exactly: 53 before the
    // quote, 10 for the text with its quotes, 1 for the semicolon and 16 for the advice with its
    // space make 80. Changing the name or the line number shifts this limit and upsets every row.
    const std::string start =
        "vantorel: line 9999: reloads per casing: cannot read \"" + GetParam().typed + "\";";
    EXPECT_EQ(unreadable_number({"reloads per casing", 9999}, GetParam().typed, number_kind::count,
                                reading::malformed, false),
              start + (GetParam().fits ? " " : "\nvantorel:   ") + "use digits only");
}

// Repeats a whole string, so a character of several bytes or code points stays in one piece; a
// count of 0 gives an empty string.
std::string times(std::size_t count, const std::string& text) {
    std::string made;
    for (std::size_t i = 0; i < count; ++i) made += text;
    return made;
}
// Two columns wide but three bytes in UTF-8, so four of them fit only if columns are counted and
// not bytes.
const std::string ideograph = "\u4e00";
// A symbol that also takes two columns, though it is not a letter of any script.
const std::string star = "\u2b50";
// Lies beyond U+FFFF, hence the eight-digit escape and four bytes in UTF-8.
const std::string rocket = "\U0001f680";
// Two code points that share one column: the accent must add nothing to the width.
const std::string accented = "e\u0301";        // e and a combining acute accent
// The selector after the heart widens it to two columns. Five would need only 5 columns without
// that rule and would fit, so the row with five proves it.
const std::string red_heart = "\u2764\ufe0f";  // a heart shown as an emoji

// The rows come in pairs, one that fills the 8 columns and one just past them. The pair of hearts
// goes from 8 to 10, as another heart adds two columns.
INSTANTIATE_TEST_SUITE_P(
    messages, columns,
    testing::Values(columns_case{"letters", "abcdefgh", true},
                    columns_case{"letters_over", "abcdefghi", false},
                    columns_case{"ideographs", times(4, ideograph), true},
                    columns_case{"ideographs_over", times(4, ideograph) + "x", false},
                    columns_case{"wide_symbol", times(4, star), true},
                    columns_case{"wide_symbol_over", times(4, star) + "x", false},
                    columns_case{"emoji", times(4, rocket), true},
                    columns_case{"emoji_over", times(4, rocket) + "x", false},
                    columns_case{"combining_marks", times(8, accented), true},
                    columns_case{"combining_marks_over", times(9, accented), false},
                    columns_case{"emoji_by_selector", times(4, red_heart), true},
                    columns_case{"emoji_by_selector_over", times(5, red_heart), false}),
    by_name());

TEST(messages, break_only_where_a_line_is_full) {
    // A word that ends at the 80th column stays on its line.
    const std::string thirty(30, 'x');
    // The text before the quote takes 47 columns, the thirty letters with their quotes 32 and the
    // semicolon 1, which is 80 exactly. A limit that is off by one would move the quote down.
    EXPECT_EQ(unreadable_number({"bullet box cost", 1}, thirty, number_kind::real,
                                reading::malformed, false),
              "vantorel: line 1: bullet box cost: cannot read \"" + thirty +
                  "\";\n"
                  "vantorel:   use digits and one \".\"");
    // A bracket inside a quote is typed text, not a bracket that holds the words after it.
    const std::string bracket = "(" + std::string(45, 'x');
    // The bracket counts toward the 40 bytes kept, so 39 of the 45 letters remain. The line
    // reaches column 78 with "is", and "taken" would carry it to 84, so it breaks there as it
    // would without the bracket.
    EXPECT_EQ(reply_taken_whole({"bulk brass", 9}, bracket, false, false),
              "vantorel: line 9: bulk brass: \"(" + std::string(39, 'x') +
                  "...\" is\n"
                  "vantorel:   taken as a no; only Y or y is a yes");
}

TEST(messages, advise_typing_only_at_a_terminal) {
    // The way out is a key: from a file there is no keyboard to press it on.
    EXPECT_EQ(unreadable_number({"bullet box cost", 0, terminal_stop}, "q", number_kind::real,
                                reading::malformed, false),
              "vantorel: bullet box cost: cannot read \"q\"; to stop, type " STOP_KEY);
    // The same "q" as above, but its place has no stop advice, so it is treated like any other
    // unreadable entry.
    EXPECT_EQ(unreadable_number({"bullet box cost", 8}, "q", number_kind::real, reading::malformed,
                                false),
              "vantorel: line 8: bullet box cost: cannot read \"q\"; use digits and one \".\"");
    // Here the place does have the stop advice, and "q" is a stop word, yet the advice is left
    // out: the last argument is true for the question asked after a pass. The next call passes
    // false and gets it.
    EXPECT_EQ(reply_taken_whole({"again", 0, terminal_stop}, "q", false, true),
              "vantorel: again: \"q\" is taken as a no; only Y or y is a yes");
    EXPECT_EQ(reply_taken_whole({"bulk brass", 0, terminal_stop}, "quit", false, false),
              "vantorel: bulk brass: \"quit\" is taken as a no; to stop, type " STOP_KEY);
    EXPECT_EQ(reply_taken_whole({"bulk brass", 3}, "quit", false, false),
              "vantorel: line 3: bulk brass: \"quit\" is taken as a no; only Y or y is a yes");
    // Two answers where one was perhaps meant: at a terminal, how to put the pass right.
    EXPECT_EQ(two_answers({"bullets/box", 2}, "1", "000"),
              "vantorel: line 2: bullets/box: \"1\" and \"000\" were taken as two answers;\n"
              "vantorel:   for 1000, type it with no space");
    // The two pieces are joined as typed, so the 0 that begins "050" is kept and the suggestion is
    // 2050, not 250. With no input line, the message also tells how to correct the pass.
    EXPECT_EQ(two_answers({"bullets/box", 0}, "2", "050"),
              "vantorel: bullets/box: \"2\" and \"050\" were taken as two answers;\n"
              "vantorel:   for 2050, type it with no space;\n"
              "vantorel:   to put this pass right, finish it and answer y to Again?");
}

// The first pass is not numbered; from the second on the message says which pass has no estimate.
// The number also lengthens the text: the first message fits in 77 columns, and " for pass 2"
// would make it 88, so it breaks.
TEST(messages, end_of_the_run_names_its_pass) {
    EXPECT_EQ(run_ends_at_unreadable_entry(1),
              "vantorel: the run ends here, as input is not a terminal; no estimate was made");
    EXPECT_EQ(run_ends_at_unreadable_entry(2),
              "vantorel: the run ends here, as input is not a terminal;\n"
              "vantorel:   no estimate was made for pass 2");
    EXPECT_EQ(input_ended_inside_estimate({"bullets/box", 14}, 2),
              "vantorel: line 14: input ended at bullets/box, before the last entry;\n"
              "vantorel:   no estimate was made for pass 2");
    EXPECT_EQ(input_ended_inside_estimate({"bullets/box", 0}, 1),
              "vantorel: input ended at bullets/box, before the last entry;\n"
              "vantorel:   no estimate was made");
}

// The second member is an errno value, and 0 means that no reason is known, in which case the
// message ends without a colon.
TEST(messages, read_and_write_errors_give_the_reason_when_known) {
    EXPECT_EQ(cannot_read_input({true, 0}), "vantorel: cannot read standard input");
    EXPECT_EQ(cannot_write_output({true, 0}), "vantorel: cannot write to standard output");
    // The reason is fetched from strerror instead of being written out, as its wording differs
    // between platforms.
    EXPECT_EQ(cannot_read_input({true, EISDIR}),
              std::string("vantorel: cannot read standard input: ") + std::strerror(EISDIR));
}

TEST(messages, what_is_left_of_an_entry_is_quoted_as_typed_text_is) {
    // An escape byte is spelled, and more than 40 bytes are cut, in what is left as in what
    // was taken.
    const std::string left = "\x1b[2J" + std::string(50, 'x');
    // The cut is made on the bytes typed, not on their spelling: the escape sequence counts as 4
    // bytes although it is shown in 7 characters, which leaves room for 36 letters.
    const std::string shown = "\"\\x1b[2J" + std::string(36, 'x') + "...\"";
    // The second line ends at column 68 after "goes to". The word "powder" alone would still fit,
    // but the question's name is kept in one piece and moves down whole.
    EXPECT_EQ(left_for_next({"bullets/box", 0}, "1", left, "powder can cost"),
              "vantorel: bullets/box: took \"1\";\nvantorel:   " + shown +
                  " goes to\nvantorel:   powder can cost");
    EXPECT_EQ(reply_left_for_next({"bulk brass", 0}, "n", false, left, "factory box cost"),
              "vantorel: bulk brass: took \"n\" as a no;\nvantorel:   " + shown +
                  " goes to\nvantorel:   factory box cost");
}

// The place names the question at which the word turned up, while the unit belongs to the entry
// before it. Both names are needed in the message, along with the number already kept, so that the
// reader can see where each part went.
TEST(messages, word_after_a_number_says_what_the_number_was_kept_as) {
    EXPECT_EQ(unit_after_number({"primer box cost", 4}, "oz", "lbs. of powder", "16", false),
              "vantorel: line 4: primer box cost: cannot read \"oz\";\n"
              "vantorel:   it looks like a unit typed after lbs. of powder;\n"
              "vantorel:   \"16\" was kept as lbs. of powder");
    // At a terminal, where the pass goes on, how to put it right.
    EXPECT_EQ(unit_after_number({"bulk brass", 0}, "reloads", "reloads per casing", "8", true),
              "vantorel: bulk brass: cannot read \"reloads\";\n"
              "vantorel:   it looks like a unit typed after reloads per casing;\n"
              "vantorel:   \"8\" was kept as reloads per casing;\n"
              "vantorel:   to put this pass right, finish it and answer y to Again?;\n"
              "vantorel:   type the answers after it again");
    // A question that takes y or n accepts the word as a no, so the message reports that instead
    // of an entry that cannot be read.
    EXPECT_EQ(unit_taken_as_reply({"again", 12}, "cases", "rounds/box", "1000"),
              "vantorel: line 12: again: \"cases\" is taken as a no;\n"
              "vantorel:   it looks like a unit typed after rounds/box;\n"
              "vantorel:   \"1000\" was kept as rounds/box");
}

TEST(messages, replies_not_typed_for_their_question_are_asked_for) {
    EXPECT_EQ(not_a_reply({"bulk brass", 0}, "22", true),
              "vantorel: bulk brass: cannot take \"22\" as a reply; type y or n;\n"
              "vantorel:   type the answers after it again");
    // Unlike the message about two answers, this one does not say that the pieces were taken; it
    // still suggests the joined number.
    EXPECT_EQ(one_number_with_a_space({"rounds/box", 0}, "1", "000", false),
              "vantorel: rounds/box: \"1\" and \"000\" look like one number typed with a space;\n"
              "vantorel:   for 1000, type it with no space");
}

// One input as the terminal sends it. The length counts only the bytes that belong to the key, and
// the arrow flag separates the arrow keys from the other named ones.
struct key_case {
    const char* name;
    const char* bytes;
    std::size_t length;
    const char* key;
    bool arrow;
};
class key : public testing::TestWithParam<key_case> {};

TEST_P(key, is_named_from_its_escape_sequence) {
    const key_press pressed = key_at(GetParam().bytes);
    EXPECT_EQ(pressed.length, GetParam().length);
    // Turning the name into a std::string makes this a comparison of text and prints both names
    // when they differ.
    EXPECT_EQ(std::string(pressed.name), GetParam().key);
    EXPECT_EQ(pressed.arrow, GetParam().arrow);
}

// Modifiers do not change the name: Ctrl with Left still ends in D, and Ctrl with Delete still
// begins with 3. Text after a complete sequence is not counted, so "12" after the Right key leaves
// the length at 3. A sequence that breaks off is taken to its end, 4 bytes here, and called a
// function key. Input without an escape byte gives length 0 and an empty name. The escape and the
// 5 are separate literals because \x takes every hexadecimal digit that follows, and "\x1b5" would
// be a single, too large character.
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
