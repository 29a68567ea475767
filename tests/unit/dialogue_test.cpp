#include "dialogue/dialogue.h"
#include "case_names.h"
#include "dialogue/messages.h"
#include "platform_spelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The program's texts, typed out here independently of the code under test.
const std::string banner =
    "\n\n================================================================================"
    "\t\t\t\tVantorel\n"
    "================================================================================\n";
const std::string p_bullet_cost = "Enter cost/box of bullets (projectiles): $";
const std::string p_bullets = "Enter number of bullets/box: ";
const std::string p_powder_cost = "Enter cost/can of powder: $";
const std::string p_powder_lbs = "Enter number of lbs. of powder in can: ";
const std::string p_primer_cost = "Enter cost/box of primers: $";
const std::string p_primers = "Enter number of primers/box: ";
const std::string p_grains = "Enter grains of powder in the load: ";
const std::string p_reloads = "Enter average number of reloads you get per casing: ";
const std::string eight_prompts = p_bullet_cost + p_bullets + p_powder_cost + p_powder_lbs +
                                  p_primer_cost + p_primers + p_grains + p_reloads;
const std::string advice =
    "With reloading you can sometimes reload shot factory brass\n"
    "or you can usually buy brass in bulk.\n"
    "\n"
    "Will you be buying brass in bulk? (Y/N): ";
const std::string bulk_prompts =
    "Enter cost of package of brass: $Enter number of casings/package: ";
const std::string factory_prompts =
    "Enter cost of box of factory rounds: $Enter number of rounds/box: ";
const std::string again = "Again? (Y/N): ";

std::string result(const std::string& estimate) {
    const std::string rule = "====================================================";
    return "\n" + rule + "\nEstimated cost for this loading is: $" + estimate + "\n" + rule +
           "\n\n" + again;
}

struct run {
    int status;
    std::string out;
    std::string err;
    std::string unread;
};

// Input from a file or pipe, or typed at a terminal where somebody answers a question asked
// again.
run converse(const std::string& input, const console& where = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_dialogue(in, out, err, where);
    std::string unread((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {status, out.str(), err.str(), unread};
}
// Where the streams lead: terminals or not, and whether standard error joins standard output
// on one terminal or in one file or pipe.
constexpr console streams(bool input_terminal, bool output_terminal, bool error_terminal,
                          bool joined) {
    console where;
    where.input_is_terminal = input_terminal;
    where.output_is_terminal = output_terminal;
    where.error_is_terminal = error_terminal;
    where.errors_join_output = joined;
    return where;
}
// Typed at a terminal whose screen shows neither prompts nor messages: no line ends are
// added to keep messages on lines of their own.
constexpr console unseen_terminal = streams(true, false, false, false);
run typed(const std::string& input) { return converse(input, unseen_terminal); }

// Messages as one run of words, wherever their lines break: a line that continues a message
// starts with the program's name too, as a new message does.
std::string flat(const std::string& text) {
    std::string words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::string_view line = std::string_view(text).substr(at, end - at);
        if (!words.empty() && line.substr(0, 10) == "vantorel: ") line.remove_prefix(10);
        words.append(words.empty() ? "" : " ").append(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return words;
}

// Standard error's last message when a run from a file or pipe stops at an unreadable entry.
const std::string stops =
    "vantorel: the run ends here, as input is not a terminal; no estimate was made\n";

TEST(dialogue, one_pass_answered_line_by_line) {
    const run r = converse("25\n100\n30\n1\n3\n100\n5\n5\ny\n20\n100\nn\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, two_passes_keep_going_while_the_answer_is_yes) {
    const run r = converse(
        "25 100 30 1 3 100 5 5 y 20 100 Y\n"
        "35 50 35 8 4 100 24.5 5 y 20 50 n\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         eight_prompts + advice + bulk_prompts + result("0.835313"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.unread, "\n");
}

TEST(dialogue, eight_entries_on_one_line_answer_eight_prompts) {
    // The first advice line follows the last prompt directly: its answer was already typed.
    const run r = converse("18.5 100 27.99 1 4.5 100 24.5 8\n\n\n  N\n22\n20\nn\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + factory_prompts + result("0.465465"));
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, any_amount_of_white_space_and_any_number_of_entries_on_one_line) {
    // Nothing but the entry being read is held: neither blanks nor a line of many passes are
    // limited by the longest entry.
    const std::string pass = "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 ";
    const std::string expected =
        banner + eight_prompts + advice + factory_prompts + result("0.465465");
    const run blanks = converse(std::string(3 * max_entry_bytes, ' ') + pass + "n\n");
    EXPECT_EQ(blanks.out, expected);
    EXPECT_EQ(blanks.status, 0);
    std::string many;
    std::string out;
    for (int i = 0; i < 2000; ++i) {
        many += pass + "y ";
        out += expected;
    }
    const run passes = converse(many + pass + "n\n");
    EXPECT_EQ(passes.out, out + expected);
    EXPECT_EQ(passes.err, "");
    EXPECT_EQ(passes.status, 0);
}

TEST(dialogue, count_typed_with_fraction_leaves_the_fraction_for_the_next_read) {
    // 100.5 bullets reads 100 and the .5 becomes the powder price; the next
    // line's 30 then answers the can size.
    const run fraction = converse("25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n");
    const run separate = converse("25 100 .5 30 3 100 5 5 y 20 100 n");
    EXPECT_EQ(fraction.out, separate.out);
    EXPECT_EQ(fraction.err,
              "vantorel: line 2: bullets/box: took \"100\"; \".5\" goes to powder can cost\n");
    EXPECT_EQ(fraction.out, banner + eight_prompts + advice + bulk_prompts + result("0.320012"));
    // For the last count the fraction answers the bulk-brass question with "."
    // (a no) and its 5 becomes the factory price without waiting.
    const run reloads = converse("25 100 30 1 3 100 5 5.5\n20\nn\n");
    EXPECT_EQ(reloads.out, converse("25 100 30 1 3 100 5 5 . 5 20 n").out);
    EXPECT_EQ(reloads.out, banner + eight_prompts + advice + factory_prompts + result("0.351429"));
    EXPECT_EQ(reloads.err,
              "vantorel: line 1: reloads per casing: took \"5\"; \".5\" goes to bulk brass\n"
              "vantorel: line 1: bulk brass: took \".\" as a no; \"5\" goes to factory box cost\n");
}

struct bulk_case {
    const char* name;
    const char* answer;
    const char* brass_prompts;
    const char* err;
};
void PrintTo(const bulk_case& c, std::ostream* os) { *os << c.name; }

class bulk_answer : public testing::TestWithParam<bulk_case> {};

TEST_P(bulk_answer, chooses_the_brass_pair) {
    // The answer decides which pair of prompts follows; both pairs get 20 per 100 here.
    const run r = converse(std::string("25 100 30 1 3 100 5 5 ") + GetParam().answer + " 20 100 n");
    EXPECT_EQ(r.out,
              banner + eight_prompts + advice + GetParam().brass_prompts + result("0.341429"));
    EXPECT_EQ(r.err, GetParam().err);
}

// Only Y, y, N and n pass without a word: any other reply says how it was taken. A key's
// escape sequence is a no, and named as the key.
INSTANTIATE_TEST_SUITE_P(
    dialogue, bulk_answer,
    testing::Values(bulk_case{"upper_y", "Y", bulk_prompts.c_str(), ""},
                    bulk_case{"lower_y", "y", bulk_prompts.c_str(), ""},
                    bulk_case{"upper_n", "N", factory_prompts.c_str(), ""},
                    bulk_case{"lower_n", "n", factory_prompts.c_str(), ""},
                    bulk_case{"digit", "1", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: \"1\" is taken as a no; only Y or y "
                              "is a yes\n"},
                    bulk_case{"other_letter", "x", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: \"x\" is taken as a no; only Y or y "
                              "is a yes\n"},
                    bulk_case{"word_yes", "yes", bulk_prompts.c_str(),
                              "vantorel: line 1: bulk brass: \"yes\" is taken as a yes\n"},
                    bulk_case{"word_no", "no", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: \"no\" is taken as a no\n"},
                    bulk_case{"word_bulk", "bulk", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: \"bulk\" is taken as a no; only Y or "
                              "y is a yes\n"},
                    bulk_case{"up_arrow", "\x1b[A", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: took the Up arrow key as a no\n"},
                    bulk_case{"esc", "\x1b", factory_prompts.c_str(),
                              "vantorel: line 1: bulk brass: took the Esc key as a no\n"}),
    by_name());

struct form_case {
    const char* name;
    const char* bullet_cost;
    const char* printed;
};
void PrintTo(const form_case& c, std::ostream* os) { *os << c.name; }

class number_form : public testing::TestWithParam<form_case> {};

TEST_P(number_form, at_its_borders) {
    // One bullet per box and every other cost zero: the estimate is the bullet price.
    const run r = converse(std::string(GetParam().bullet_cost) + " 1 0 1 0 1 0 1 y 0 1 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, number_form,
    testing::Values(form_case{"ten_thousandth", "0.0001", "0.0001"},
                    form_case{"rounds_up_to_ten_thousandth", "0.000099999996", "0.0001"},
                    form_case{"below_ten_thousandth", "0.00005", "5e-05"},
                    form_case{"fraction", "1234.5", "1234.5"}, form_case{"whole", "100", "100"},
                    form_case{"under_a_million", "999999.4", "999999"},
                    form_case{"rounds_up_to_a_million", "999999.5", "1e+06"},
                    form_case{"millions", "2.5e6", "2.5e+06"}, form_case{"zero", "0", "0"},
                    form_case{"negative", "-0.25", "-0.25"},
                    form_case{"negative_below_ten_thousandth", "-0.00005", "-5e-05"}),
    by_name());

TEST(dialogue, entry_forms_read_by_the_reading_rules) {
    // .5, exponents, a leading + and a base-ten count with a leading zero.
    const run r = converse("+.5e2 010 30 1 3 100 5 5 y 20 100 n");
    const run plain = converse("50 10 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, "");
}

TEST(dialogue, entry_below_zero_is_noted_and_taken_as_it_is) {
    // 0.465465 less twice the bullet's 0.185, and less twice the brass share of 0.1375.
    EXPECT_EQ(typed("-18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 n").out,
              banner + eight_prompts + advice + factory_prompts + result("0.095465"));
    EXPECT_EQ(converse("18.5\n100\n27.99\n1\n4.5\n100\n24.5\n-8\nn\n22\n20\nn\n").out,
              banner + eight_prompts + advice + factory_prompts + result("0.190465"));
    EXPECT_EQ(typed("-18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 n").err,
              "vantorel: bullet box cost: \"-18.5\" is below 0; it is taken as typed\n");
    EXPECT_EQ(converse("18.5\n100\n27.99\n1\n4.5\n100\n24.5\n-8\nn\n22\n20\nn\n").err,
              "vantorel: line 8: reloads per casing: \"-8\" is below 0; it is taken as typed\n");
    // Zero, with its sign or not, is not below it.
    EXPECT_EQ(converse("-0 100 27.99 1 4.5 100 24.5 8 n 22 20 n").err, "");
}

TEST(dialogue, unreadable_entry_at_a_terminal_is_reported_and_asked_again) {
    const run r = typed("25 100\n$30 rest of line\n30 1 3 100 5 5 y 20 100 n\n");
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_cost +
                         p_powder_lbs + p_primer_cost + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    // What followed it on its line is dropped with it.
    EXPECT_EQ(r.err,
              "vantorel: powder can cost: cannot read \"$30\"; type 30;\n"
              "vantorel: type the answers after it again\n");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, unreadable_entry_from_a_file_ends_the_run) {
    // Nobody reads a question asked again: the run stops there, and the estimate before it
    // stands. Nothing after the entry is read.
    const run r = converse("25 100 30 1 3 100 5 5 y 20 100 y\n25 100\n$30 rest of line\n30 1\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         p_bullet_cost + p_bullets + p_powder_cost + "\n");
    // The message names the pass that has no estimate.
    EXPECT_EQ(r.err,
              "vantorel: line 3: powder can cost: cannot read \"$30\"; type 30\n"
              "vantorel: the run ends here, as input is not a terminal;\n"
              "vantorel: no estimate was made for pass 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.unread, " rest of line\n30 1\n");
}

TEST(dialogue, message_names_the_input_line_of_its_entry) {
    const run r = converse("18.5\n100\n27.99\n\n\n1\n4.5 100\n24,5\n");
    EXPECT_EQ(r.err, "vantorel: line 8: grains/load: cannot read \"24,5\"; type 24.5\n" + stops);
    // Blank lines count; at a terminal the screen shows where the slip is.
    EXPECT_EQ(
        typed("18.5\n100\n27.99\n\n\n1\n4.5 100\n24,5\n").err.rfind("vantorel: grains/load: ", 0),
        0u);
}

const std::string as_number = "; use digits and one \".\"";
const std::string as_count = "; use digits only";
const std::string how_to_stop = "; to stop, type " STOP_KEY;

struct bad_case {
    const char* name;
    bool count;  // typed for the first count rather than the first price
    std::string input;
    std::string message;  // the message about it, after the entry's name, without its line end
    std::string file_message = message;  // the same from a file, where nobody types
};
void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

class bad_entry : public testing::TestWithParam<bad_case> {};

TEST_P(bad_entry, is_reported_with_what_to_type) {
    const std::string& bad = GetParam().input;
    const std::string input = GetParam().count ? "25 " + bad + "\n100 30 1 3 100 5 5 y 20 100 n"
                                               : bad + "\n25 100 30 1 3 100 5 5 y 20 100 n";
    const std::string name = GetParam().count ? "bullets/box: " : "bullet box cost: ";
    // At a terminal the question is asked again; from a file the run ends.
    // Where a long message breaks its lines is the messages' own matter.
    const run at_terminal = typed(input);
    EXPECT_EQ(flat(at_terminal.err), flat("vantorel: " + name + GetParam().message + "\n"));
    EXPECT_NE(at_terminal.out.find(result("0.341429")), std::string::npos) << at_terminal.out;
    EXPECT_EQ(at_terminal.status, 0);
    const run from_file = converse(input);
    EXPECT_EQ(flat(from_file.err),
              flat("vantorel: line 1: " + name + GetParam().file_message + "\n" + stops));
    EXPECT_EQ(from_file.out.find("Estimated"), std::string::npos) << from_file.out;
    EXPECT_EQ(from_file.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, bad_entry,
    testing::Values(
        bad_case{"letters", false, "abc", "cannot read \"abc\"" + as_number},
        bad_case{"lone_minus", false, "-", "cannot read \"-\"" + as_number},
        bad_case{"lone_point", false, ".", "cannot read \".\"" + as_number},
        bad_case{"exponent_without_digits", false, "5e", "cannot read \"5e\"" + as_number},
        bad_case{"infinity", false, "inf", "cannot read \"inf\"" + as_number},
        bad_case{"too_large", false, "1e400", "cannot read \"1e400\"; it is over 1.8e308"},
        bad_case{"too_large_negative", false, "-1e400",
                 "cannot read \"-1e400\"; it is below -1.8e308"},
        bad_case{"count_too_large", true, "2147483648",
                 "cannot read \"2147483648\"; the most is 2147483647"},
        bad_case{"count_too_small", true, "-2147483649",
                 "cannot read \"-2147483649\"; the least is -2147483648"},
        bad_case{"count_far_too_large", true, "99999999999999999999",
                 "cannot read \"99999999999999999999\"; the most is 2147483647"},
        bad_case{"count_lone_plus", true, "+", "cannot read \"+\"" + as_count},
        bad_case{"count_letters", true, "x1F", "cannot read \"x1F\"" + as_count},
        // What was meant, where it can be told.
        bad_case{"dollar_sign", false, "$25", "cannot read \"$25\"; type 25"},
        bad_case{"dollar_and_thousands", false, "$1,000.50",
                 "cannot read \"$1,000.50\"; type 1000.50"},
        // Cut short where the next question cannot read the rest: the whole entry is at fault.
        bad_case{"decimal_comma", false, "24,99", "cannot read \"24,99\"; type 24.99"},
        bad_case{"thousands_in_a_count", true, "1,000", "cannot read \"1,000\"; type 1000"},
        bad_case{"comma_in_a_count", true, "24,99", "cannot read \"24,99\"" + as_count},
        bad_case{"letter_o_for_zero", true, "1O0", "cannot read \"1O0\"" + as_count},
        bad_case{"slash", false, "1/2", "cannot read \"1/2\"" + as_number},
        bad_case{"point_ends_a_count", true, "100.", "cannot read \"100.\"; type 100"},
        // Keys send escape sequences; they are named, not quoted.
        bad_case{"up_arrow", false, "\x1b[A", "arrow keys do not recall or edit entries here"},
        bad_case{"left_arrow_after_digits", true, "10\x1b[D",
                 "arrow keys do not recall or edit entries here"},
        bad_case{"delete_key", false, "\x1b[3~", "the Delete key does not edit entries here"},
        // Words that mean "stop" are told how to, where there is a keyboard to do it.
        bad_case{"q", false, "q", "cannot read \"q\"" + how_to_stop,
                 "cannot read \"q\"" + as_number},
        bad_case{"quit", false, "quit", "cannot read \"quit\"" + how_to_stop,
                 "cannot read \"quit\"" + as_number},
        bad_case{"exit_in_capitals", true, "EXIT", "cannot read \"EXIT\"" + how_to_stop,
                 "cannot read \"EXIT\"" + as_count},
        bad_case{"not_quite_quit", false, "quitting", "cannot read \"quitting\"" + as_number}),
    by_name());

TEST(dialogue, thousands_at_a_terminal_are_asked_again_and_replace_the_number) {
    // The next question is asked as defined and cannot read ",000"; then bullets/box is asked
    // again, and its answer, not the 1, makes the estimate.
    const run r = typed("18.5\n1,000\n100\n27.99\n1\n4.5\n100\n24.5\n8\nn\n22\n20\nn\n");
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost +
                         eight_prompts.substr(p_bullet_cost.size()) + advice + factory_prompts +
                         result("0.465465"));
    EXPECT_EQ(r.err, "vantorel: bullets/box: cannot read \"1,000\"; type 1000\n");
    EXPECT_EQ(r.status, 0);
}

// What an unreadable entry leaves on its line is dropped with it at a terminal, and said only
// where it held answers.
TEST(dialogue, dropped_rest_of_line_is_said_where_it_held_answers) {
    const run r = typed("18.5 100 $27.99 1 4.5 100 24.5 8\n27.99 1 4.5 100 24.5 8 n 22 20 n\n");
    // The fix for the entry is said as well as that the rest of the line must be typed again.
    EXPECT_EQ(r.err,
              "vantorel: powder can cost: cannot read \"$27.99\"; type 27.99;\n"
              "vantorel: type the answers after it again\n");
    EXPECT_NE(r.out.find(result("0.465465")), std::string::npos) << r.out;
    const run blanks_after = typed("$1 \t \n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(blanks_after.err, "vantorel: bullet box cost: cannot read \"$1\"; type 1\n");
}

struct quote_case {
    const char* name;
    std::string typed;
    std::string shown;  // between the quotes of the message
};
void PrintTo(const quote_case& c, std::ostream* os) { *os << c.name; }

class quoted_entry : public testing::TestWithParam<quote_case> {};

TEST_P(quoted_entry, shows_printable_text_only) {
    const run r = typed(GetParam().typed + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(flat(r.err), flat("vantorel: bullet box cost: cannot read \"" + GetParam().shown +
                                "\"" + as_number + "\n"));
}

const std::string x39(39, 'x');
const std::string x40(40, 'x');

// What an unreadable entry may hold that must not reach a terminal as it is, and the
// lengths around the limit of what is shown.
INSTANTIATE_TEST_SUITE_P(
    dialogue, quoted_entry,
    testing::Values(
        quote_case{"nul", std::string("a\0b", 3), "a\\x00b"},
        quote_case{"control_then_hex_letter",
                   "\x05"
                   "a",
                   "\\x05a"},
        quote_case{"escape_sequence_after_a_letter", "q\x1b[2J", "q\\x1b[2J"},
        quote_case{"last_c0_control", "q\x1f", "q\\x1f"}, quote_case{"delete", "q\x7f", "q\\x7f"},
        quote_case{"first_c1_byte", "q\x80", "q\\x80"},
        quote_case{"c1_csi",
                   "\x9b"
                   "2J",
                   "\\x9b2J"},
        quote_case{"last_c1_byte", "q\x9f", "q\\x9f"}, quote_case{"byte_ff", "q\xff", "q\\xff"},
        quote_case{"quote_and_backslash", "\"q\\", "\\x22q\\x5c"},
        quote_case{"printable_ascii", "~!#%&'()*+-/:;<=>?@[]^_`{|}", "~!#%&'()*+-/:;<=>?@[]^_`{|}"},
        quote_case{"euro_sign",
                   "\xe2\x82\xac"
                   "25",
                   "\xe2\x82\xac"
                   "25"},
        quote_case{"encoded_c1_csi",
                   "\xc2\x9b"
                   "2J",
                   "\\xc2\\x9b2J"},
        quote_case{"right_to_left_override",
                   "\xe2\x80\xae"
                   "52",
                   "\\xe2\\x80\\xae52"},
        quote_case{"one_under_the_limit", x39, x39}, quote_case{"at_the_limit", x40, x40},
        quote_case{"one_over_the_limit", x40 + "y", x40 + "..."},
        quote_case{"limit_counts_bytes_not_escapes", std::string(40, '\x01'),
                   "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"
                   "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"
                   "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"
                   "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"}),
    by_name());

const std::string estimate_1 = result("0.341429");

struct slip_case {
    const char* name;
    std::string input;
    std::string err;       // all of standard error
    std::string out_tail;  // what standard output ends with
};
void PrintTo(const slip_case& c, std::ostream* os) { *os << c.name; }

class slip : public testing::TestWithParam<slip_case> {};

TEST_P(slip, is_explained_where_it_happens) {
    const run r = typed(GetParam().input);
    EXPECT_EQ(flat(r.err), flat(GetParam().err));
    const std::string& tail = GetParam().out_tail;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, 0);
}

// Slips that read as something else than was meant, typed at a terminal: each is said at once,
// with what was taken and what is left for the next question, or asked again.
INSTANTIATE_TEST_SUITE_P(
    dialogue, slip,
    testing::Values(
        slip_case{"fraction_for_a_count", "25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n",
                  "vantorel: bullets/box: took \"100\"; \".5\" goes to powder can cost\n",
                  result("0.320012")},
        // Left over and unreadable by the next question: that question is asked, then the
        // entry again.
        slip_case{"thousands_in_a_count", "25 100 30 1 3 1,000 more\n100 5 5 y 20 100 n\n",
                  "vantorel: primers/box: cannot read \"1,000\"; type 1000;"
                  " type the answers after it again\n",
                  p_primer_cost + p_primers + p_grains + p_primers + p_grains + p_reloads + advice +
                      bulk_prompts + estimate_1},
        slip_case{"thousands_in_a_price", "1,025\n25 100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: bullet box cost: cannot read \"1,025\"; type 1025\n",
                  banner + p_bullet_cost + p_bullets + eight_prompts + advice + bulk_prompts +
                      estimate_1},
        slip_case{"second_point_in_a_price", "18.5 100 27..99 4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: powder can cost: took \"27.\"; \".99\" goes to lbs. of powder\n",
                  result("0.462955")},
        slip_case{"slash_for_a_fraction", "18.5 100 27.99 1/2\n1 4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: lbs. of powder: cannot read \"1/2\"" + as_number + "\n",
                  result("0.465465")},
        slip_case{"unit_after_a_count", "18.5 100 27.99 1 4.5 100 24.5 8lb\nn 22 20 n\n22 20 n\n",
                  "vantorel: reloads per casing: took \"8\"; \"lb\" goes to bulk brass\n"
                  "vantorel: bulk brass: \"lb\" is taken as a no; only Y or y is a yes\n"
                  "vantorel: factory box cost: cannot read \"n\"; use digits and one \".\";"
                  " type the answers after it again\n",
                  result("0.465465")},
        slip_case{"non_ascii_fraction", "18.5 100 27.99 1\xc2\xbd\n1 4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: lbs. of powder: cannot read \"1\xc2\xbd\"" + as_number + "\n",
                  result("0.465465")},
        // Before a yes/no question the rest is the reply, as the dialogue defines.
        slip_case{"thousands_at_the_last_question", "18.5 100 27.99 1 4.5 100 24.5 8 n 22 1,000\n",
                  "vantorel: rounds/box: took \"1\"; \",000\" goes to again\n"
                  "vantorel: again: \",000\" is taken as a no; only Y or y is a yes\n",
                  result("3.07796")},
        slip_case{"digits_to_the_bulk_question", "25 100 30 1 3 100 5 5 20\n100 n\n",
                  "vantorel: bulk brass: took \"2\" as a no; \"0\" goes to factory box cost\n",
                  result("0.301429")},
        slip_case{"left_after_the_brass_package_price", "25 100 30 1 3 100 5 5 y 20+100 n\n",
                  "vantorel: brass package cost: took \"20\"; \"+100\" goes to casings/package\n",
                  estimate_1},
        // In a price a point is the decimal point.
        slip_case{"point_in_a_price", "25.0 100 30 1 3 100 5 5 y 20 100 n\n", "", estimate_1},
        slip_case{"comma_without_digit",
                  "25, 100 30 1 3 100 5 5 y 20 100 n\n25 100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: bullet box cost: cannot read \"25,\"; type 25;"
                  " type the answers after it again\n",
                  estimate_1},
        slip_case{"arrow_keys_then_the_answer",
                  "\x1b[A\n\x1b[B\n25 100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: bullet box cost: arrow keys do not recall or edit entries here\n"
                  "vantorel: bullet box cost: arrow keys do not recall or edit entries here\n",
                  banner + p_bullet_cost + p_bullet_cost + eight_prompts + advice + bulk_prompts +
                      estimate_1},
        slip_case{"arrow_key_before_more_answers", "25 \x1b[A 100\n100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: bullets/box: arrow keys do not recall or edit entries here;"
                  " type the answers after it again\n",
                  estimate_1},
        slip_case{"stop_word_to_the_bulk_question", "25 100 30 1 3 100 5 5 quit 20 100 n\n",
                  "vantorel: bulk brass: \"quit\" is taken as a no" + how_to_stop + "\n",
                  estimate_1}),
    by_name());

TEST(dialogue, rest_of_a_reply_that_cannot_be_read_is_skipped_alone) {
    // "yes" to Again? starts the next pass with what follows it on the line, at a terminal and
    // from a file alike: nothing shifts and nothing is dropped.
    const std::string input =
        "25 100 30 1 3 100 5 5 y 20 100 yes 18.5 100 27.99 1 4.5 100 24.5 8 n\n"
        "22 20 no\n";
    const std::string out = banner + eight_prompts + advice + bulk_prompts + result("0.341429") +
                            banner + eight_prompts + advice + factory_prompts + result("0.465465");
    const run at_terminal = typed(input);
    const run from_file = converse(input);
    EXPECT_EQ(at_terminal.out, out);
    EXPECT_EQ(from_file.out, out);
    EXPECT_EQ(at_terminal.err,
              "vantorel: again: \"yes\" is taken as a yes\n"
              "vantorel: again: \"no\" is taken as a no\n");
    EXPECT_EQ(from_file.err,
              "vantorel: line 1: again: \"yes\" is taken as a yes\n"
              "vantorel: line 2: again: \"no\" is taken as a no\n");
    EXPECT_EQ(at_terminal.status, 0);
    EXPECT_EQ(from_file.status, 0);
}

TEST(dialogue, rest_of_a_reply_that_can_be_read_answers_the_next_question) {
    // "y20" to the bulk question: the 20 is the package price, said at once.
    const run r = converse("25 100 30 1 3 100 5 5 y20 100 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + estimate_1);
    EXPECT_EQ(r.err,
              "vantorel: line 1: bulk brass: took \"y\" as a yes; \"20\" goes to brass package "
              "cost\n");
}

TEST(dialogue, word_at_again_is_said_as_it_was_taken) {
    // As at the bulk-brass question: only a plain Y, y, N or n passes without a word.
    const std::string pass = "25 100 30 1 3 100 5 5 y 20 100 ";
    const std::string out = banner + eight_prompts + advice + bulk_prompts + estimate_1;
    struct reply {
        const char* typed;
        const char* err;
    };
    for (const reply& r : {reply{"n", ""}, reply{"N", ""},
                           reply{"nope", "vantorel: line 1: again: \"nope\" is taken as a no\n"},
                           reply{"no", "vantorel: line 1: again: \"no\" is taken as a no\n"},
                           reply{"NO", "vantorel: line 1: again: \"NO\" is taken as a no\n"},
                           reply{"x",
                                 "vantorel: line 1: again: \"x\" is taken as a no; only Y or y is "
                                 "a yes\n"}}) {
        const run ran = converse(pass + r.typed + "\n");
        EXPECT_EQ(ran.err, r.err) << r.typed;
        EXPECT_EQ(ran.out, out);
        EXPECT_EQ(ran.status, 0);
    }
}

TEST(dialogue, word_after_a_number_on_its_line_is_told_as_a_unit) {
    // "lb" after the pounds of powder: the primer price cannot read it, and is asked again.
    const std::string unit =
        unit_after_number({"primer box cost", 0}, "lb", "lbs. of powder", false) + "\n";
    const run at_terminal = typed("18.5 100 27.99 1 lb\n4.5 100 24.5 8 n 22 20 n\n");
    EXPECT_EQ(at_terminal.err, unit);
    EXPECT_EQ(at_terminal.out, banner + eight_prompts.substr(0, eight_prompts.find(p_primers)) +
                                   p_primer_cost + p_primers + p_grains + p_reloads + advice +
                                   factory_prompts + result("0.465465"));
    const run from_file = converse("18.5\n100\n27.99\n1 lb\n4.5\n");
    EXPECT_EQ(
        from_file.err,
        unit_after_number({"primer box cost", 4}, "lb", "lbs. of powder", false) + "\n" + stops);
    EXPECT_EQ(from_file.status, 1);
    // Not after a number on its line, and not a word of letters: as any unreadable entry.
    EXPECT_EQ(typed("18.5 100 27.99 1\nlb\n4.5 100 24.5 8 n 22 20 n\n").err,
              unreadable_number({"primer box cost", 0}, "lb", number_kind::real, reading::malformed,
                                false) +
                  "\n");
    EXPECT_EQ(typed("18.5 100 27.99 1 l.b\n4.5 100 24.5 8 n 22 20 n\n").err,
              unreadable_number({"primer box cost", 0}, "l.b", number_kind::real,
                                reading::malformed, false) +
                  "\n");
    // A way out stays a way out.
    EXPECT_EQ(typed("18.5 100 27.99 1 quit\n4.5 100 24.5 8 n 22 20 n\n").err,
              unreadable_number({"primer box cost", 0}, "quit", number_kind::real,
                                reading::malformed, false) +
                  "\n");
}

TEST(dialogue, group_of_three_digits_after_a_number_is_noted_at_once) {
    // "1 000" for a thousand bullets: two readable answers, so the dialogue goes on as defined,
    // and the note comes at the second, before the question after it.
    const std::string thousand = "18.5\n1 000\n27.99\n1\n4.5\n100\n24.5\n8\nn\n22\n20\nn\n";
    const run from_file = converse(thousand);
    const std::string note = two_answers({"bullets/box", 2}, "1", "000") + "\n";
    EXPECT_EQ(from_file.err.substr(0, note.size()), note);
    EXPECT_EQ(from_file.out.substr(0, banner.size() + p_bullet_cost.size() + p_bullets.size() +
                                          p_powder_cost.size()),
              banner + p_bullet_cost + p_bullets + p_powder_cost);
    // At a terminal the note says how to put the pass right.
    const run at_terminal = typed(thousand);
    EXPECT_EQ(at_terminal.err.substr(0, at_terminal.err.find('\n', note.size() - 1) + 1),
              two_answers({"bullets/box", 0}, "1", "000") + "\n");
    // Once for a number of several groups; never for groups that cannot be thousands.
    const auto notes = [](const std::string& input) {
        const std::string err = converse(input).err;
        std::size_t count = 0;
        for (std::size_t at = err.find("two answers"); at != std::string::npos;
             at = err.find("two answers", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(notes("18.5 1 000 000 1 4.5 100 24.5 8 n 22 20 n"), 1u);
    EXPECT_EQ(notes("18.5 2 050 1 4.5 100 24.5 8 n 22 20 n"), 1u);
    for (const char* line :
         {"35 50 250 8 4 100 24.5 5 y 20 50 n", "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 n",
          "1.5 000 1 1 1 1 1 1 n 1 1 n", "1000 000 1 1 1 1 1 1 n 1 1 n",
          "18.5 1\n000 1 1 1 1 1 n 1 1 n"}) {
        EXPECT_EQ(notes(line), 0u) << line;
    }
}

TEST(dialogue, key_at_again_is_a_no_and_named) {
    const run r =
        typed("25 100 30 1 3 100 5 5 y 20 100 \x1b[A\n25 100 30 1 3 100 5 5 y 20 100 n\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + estimate_1);
    EXPECT_EQ(r.err, "vantorel: again: took the Up arrow key as a no\n");
    EXPECT_EQ(r.status, 0);
}

struct not_finite_case {
    const char* name;
    const char* input;
    const char* printed;
    std::vector<std::string_view> zero_entries;  // in the order the estimate divides by them
};
void PrintTo(const not_finite_case& c, std::ostream* os) { *os << c.name; }

class not_finite : public testing::TestWithParam<not_finite_case> {};

TEST_P(not_finite, names_the_entries_that_made_it) {
    const run r = typed(GetParam().input);
    std::vector<entry_place> zeros;
    std::transform(GetParam().zero_entries.begin(), GetParam().zero_entries.end(),
                   std::back_inserter(zeros), [](std::string_view name) {
                       return entry_place{name, 0};
                   });
    const std::string printed = GetParam().printed;
    const std::string message =
        estimate_not_finite(printed, printed.find("nan") != std::string::npos, zeros, true) + "\n";
    ASSERT_GE(r.err.size(), message.size());
    EXPECT_EQ(r.err.substr(r.err.size() - message.size()), message);
    EXPECT_NE(r.out.find(result(GetParam().printed)), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, not_finite,
    testing::Values(
        not_finite_case{"no_bullets", "25 0 30 1 3 100 5 5 y 20 100 n", "inf", {"bullets/box"}},
        not_finite_case{
            "free_and_no_bullets", "0 0 30 1 3 100 5 5 y 20 100 n", NEGATIVE_NAN, {"bullets/box"}},
        not_finite_case{"empty_can", "25 100 30 0 3 100 5 5 y 20 100 n", "inf", {"lbs. of powder"}},
        not_finite_case{
            "free_empty_can", "25 100 0 0 3 100 5 5 y 20 100 n", NEGATIVE_NAN, {"lbs. of powder"}},
        not_finite_case{"empty_can_no_charge",
                        "25 100 30 0 3 100 0 5 y 20 100 n",
                        NEGATIVE_NAN,
                        {"lbs. of powder"}},
        not_finite_case{"no_primers", "25 100 30 1 3 0 5 5 y 20 100 n", "inf", {"primers/box"}},
        not_finite_case{
            "no_reloads", "25 100 30 1 3 100 5 0 y 20 100 n", "inf", {"reloads per casing"}},
        not_finite_case{"free_brass_no_reloads",
                        "25 100 30 1 3 100 5 0 y 0 100 n",
                        NEGATIVE_NAN,
                        {"reloads per casing"}},
        not_finite_case{"no_casings", "25 100 30 1 3 100 5 5 y 20 0 n", "inf", {"casings/package"}},
        not_finite_case{"no_factory_rounds_no_reloads",
                        "25 100 30 1 3 100 5 0 n 22 0 n",
                        "inf",
                        {"rounds/box", "reloads per casing"}},
        not_finite_case{"opposite_infinities",
                        "-25 0 30 1 3 0 5 5 y 20 100 n",
                        NEGATIVE_NAN,
                        {"bullets/box", "primers/box"}},
        not_finite_case{
            "every_divisor_zero",
            "25 0 30 0 3 0 5 0 n 22 0 n",
            "inf",
            {"bullets/box", "lbs. of powder", "primers/box", "rounds/box", "reloads per casing"}},
        not_finite_case{"too_large", "1e308 1 0 1 1e308 1 0 1 y 0 1 n", "inf", {}}),
    by_name());

TEST(dialogue, estimate_not_finite_from_a_file_names_the_lines_of_its_zero_entries) {
    // The lines are those of the pass that made the estimate, not of the pass before it.
    const run one = converse("18.5\n0\n27.99\n1\n4.5\n100\n24.5\n8\nn\n22\n20\nn\n");
    EXPECT_EQ(one.err, estimate_not_finite("inf", false, {{"bullets/box", 2}}, false) + "\n");
    const run two = converse(
        "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 y\n"
        "18.5\n0\n27.99\n1\n4.5\n0\n24.5\n8\nn\n22\n20\nn\n");
    EXPECT_EQ(
        two.err,
        estimate_not_finite("inf", false, {{"bullets/box", 3}, {"primers/box", 7}}, false) + "\n");
    EXPECT_EQ(two.status, 0);
}

struct screen_case {
    const char* name;
    const char* input;
    console where;
    std::string err;
};
void PrintTo(const screen_case& c, std::ostream* os) { *os << c.name; }

class message_line : public testing::TestWithParam<screen_case> {};

TEST_P(message_line, starts_at_the_start_of_a_screen_line) {
    std::istringstream in(GetParam().input);
    std::ostringstream out;
    std::ostringstream err;
    run_dialogue(in, out, err, GetParam().where);
    EXPECT_EQ(err.str(), GetParam().err);
}

constexpr console one_screen = streams(true, true, true, true);
constexpr console file_to_screen = streams(false, true, true, true);
// Every line was pasted, or typed ahead, before its prompt was written.
console pasted() {
    console where = one_screen;
    where.line_waiting = [] { return true; };
    return where;
}

const std::string cannot_read_30 = "vantorel: powder can cost: cannot read \"$30\"; type 30\n";

// A prompt's line is open when its answer came from a line typed earlier: the terminal
// echoed no line end after the prompt. From a file nothing is echoed, so every prompt leaves
// its line open, on the screen and in a log of both streams alike. The line end that closes
// it goes to standard error, with the message.
INSTANTIATE_TEST_SUITE_P(
    dialogue, message_line,
    testing::Values(
        screen_case{"answer_from_earlier_line", "25 100 $30\n30 1 3 100 5 5 y 20 100 n\n",
                    one_screen, "\n" + cannot_read_30},
        screen_case{"answer_typed_at_the_prompt", "25 100\n$30\n30 1 3 100 5 5 y 20 100 n\n",
                    one_screen, cannot_read_30},
        // Its echo came before the prompt, which is still open.
        screen_case{"answer_typed_ahead_of_the_prompt", "25 100\n$30\n30 1 3 100 5 5 y 20 100 n\n",
                    pasted(), "\n" + cannot_read_30},
        screen_case{"messages_not_on_the_screen", "25 100 $30\n30 1 3 100 5 5 y 20 100 n\n",
                    streams(true, true, false, false), cannot_read_30},
        screen_case{"prompts_not_on_the_screen", "25 100 $30\n30 1 3 100 5 5 y 20 100 n\n",
                    streams(true, false, true, false), cannot_read_30},
        // Typed at a terminal into a log of both streams: the echo is not in the log.
        screen_case{"typed_into_one_log", "25 100\n$30\n30 1 3 100 5 5 y 20 100 n\n",
                    streams(true, false, false, true), "\n" + cannot_read_30},
        screen_case{"two_messages_in_a_row", "25 100 $30 abc\n$30\n30 1 3 100 5 5 y 20 100 n\n",
                    one_screen,
                    "\nvantorel: powder can cost: cannot read \"$30\"; type 30;\n"
                    "vantorel: type the answers after it again\n" +
                        cannot_read_30},
        screen_case{"estimate_after_earlier_line", "25 0 30 1 3 100 5 5 y 20 100 n\n", one_screen,
                    "\nvantorel: the estimate is inf (infinite), as bullets/box is 0;\n"
                    "vantorel: answer y to Again? and give it a number above 0\n"},
        // The line end that ends the run's output on standard output closes the prompt.
        screen_case{"file_to_the_screen", "25\n100\n$30\n", file_to_screen,
                    "vantorel: line 3: powder can cost: cannot read \"$30\"; type 30\n" + stops},
        screen_case{"leftover_from_a_file", "25\n100.5\n1 3 100 5 5 y 20 100 n\n", file_to_screen,
                    "\nvantorel: line 2: bullets/box: took \"100\"; \".5\" goes to powder can "
                    "cost\n"},
        // Input that ends inside a typed line leaves the cursor after it.
        screen_case{"input_ended_inside_a_line", "25", one_screen,
                    "\nvantorel: input ended at bullets/box, before the last entry;\n"
                    "vantorel: no estimate was made\n"},
        screen_case{"input_ended_inside_a_line_unseen", "25", streams(true, true, false, false),
                    "vantorel: input ended at bullets/box, before the last entry;\n"
                    "vantorel: no estimate was made\n"}),
    by_name());

TEST(dialogue, one_log_of_both_streams_holds_each_message_on_a_line_of_its_own) {
    // As vantorel < load.txt > log 2>&1 writes it: one stream, each line end written once.
    const auto logged = [](const std::string& input) {
        std::istringstream in(input);
        std::ostringstream log;
        const int status = run_dialogue(in, log, log, streams(false, false, false, true));
        return std::make_pair(status, log.str());
    };
    const std::string note =
        "vantorel: line 2: bullets/box: took \"100\"; \".5\" goes to powder can cost\n";
    EXPECT_EQ(logged("25\n100.5\n1 3 100 5 5 y 20 100 n\n"),
              std::make_pair(0, banner + p_bullet_cost + p_bullets + "\n" + note +
                                    eight_prompts.substr(p_bullet_cost.size() + p_bullets.size()) +
                                    advice + bulk_prompts + result("0.320357")));
    EXPECT_EQ(logged("25\n100\n$30\n"),
              std::make_pair(1, banner + p_bullet_cost + p_bullets + p_powder_cost + "\n" +
                                    "vantorel: line 3: powder can cost: cannot read \"$30\"; "
                                    "type 30\n" +
                                    stops));
}

struct long_entry_case {
    const char* name;
    std::size_t length;
    bool too_long;
};
void PrintTo(const long_entry_case& c, std::ostream* os) { *os << c.name; }

class long_entry : public testing::TestWithParam<long_entry_case> {};

TEST_P(long_entry, beyond_the_limit_cannot_be_read) {
    // The first price padded out to the length with leading zeros; at a terminal an entry
    // too long is asked for again.
    std::string price(GetParam().length - 2, '0');
    price += "25";
    const bool too_long = GetParam().too_long;
    const std::string rest = " 100 30 1 3 100 5 5 y 20 100 n\n";
    const run at_terminal = typed(price + "\n" + (too_long ? "25" : "") + rest);
    EXPECT_EQ(at_terminal.err,
              too_long ? "vantorel: bullet box cost: cannot read an entry over 1 MiB long\n" : "");
    EXPECT_EQ(at_terminal.out, banner + (too_long ? p_bullet_cost : "") + eight_prompts + advice +
                                   bulk_prompts + result("0.341429"));
    const run from_file = converse(price + rest);
    EXPECT_EQ(from_file.status, too_long ? 1 : 0);
    EXPECT_EQ(
        from_file.err,
        too_long
            ? "vantorel: line 1: bullet box cost: cannot read an entry over 1 MiB long\n" + stops
            : "");
}

INSTANTIATE_TEST_SUITE_P(dialogue, long_entry,
                         testing::Values(long_entry_case{"at_the_limit", max_entry_bytes, false},
                                         long_entry_case{"one_byte_over", max_entry_bytes + 1,
                                                         true},
                                         long_entry_case{"far_over", 5 * max_entry_bytes, true}),
                         by_name());

TEST(dialogue, long_reply_answers_with_its_first_character) {
    const run r =
        converse("25 100 30 1 3 100 5 5 " + std::string(max_entry_bytes + 1, 'y') + " 20 100 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + estimate_1);
    EXPECT_EQ(flat(r.err), flat("vantorel: line 1: bulk brass: \"" + std::string(40, 'y') +
                                "...\" is taken as a yes\n"));
}

TEST(dialogue, entries_kept_when_a_later_one_is_unreadable) {
    // After the bad count the first entries are not asked again.
    const run r = typed("25 100 30 1 3\nmany\n100 5 5 y 20 100 n");
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_lbs +
                         p_primer_cost + p_primers + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "vantorel: primers/box: cannot read \"many\"" + as_count + "\n");
}

struct encoding_case {
    const char* name;
    std::string input;
    std::string err;
};
void PrintTo(const encoding_case& c, std::ostream* os) { *os << c.name; }

class encoding : public testing::TestWithParam<encoding_case> {};

// UTF-16 of text, little-endian, as a Windows editor saves it.
std::string utf16le(const std::string& text) {
    std::string wide;
    for (const char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

const std::string sample = "18.5\n100\n27.99\n1\n4.5\n100\n24.5\n8\nn\n22\n20\nn\n";

TEST_P(encoding, of_a_load_file) {
    const run r = converse(GetParam().input);
    EXPECT_EQ(r.err, GetParam().err);
    if (GetParam().err.empty()) {
        EXPECT_EQ(r.out, converse(sample).out);
        EXPECT_EQ(r.status, 0);
    } else {
        EXPECT_EQ(r.out, banner + p_bullet_cost + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

const std::string utf16_message =
    "vantorel: line 1: the input is UTF-16; save it as UTF-8 or plain text\n" + stops;

INSTANTIATE_TEST_SUITE_P(
    dialogue, encoding,
    testing::Values(encoding_case{"utf8_byte_order_mark", "\xef\xbb\xbf" + sample, ""},
                    encoding_case{"mark_then_a_line_end", "\xef\xbb\xbf\n" + sample, ""},
                    encoding_case{"utf16le_with_its_mark", "\xff\xfe" + utf16le(sample),
                                  utf16_message},
                    encoding_case{"utf16be_with_its_mark",
                                  std::string("\xfe\xff") + '\0' + utf16le(sample), utf16_message},
                    encoding_case{"utf16le_without_a_mark", utf16le(sample), utf16_message}),
    by_name());

TEST(dialogue, byte_order_mark_only_at_the_very_start) {
    const run r = converse(" \xef\xbb\xbf" + sample);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err.rfind("vantorel: line 1: bullet box cost: cannot read \"\\xef\\xbb\\xbf18.5\"", 0),
        0u)
        << r.err;
}

TEST(dialogue, each_pass_estimates_from_its_own_entries) {
    // "Again" in the middle of a line: the rest answers the next pass. The passes take
    // different brass branches, so the first pass's brass pair stays behind unused, and each
    // estimate is the one its entries give in a run of their own.
    const run r = converse(
        "25 100 30 1 3 100 5 5 y 20 100 y 18.5 100 27.99 1 4.5 100 24.5 8 n 22 "
        "20 y 35 50 35 8 4 100 24.5 5 y 20 50 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         eight_prompts + advice + factory_prompts + result("0.465465") + banner +
                         eight_prompts + advice + bulk_prompts + result("0.835313"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

struct ending_case {
    const char* name;
    const char* input;
    const char* output_tail;  // what stdout ends with
    int status;
    std::string_view ended_at;  // the question of an estimate that input ended inside
};
void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class input_ends : public testing::TestWithParam<ending_case> {};

TEST_P(input_ends, ends_the_run) {
    const run r = converse(GetParam().input);
    const std::string tail = GetParam().output_tail;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, GetParam().status);
    // The message names the question and, from a file, the line where input ended.
    const std::string_view at = GetParam().ended_at;
    EXPECT_EQ(r.err, at.empty() ? "" : input_ended_inside_estimate({at, 1}, 1) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, input_ends,
    testing::Values(
        ending_case{"empty", "", "=======\nEnter cost/box of bullets (projectiles): $\n", 0, ""},
        ending_case{"blank_lines", "\n \n\t\n", "projectiles): $\n", 0, ""},
        ending_case{"at_again", "25 100 30 1 3 100 5 5 y 20 100", "Again? (Y/N): \n", 0, ""},
        ending_case{"before_second_pass", "25 100 30 1 3 100 5 5 y 20 100 y", "(projectiles): $\n",
                    0, ""},
        ending_case{"after_first_entry", "25", "Enter number of bullets/box: \n", 1, "bullets/box"},
        ending_case{"at_bulk_question", "25 100 30 1 3 100 5 5", "(Y/N): \n", 1, "bulk brass"},
        ending_case{"at_last_entry", "25 100 30 1 3 100 5 5 n 22\n", "rounds/box: \n", 1,
                    "rounds/box"}),
    by_name());

TEST(dialogue, failed_output_is_reported_and_input_still_read) {
    std::istringstream in(
        "25 100 30 1 3 100 5 5 y 20 100 y 25 100 30 1 3 100 5 5 y 20 100 n\nrest");
    std::ostream out(nullptr);  // every write fails
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), "vantorel: cannot write to standard output\n");
    std::string unread;
    in >> unread;
    EXPECT_EQ(unread, "rest");  // both passes were read to their end
}

// Fails every write as a full disk does, leaving the system's reason in errno.
struct full_disk : std::streambuf {
    int overflow(int) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

TEST(dialogue, write_error_names_the_system_reason) {
    std::istringstream in("25 100 30 1 3 100 5 5 y 20 100 n");
    full_disk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), std::string("vantorel: cannot write to standard output: ") +
                             std::strerror(ENOSPC) + "\n");
}

// Gives its text, then fails the next read as a broken disk does.
struct failing_input : std::streambuf {
    std::string text;
    bool given = false;
    explicit failing_input(std::string t) : text(std::move(t)) {}
    int_type underflow() override {
        if (!given && !text.empty()) {
            given = true;
            setg(text.data(), text.data(), text.data() + text.size());
            return traits_type::to_int_type(text.front());
        }
        errno = EIO;
        // The stream library turns this into the stream's bad state.
        throw std::runtime_error("read failed");
    }
};

TEST(dialogue, read_error_is_a_failure_with_the_system_reason) {
    failing_input broken("25 100 30 1 3 100 5 5 y 20 100 y\n25 100");
    std::istream in(&broken);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    // Where the C++ library reads through C's stdin the stream only ends; main tells why.
    std::istringstream ends("25 100 30 1 3 100 5 5 y 20 100 y");
    std::ostringstream out_too;
    std::ostringstream err_too;
    console told;
    told.input_failure = [] { return io_failure{true, EISDIR}; };
    EXPECT_EQ(run_dialogue(ends, out_too, err_too, told), 1);
    EXPECT_EQ(err.str(),
              std::string("vantorel: cannot read standard input: ") + std::strerror(EIO) + "\n");
    EXPECT_EQ(err_too.str(),
              std::string("vantorel: cannot read standard input: ") + std::strerror(EISDIR) + "\n");
    // What was printed before stands.
    EXPECT_EQ(out_too.str(), banner + eight_prompts + advice + bulk_prompts + estimate_1 + banner +
                                 p_bullet_cost + "\n");
}

// Keeps what is written until it is flushed, as a file's buffer does.
struct flushed_on_sync : std::streambuf {
    std::string pending;
    std::string flushed;
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        flushed += pending;
        pending.clear();
        return 0;
    }
};

// Gives its text a piece a read, as a terminal gives what was typed, and notes what the
// screen showed when each read was made.
struct typed_in_pieces : std::streambuf {
    std::vector<std::string> pieces;
    std::size_t given = 0;
    const flushed_on_sync* screen = nullptr;
    std::vector<std::string> shown;
    int_type underflow() override {
        if (given == pieces.size()) return traits_type::eof();
        shown.push_back(screen->flushed);
        std::string& piece = pieces[given++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece.front());
    }
};

TEST(dialogue, prompt_is_on_screen_before_the_rest_of_a_line_is_read) {
    // "1,000" leaves ",000", which the powder question cannot read: its prompt is written,
    // and the rest of the line is dropped with the entry. The stream tied to the input shows
    // the prompt before that read, as it does before any read of the input.
    flushed_on_sync screen;
    typed_in_pieces keys;
    keys.screen = &screen;
    keys.pieces = {"25 1,000 ", "7\n", "100 30 1 3 100 5 5 y 20 100 n\n"};
    std::istream in(&keys);
    std::ostream out(&screen);
    in.tie(&out);
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err, unseen_terminal), 0);
    ASSERT_EQ(keys.shown.size(), 3U);
    EXPECT_EQ(keys.shown[0], banner + p_bullet_cost);
    EXPECT_EQ(keys.shown[1], banner + p_bullet_cost + p_bullets + p_powder_cost);
    EXPECT_EQ(keys.shown[2], banner + p_bullet_cost + p_bullets + p_powder_cost + p_bullets);
}

// The questions of a pass in order: the text written before each read, its answer in the
// README's sample, and its kind.
struct asked_step {
    std::string before;
    std::string answer;
    char kind;  // 'r' real, 'c' count, 'y' yes/no
};

std::vector<asked_step> pass_steps(bool bulk) {
    std::vector<asked_step> steps = {
        {banner + p_bullet_cost, "18.5", 'r'},
        {p_bullets, "100", 'c'},
        {p_powder_cost, "27.99", 'r'},
        {p_powder_lbs, "1", 'r'},
        {p_primer_cost, "4.5", 'r'},
        {p_primers, "100", 'c'},
        {p_grains, "24.5", 'r'},
        {p_reloads, "8", 'c'},
        {advice, bulk ? "y" : "n", 'y'},
    };
    if (bulk) {
        steps.push_back({"Enter cost of package of brass: $", "20", 'r'});
        steps.push_back({"Enter number of casings/package: ", "100", 'c'});
    } else {
        steps.push_back({"Enter cost of box of factory rounds: $", "22", 'r'});
        steps.push_back({"Enter number of rounds/box: ", "20", 'c'});
    }
    return steps;
}

TEST(dialogue, from_a_pipe_output_ends_at_the_prompt_of_the_failing_read) {
    struct bad {
        const char* name;
        std::string real;
        std::string count;
        bool fails_at_next;  // the next question is the read that fails
    };
    const std::vector<bad> bads = {
        {"malformed", "abc", "abc", false},
        {"out_of_range", "1e400", "2147483648", false},
        {"key", "\x1b[A", "\x1b[A", false},
        {"too_long", std::string(max_entry_bytes + 1, '1'), std::string(max_entry_bytes + 1, '1'),
         false},
        {"utf16", utf16le("25"), utf16le("25"), false},
        {"left_for_a_number_that_cannot_read_it", "1/2", "1,000", true},
    };
    for (const bool bulk : {true, false}) {
        const std::vector<asked_step> steps = pass_steps(bulk);
        std::string answered;
        std::string shown;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            shown += steps[i].before;
            if (steps[i].kind != 'y') {
                const bool next_is_number = i + 1 < steps.size() && steps[i + 1].kind != 'y';
                for (const bad& b : bads) {
                    if (b.fails_at_next && !next_is_number) continue;
                    const run r = converse(answered + (steps[i].kind == 'r' ? b.real : b.count) +
                                           " 1 2\n3\n");
                    const std::string expected =
                        shown + (b.fails_at_next ? steps[i + 1].before : "") + "\n";
                    EXPECT_EQ(r.out, expected)
                        << b.name << " at step " << i << (bulk ? " (bulk)" : "");
                    EXPECT_EQ(r.status, 1) << b.name << " at step " << i;
                    ASSERT_GE(r.err.size(), stops.size());
                    EXPECT_EQ(r.err.substr(r.err.size() - stops.size()), stops) << r.err;
                }
            }
            answered += steps[i].answer + "\n";
        }
    }
}

TEST(dialogue, every_message_fits_an_80_column_line) {
    // Slips of 10 characters or fewer at every question, alone on their line, with more
    // answers after them, and on the line of the answer before; then input ends. At a
    // terminal, and from a file whose line numbers have 4 digits, in a first pass and in a
    // second.
    const std::vector<std::string> numbers = {
        "abcdefghij", "1e99999999", "9999999999", "$1,000,000", "100.500000", "27..999999",
        "1/23456789", "\x1b[A",     "\x1b[6~",    "quit",       "-999999999", "000"};
    const std::vector<std::string> replies = {"xabcdefghi", "2000000000", "yesyesyesy", "\x1b[6~",
                                              "quit",       "n,00000000", "y.55555555"};
    const auto check = [](const std::string& input, const console& where) {
        const run r = converse(input, where);
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
            EXPECT_EQ(line.rfind("vantorel: ", 0), 0u) << line;
        }
    };
    const std::string first_pass = "1 1 1 1 1 1 1 1 n 1 1 y\n";
    for (const console where : {unseen_terminal, console{}}) {
        const std::string lines_before = (where.input_is_terminal ? "" : std::string(1000, '\n'));
        for (const std::string& before : {lines_before, lines_before + first_pass}) {
            for (const bool bulk : {true, false}) {
                std::vector<asked_step> steps = pass_steps(bulk);
                steps.push_back({"", "n", 'y'});  // Again?
                std::string answered = before;
                for (const asked_step& step : steps) {
                    for (const std::string& slip : step.kind == 'y' ? replies : numbers) {
                        check(answered + slip + "\n", where);
                        check(answered + slip + " 1 2\n", where);
                        if (answered.size() > before.size()) {
                            check(answered.substr(0, answered.size() - 1) + " " + slip + "\n",
                                  where);
                        }
                    }
                    answered += step.answer + "\n";
                }
            }
            // Every divisor 0, and entries too large: the estimate's message at its longest.
            check(before + "25 0 30 0 3 0 5 0 n 22 0 n\n", where);
            check(before + "25\n0\n30\n0\n3\n0\n5\n0\nn\n22\n0\nn\n", where);
            check(before + "1e308 1 0 1 1e308 1 0 1 y 0 1 n\n", where);
        }
    }
}

}  // namespace
