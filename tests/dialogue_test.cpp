/*
 * Runs the whole question-and-answer program in memory and compares what it writes, byte for byte,
 * with texts spelled out here. A test passes typed input to a helper that drives run_dialogue on
 * string streams and returns the exit status, both outputs and the input left unread. Expected
 * output is joined from the shared prompt and result strings in the order the questions are asked,
 * so those constants must stay above the tests and tables that use them. Two modes run through the
 * tests: at a terminal a bad entry is reported and asked again, while from a file or pipe it ends
 * the run with status 1. The parameterised suites keep their cases in tables, and the last tests
 * replace the output stream with one that fails.
 */
#include "dialogue.h"
#include "platform_spelling.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// The program's texts, typed out here independently of the code under test.
const std::string banner =
    "\n\n================================================================================"
    "\t\t\t\tVantorel\n"
    "================================================================================\n";
// The prompts end without a line end because the answer is typed right after them. Captured output
// holds only what the program writes, not the typed Enter, so consecutive prompts run together in
// the expected text.
const std::string p_bullet_cost = "Enter cost/box of bullets (projectiles): $";
const std::string p_bullets = "Enter number of bullets/box: ";
const std::string p_powder_cost = "Enter cost/can of powder: $";
const std::string p_powder_lbs = "Enter number of lbs. of powder in can: ";
const std::string p_primer_cost = "Enter cost/box of primers: $";
const std::string p_primers = "Enter number of primers/box: ";
const std::string p_grains = "Enter grains of powder in the load: ";
const std::string p_reloads = "Enter average number of reloads you get per casing: ";
// The order here is the order in which input must be typed: primer price and count come before the
// grains. In "25 100 30 1 3 100 5 5" the 3 and 100 are therefore the primers, the first 5 the
// grains and the last 5 the reloads.
const std::string eight_prompts = p_bullet_cost + p_bullets + p_powder_cost + p_powder_lbs +
                                  p_primer_cost + p_primers + p_grains + p_reloads;
// The advice precedes the question only the first time it is asked in a pass. When the question
// has to be repeated, its last line appears alone.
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

// Takes the estimate as text, so a test fixes the printed digits and not just the value. The
// Again? prompt is part of the result because it follows each estimate directly; a second pass is
// then expected by appending the banner and prompts once more.
std::string result(const std::string& estimate) {
    const std::string rule = "====================================================";
    return "\n" + rule + "\nEstimated cost for this loading is: $" + estimate + "\n" + rule +
           "\n\n" + again;
}

// What one run leaves behind. The unread field shows how far the program consumed its input, which
// matters when a run stops early and must not swallow later lines.
struct run {
    int status;
    std::string out;
    std::string err;
    std::string unread;
};

// Parameterised cases carry a name of letters, digits and underscores, so that the test log
// and every CMake's test discovery show each case by name.
struct by_name {
    // A template lets one functor name the cases of the different tables. The case type only needs
    // a name member that converts to std::string, and names must differ within a suite because
    // GoogleTest builds the test names from them.
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Input from a file or pipe, or typed at a terminal where somebody answers a question asked
// again.
run converse(const std::string& input, console where = {}) {
    // The streams are local, so runs share no state and a test can compare two of them.
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_dialogue(in, out, err, where);
    // Stream buffer iterators copy the raw remaining characters, white space included, and work
    // even if the run left the stream in its end or fail state, where >> would read nothing. The
    // extra parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    std::string unread((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {status, out.str(), err.str(), unread};
}
// The first flag says that input is a terminal, the second that both outputs share one screen. The
// second stays false here, so no message gets an extra line end in front of it; the message_line
// suite covers the other setting.
constexpr console at_terminal{true, false};
run typed(const std::string& input) { return converse(input, at_terminal); }

// Standard error's last message when a run from a file or pipe stops at an unreadable entry.
const std::string stops = "vantorel: input is not a terminal, so the run ends at this entry";
// Used when the run stops inside a pass, after its questions began and before its estimate. A stop
// at Again? is expected with the shorter text alone, since that pass already has its estimate.
const std::string stops_inside = stops + "; no estimate was made\n";

TEST(dialogue, one_pass_answered_line_by_line) {
    // These entries return throughout the tests: 25/100 for the bullet, 20/100/5 for the brass,
    // 30/1/7000 x 5 for the powder and 3/100 for the primer make 0.25 + 0.04 + 0.021429 + 0.03 =
    // 0.341429.
    const run r = converse("25\n100\n30\n1\n3\n100\n5\n5\ny\n20\n100\nn\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, two_passes_keep_going_while_the_answer_is_yes) {
    // The first pass answers Again? with an upper-case Y and the second with a lower-case n, so
    // both letter cases are covered. The second estimate is 0.7 + 0.08 + 0.0153125 + 0.04 =
    // 0.8353125, a decimal tie that is expected to print as 0.835313.
    const run r = converse(
        "25 100 30 1 3 100 5 5 y 20 100 Y\n"
        "35 50 35 8 4 100 24.5 5 y 20 50 n\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         eight_prompts + advice + bulk_prompts + result("0.835313"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // Nothing may remain, not even the line end after the final n: the run consumes the line of
    // its last answer completely.
    EXPECT_EQ(r.unread, "");
}

TEST(dialogue, eight_entries_on_one_line_answer_eight_prompts) {
    // The first advice line follows the last prompt directly: its answer was already typed.
    const run r = converse("18.5 100 27.99 1 4.5 100 24.5 8\n\n\n  N\n22\n20\nn\n");
    // The blank lines and the spaces before N are passed over without repeating the question. The
    // estimate is 18.5/100 + 22/20/8 + 27.99/7000 x 24.5 + 4.5/100 = 0.185 + 0.1375 + 0.097965 +
    // 0.045.
    EXPECT_EQ(r.out, banner + eight_prompts + advice + factory_prompts + result("0.465465"));
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, count_typed_with_fraction_leaves_the_fraction_for_the_next_read) {
    // 100.5 bullets reads 100 and the .5 becomes the powder price; the next
    // line's 30 then answers the can size.
    const run fraction = converse("25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n");
    // The same answers with the split written out as a space. Only standard output is compared
    // between the two, because the joined form also earns a message on standard error.
    const run separate = converse("25 100 .5 30 3 100 5 5 y 20 100 n");
    EXPECT_EQ(fraction.out, separate.out);
    EXPECT_EQ(fraction.err,
              "vantorel: number of bullets/box: read \"100\" from \"100.5\", as counts are whole "
              "numbers; \".5\" is left to answer the next question, cost/can of powder\n");
    // With the powder at .5 for a can of 30 lbs. its share is only .5/30/7000 x 5, about 0.000012.
    // The other shares add up to 0.32, which gives 0.320012.
    EXPECT_EQ(fraction.out, banner + eight_prompts + advice + bulk_prompts + result("0.320012"));
    // For the last count the fraction answers the bulk-brass question with "."
    // (a no) and its 5 becomes the factory price without waiting.
    const run reloads = converse("25 100 30 1 3 100 5 5.5\n20\nn\n");
    EXPECT_EQ(reloads.out, converse("25 100 30 1 3 100 5 5 . 5 20 n").out);
    EXPECT_EQ(reloads.out, banner + eight_prompts + advice + factory_prompts + result("0.351429"));
    // Two messages are due because two questions in a row took only part of what was typed. The
    // shifted entries are 5 reloads, factory price 5 and 20 rounds, so the case share is 5/20/5 =
    // 0.05 and the estimate 0.351429.
    EXPECT_EQ(reloads.err,
              "vantorel: average number of reloads you get per casing: read \"5\" from \"5.5\", "
              "as counts are whole numbers; \".5\" is left to answer the next question, buying "
              "brass in bulk (Y/N)\n"
              "vantorel: buying brass in bulk (Y/N): took \".\" from \".5\" as a no, as only Y or "
              "y is a yes; \"5\" is left to answer the next question, cost of box of factory "
              "rounds\n");
}

// The err field holds the complete expected standard error, empty when the reply passes without
// comment. The prompt pointers come from c_str() of constant strings that live as long as the
// program, so they stay valid when the cases run.
struct bulk_case {
    const char* name;
    const char* answer;
    const char* brass_prompts;
    const char* err;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Failure logs then show the case name instead of a dump of the struct's bytes.
void PrintTo(const bulk_case& c, std::ostream* os) { *os << c.name; }

class bulk_answer : public testing::TestWithParam<bulk_case> {};

// Both branches give a case share of 20/100/5 = 0.04, so the estimate is the same whatever the
// answer was. What tells the branches apart is the pair of prompts, and the matching estimate
// shows that no leftover of a longer reply, such as the "es" of "yes", took the place of the 20.
TEST_P(bulk_answer, chooses_the_brass_pair) {
    // The answer decides which pair of prompts follows; both pairs get 20 per 100 here.
    const run r = converse(std::string("25 100 30 1 3 100 5 5 ") + GetParam().answer + " 20 100 n");
    EXPECT_EQ(r.out,
              banner + eight_prompts + advice + GetParam().brass_prompts + result("0.341429"));
    EXPECT_EQ(r.err, GetParam().err);
}

// Only Y, y, N and n pass without a word: any other reply says how it was taken.
INSTANTIATE_TEST_SUITE_P(
    dialogue, bulk_answer,
    testing::Values(bulk_case{"upper_y", "Y", bulk_prompts.c_str(), ""},
                    bulk_case{"lower_y", "y", bulk_prompts.c_str(), ""},
                    bulk_case{"upper_n", "N", factory_prompts.c_str(), ""},
                    bulk_case{"lower_n", "n", factory_prompts.c_str(), ""},
                    bulk_case{"digit", "1", factory_prompts.c_str(),
                              "vantorel: buying brass in bulk (Y/N): took \"1\" as a no, as only "
                              "Y or y is a yes\n"},
                    bulk_case{"other_letter", "x", factory_prompts.c_str(),
                              "vantorel: buying brass in bulk (Y/N): took \"x\" as a no, as only "
                              "Y or y is a yes\n"},
                    bulk_case{"word_yes", "yes", bulk_prompts.c_str(),
                              "vantorel: buying brass in bulk (Y/N): took \"y\" from \"yes\" as a "
                              "yes; the rest, \"es\", is skipped\n"},
                    bulk_case{"word_no", "no", factory_prompts.c_str(),
                              "vantorel: buying brass in bulk (Y/N): took \"n\" from \"no\" as a "
                              "no; the rest, \"o\", is skipped\n"},
                    bulk_case{"word_bulk", "bulk", factory_prompts.c_str(),
                              "vantorel: buying brass in bulk (Y/N): took \"b\" from \"bulk\" as "
                              "a no, as only Y or y is a yes; the rest, \"ulk\", is skipped\n"}),
    by_name());

// The price as typed and the estimate as it must be printed; the two differ where rounding or a
// change to exponent form comes in.
struct form_case {
    const char* name;
    const char* bullet_cost;
    const char* printed;
};
void PrintTo(const form_case& c, std::ostream* os) { *os << c.name; }

class number_form : public testing::TestWithParam<form_case> {};

// The counts, the can size and the reloads are 1 rather than 0. With a zero divisor the free
// powder, primer or brass would give 0/0, and the estimate would no longer be the bullet price.
TEST_P(number_form, at_its_borders) {
    // One bullet per box and every other cost zero: the estimate is the bullet price.
    const run r = converse(std::string(GetParam().bullet_cost) + " 1 0 1 0 1 0 1 y 0 1 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result(GetParam().printed));
}

// The values lie on both sides of the points where default formatting changes to an exponent,
// which is decided after rounding to six digits. 999999.4 rounds to 999999 and stays plain, while
// 999999.5 rounds to 1000000 and prints as 1e+06; likewise 0.000099999996 rounds up to 0.0001 and
// stays plain, while 0.00005 prints as 5e-05.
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

// +.5e2 is 50, and 010 must read as 10 and not as octal 8, which would change the bullet share
// from 5 to 6.25. The empty standard error shows that these forms count as ordinary entries and
// not as slips.
TEST(dialogue, entry_forms_read_by_the_reading_rules) {
    // .5, exponents, a leading + and a base-ten count with a leading zero.
    const run r = converse("+.5e2 010 30 1 3 100 5 5 y 20 100 n");
    const run plain = converse("50 10 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, "");
}

TEST(dialogue, unreadable_entry_at_a_terminal_is_reported_and_asked_again) {
    const run r = typed("25 100\n$30 rest of line\n30 1 3 100 5 5 y 20 100 n\n");
    // Only the powder price is asked twice; the two answers before it are kept. The words after
    // $30 are dropped with the line, since otherwise they would be read as the answer to the
    // repeated question.
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_cost +
                         p_powder_lbs + p_primer_cost + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err,
              "vantorel: cost/can of powder: cannot read \"$30\" as a number; type digits only, "
              "such as 24.99; the rest of its line, \"rest of line\", is dropped and must be "
              "typed again\n");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, unreadable_entry_from_a_file_ends_the_run) {
    // Nobody reads a question asked again: the run stops there, and the estimate before it
    // stands.
    const run r = converse("25 100 30 1 3 100 5 5 y 20 100 y\n25 100\n$30 rest of line\n30 1\n");
    // The output closes with a line end after the open prompt, so whatever follows on the screen
    // starts on a line of its own.
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         p_bullet_cost + p_bullets + p_powder_cost + "\n");
    EXPECT_EQ(r.err,
              "vantorel: cost/can of powder: cannot read \"$30\" as a number; type digits only, "
              "such as 24.99\n" +
                  stops_inside);
    EXPECT_EQ(r.status, 1);
    // The line with the unreadable entry is consumed as a whole, the line after it is not touched.
    // The message does not mention the rest of the line here, because nothing will be typed again.
    EXPECT_EQ(r.unread, "30 1\n");
}

// Endings of the message for an unreadable entry, shared by the tables below. Prices and counts
// have different endings, and a number that is well formed but does not fit gets its limit instead
// of the hint about digits.
const std::string as_number = " as a number; type digits only, such as 24.99";
const std::string as_count = " as a whole number; type digits only, up to 2147483647";
const std::string too_large =
    " as a number; it is too large (the limit is about 1.8e308, either sign)";
const std::string out_of_range =
    " as a whole number; it is out of range: counts go from -2147483648 to 2147483647";
// Expected in addition to the usual message when the entry is a word for stopping, such as q, quit
// or EXIT. The word itself does not end the run at a terminal; the question is asked again.
const std::string how_to_stop =
    "; to stop, type Ctrl-D at the start of a line (Ctrl-Z then Enter on Windows)";

// One entry that cannot be read. The same case is run at a terminal and from a file, so its
// message has to hold for both.
struct bad_case {
    const char* name;
    bool count;  // typed for the first count rather than the first price
    const char* input;
    std::string message;  // the message about it, without its line end
};
void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

class bad_entry : public testing::TestWithParam<bad_case> {};

TEST_P(bad_entry, is_reported_with_why) {
    const std::string bad = GetParam().input;
    // The bad entry closes its line and the good answers start on the next one. Dropping the rest
    // of the bad line therefore loses no answer, and at a terminal the repeated question finds its
    // answer at once.
    const std::string input = GetParam().count ? "25 " + bad + "\n100 30 1 3 100 5 5 y 20 100 n"
                                               : bad + "\n25 100 30 1 3 100 5 5 y 20 100 n";
    // Messages name a question by a short label and not by its prompt: the prompt says "Enter
    // cost/box of bullets (projectiles)", the label only "cost/box of bullets".
    const std::string named =
        GetParam().count ? "vantorel: number of bullets/box: " : "vantorel: cost/box of bullets: ";
    // At a terminal the question is asked again; from a file the run ends.
    const run at_terminal = typed(input);
    EXPECT_EQ(at_terminal.err, named + GetParam().message + "\n");
    EXPECT_NE(at_terminal.out.find(result("0.341429")), std::string::npos) << at_terminal.out;
    EXPECT_EQ(at_terminal.status, 0);
    const run from_file = converse(input);
    EXPECT_EQ(from_file.err, named + GetParam().message + "\n" + stops_inside);
    // From a file no estimate may appear, even though the input goes on with a complete set of
    // good answers.
    EXPECT_EQ(from_file.out.find("Estimated"), std::string::npos) << from_file.out;
    EXPECT_EQ(from_file.status, 1);
}

// An entry is refused as a whole when no complete number can be read from its start: "5e" is not
// taken as 5 with a leftover "e". The count cases sit one step outside the range, 2147483648 and
// -2147483649, with a far longer one besides. "quitting" shows that a stop word must match
// entirely, not just at its beginning.
INSTANTIATE_TEST_SUITE_P(
    dialogue, bad_entry,
    testing::Values(
        bad_case{"letters", false, "abc", "cannot read \"abc\"" + as_number},
        bad_case{"dollar_sign", false, "$25", "cannot read \"$25\"" + as_number},
        bad_case{"lone_minus", false, "-", "cannot read \"-\"" + as_number},
        bad_case{"lone_point", false, ".", "cannot read \".\"" + as_number},
        bad_case{"exponent_without_digits", false, "5e", "cannot read \"5e\"" + as_number},
        bad_case{"infinity", false, "inf", "cannot read \"inf\"" + as_number},
        bad_case{"too_large", false, "1e400", "cannot read \"1e400\"" + too_large},
        bad_case{"too_large_negative", false, "-1e400", "cannot read \"-1e400\"" + too_large},
        bad_case{"count_too_large", true, "2147483648",
                 "cannot read \"2147483648\"" + out_of_range},
        bad_case{"count_too_small", true, "-2147483649",
                 "cannot read \"-2147483649\"" + out_of_range},
        bad_case{"count_far_too_large", true, "99999999999999999999",
                 "cannot read \"99999999999999999999\"" + out_of_range},
        bad_case{"count_lone_plus", true, "+", "cannot read \"+\"" + as_count},
        bad_case{"count_letters", true, "x1F", "cannot read \"x1F\"" + as_count},
        // Words that mean "stop" are told how to.
        bad_case{"q", false, "q", "cannot read \"q\"" + as_number + how_to_stop},
        bad_case{"quit", false, "quit", "cannot read \"quit\"" + as_number + how_to_stop},
        bad_case{"exit_in_capitals", true, "EXIT", "cannot read \"EXIT\"" + as_count + how_to_stop},
        bad_case{"not_quite_quit", false, "quitting", "cannot read \"quitting\"" + as_number}),
    by_name());

// What an unreadable entry leaves on its line is dropped with it, and said; from a file the
// run ends there and nothing is dropped.
TEST(dialogue, dropped_rest_of_line_is_quoted) {
    // The second line types everything again from the powder price on, because the rest of the
    // first line was dropped along with $27.99. The bullet price and count before it are kept, so
    // the estimate is still the worked 0.465465.
    const run r = typed("18.5 100 $27.99 1 4.5 100 24.5 8\n27.99 1 4.5 100 24.5 8 n 22 20 n\n");
    EXPECT_EQ(r.err,
              "vantorel: cost/can of powder: cannot read \"$27.99\" as a number; type digits "
              "only, such as 24.99; the rest of its line, \"1 4.5 100 24.5 8\", is dropped and "
              "must be typed again\n");
    EXPECT_NE(r.out.find(result("0.465465")), std::string::npos) << r.out;
    // The quoted rest of a line is cut as a quoted entry is: of the 50 sevens, 40 are shown and
    // followed by three dots.
    const run long_rest =
        typed("$1 " + std::string(50, '7') + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(long_rest.err, "vantorel: cost/box of bullets: cannot read \"$1\"" + as_number +
                                 "; the rest of its line, \"" + std::string(40, '7') +
                                 "...\", is dropped and must be typed again\n");
}

struct quote_case {
    const char* name;
    // A std::string, since an entry may contain a zero byte, at which a plain C string would end.
    // Some cases write their literal in pieces because a hex escape takes in the hex digits that
    // follow it: "\x05" and "a" joined in one literal would be the single byte 0x5a.
    std::string typed;
    // Control bytes appear as a backslash, an x and two hex digits. The quote and the backslash
    // are escaped too, so the end of the quotation and a real escape stay recognisable. A
    // printable character beyond ASCII such as the euro sign passes unchanged, while an encoded
    // control or a direction override is escaped byte by byte.
    std::string shown;  // between the quotes of the message
};
void PrintTo(const quote_case& c, std::ostream* os) { *os << c.name; }

class quoted_entry : public testing::TestWithParam<quote_case> {};

TEST_P(quoted_entry, shows_printable_text_only) {
    // The entry stands alone on its line, so the message has no part about a dropped rest and ends
    // right after the hint.
    const run r = typed(GetParam().typed + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.err, "vantorel: cost/box of bullets: cannot read \"" + GetParam().shown + "\"" +
                         as_number + "\n");
}

// The limit is 40 bytes of the entry as typed: 39 and 40 are shown whole, and with 41 the first 40
// are followed by three dots. It is counted before escaping, so 40 control bytes are shown in full
// although their escapes fill 160 characters.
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
        quote_case{"escape_sequence", "\x1b[2J", "\\x1b[2J"},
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

// Standard error is compared in full, but only the end of standard output, which carries the
// estimate. The estimate shows which numbers the questions really received.
struct slip_case {
    const char* name;
    const char* input;
    std::string err;       // all of standard error
    std::string out_tail;  // what standard output ends with
    int status;
};
void PrintTo(const slip_case& c, std::ostream* os) { *os << c.name; }

// What follows the part that was read goes to the next question if that can use it, and is dropped
// otherwise. From "100.5" the ".5" becomes the next price, whereas from "1,000" the ",000" cannot
// start a number and is dropped. A yes/no question accepts anything, so there the leftover is
// taken: "8lb" gives 8 reloads, "l" counts as a no and "b" is skipped.
class slip : public testing::TestWithParam<slip_case> {};

TEST_P(slip, is_explained_where_it_happens) {
    const run r = typed(GetParam().input);
    EXPECT_EQ(r.err, GetParam().err);
    const std::string& tail = GetParam().out_tail;
    // This has to stop the test on failure. The sizes are unsigned, so subtracting a longer tail
    // would wrap round to a huge position and substr would throw instead of reporting a plain
    // mismatch.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, GetParam().status);
}

// Slips that read as something else than was meant, typed at a terminal: each is said at once,
// with what was taken, from what, and what is left for the next question or dropped.
INSTANTIATE_TEST_SUITE_P(
    dialogue, slip,
    testing::Values(
        slip_case{"fraction_for_a_count", "25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n",
                  "vantorel: number of bullets/box: read \"100\" from \"100.5\", as counts are "
                  "whole numbers; \".5\" is left to answer the next question, cost/can of powder\n",
                  result("0.320012"), 0},
        // Left over and unreadable by the next question: one message, and the next question
        // waits for its answer.
        slip_case{"thousands_in_a_count", "25 100 30 1 3 1,000 more\n5 5 y 20 100 n\n",
                  "vantorel: number of primers/box: read \"1\" from \"1,000\", as a \",\" ends a "
                  "number (type no thousands separators); \",000\" cannot answer the next "
                  "question, grains of powder in the load, and is dropped; the rest of its line, "
                  "\"more\", is dropped and must be typed again\n",
                  result("3.31143"), 0},
        slip_case{"thousands_in_a_price", "1,025\n100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: cost/box of bullets: read \"1\" from \"1,025\", as a \",\" ends a "
                  "number (type no thousands separators); \",025\" cannot answer the next "
                  "question, number of bullets/box, and is dropped\n",
                  result("0.101429"), 0},
        slip_case{"second_point_in_a_price", "18.5 100 27..99 4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: cost/can of powder: read \"27.\" from \"27..99\", as a number has "
                  "one decimal point, before any exponent; \".99\" is left to answer the next "
                  "question, number of lbs. of powder in can\n",
                  result("0.462955"), 0},
        slip_case{"slash_for_a_fraction", "18.5 100 27.99 1/2\n4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: number of lbs. of powder in can: read \"1\" from \"1/2\"; \"/2\" "
                  "cannot answer the next question, cost/box of primers, and is dropped\n",
                  result("0.465465"), 0},
        slip_case{"unit_after_a_count", "18.5 100 27.99 1 4.5 100 24.5 8lb\nn 22 20 n\n22 20 n\n",
                  "vantorel: average number of reloads you get per casing: read \"8\" from "
                  "\"8lb\"; \"lb\" is left to answer the next question, buying brass in bulk "
                  "(Y/N)\n"
                  "vantorel: buying brass in bulk (Y/N): took \"l\" from \"lb\" as a no, as only Y "
                  "or y is a yes; the rest, \"b\", is skipped\n"
                  "vantorel: cost of box of factory rounds: cannot read \"n\" as a number; type "
                  "digits only, such as 24.99; the rest of its line, \"22 20 n\", is dropped and "
                  "must be typed again\n",
                  result("0.465465"), 0},
        slip_case{"non_ascii_fraction", "18.5 100 27.99 1\xc2\xbd\n4.5 100 24.5 8 n 22 20 n\n",
                  "vantorel: number of lbs. of powder in can: read \"1\" from \"1\xc2\xbd\"; "
                  "\"\xc2\xbd\" cannot answer the next question, cost/box of primers, and is "
                  "dropped\n",
                  result("0.465465"), 0},
        slip_case{"thousands_at_the_last_question", "18.5 100 27.99 1 4.5 100 24.5 8 n 22 1,000\n",
                  "vantorel: number of rounds/box: read \"1\" from \"1,000\", as a \",\" ends a "
                  "number (type no thousands separators); \",000\" is left to answer the next "
                  "question, again (Y/N)\n"
                  "vantorel: again (Y/N): took \",\" from \",000\" as a no, as only Y or y is a "
                  "yes\n",
                  result("3.07796"), 0},
        slip_case{"digits_to_the_bulk_question", "25 100 30 1 3 100 5 5 20\n100 n\n",
                  "vantorel: buying brass in bulk (Y/N): took \"2\" from \"20\" as a no, as only Y "
                  "or y is a yes; \"0\" is left to answer the next question, cost of box of "
                  "factory rounds\n",
                  result("0.301429"), 0},
        // In a price a point is the decimal point.
        slip_case{"point_in_a_price", "25.0 100 30 1 3 100 5 5 y 20 100 n\n", "", estimate_1, 0},
        slip_case{"comma_without_digit",
                  "25, 100 30 1 3 100 5 5 y 20 100 n\n100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: cost/box of bullets: read \"25\" from \"25,\", as a \",\" ends a "
                  "number (type no thousands separators); \",\" cannot answer the next question, "
                  "number of bullets/box, and is dropped; the rest of its line, \"100 30 1 3 100 5 "
                  "5 y 20 100 n\", is dropped and must be typed again\n",
                  estimate_1, 0},
        slip_case{"stop_word_to_the_bulk_question", "25 100 30 1 3 100 5 5 quit 20 100 n\n",
                  "vantorel: buying brass in bulk (Y/N): took \"q\" from \"quit\" as a no, as only "
                  "Y or y is a yes; the rest, \"uit\", is skipped" +
                      how_to_stop + "\n",
                  estimate_1, 0}),
    by_name());

// Only the "es" is skipped, unlike the rest of a line after an unreadable entry. The 18.5 that
// follows on the same line is still the first answer of the second pass.
TEST(dialogue, rest_of_a_reply_that_cannot_be_read_is_skipped_alone) {
    // "yes" to Again? starts the next pass with what follows it on the line, at a terminal and
    // from a file alike: nothing shifts and nothing is dropped.
    const std::string input =
        "25 100 30 1 3 100 5 5 y 20 100 yes 18.5 100 27.99 1 4.5 100 24.5 8 n\n"
        "22 20 no\n";
    const std::string out = banner + eight_prompts + advice + bulk_prompts + result("0.341429") +
                            banner + eight_prompts + advice + factory_prompts + result("0.465465");
    const std::string err =
        "vantorel: again (Y/N): took \"y\" from \"yes\" as a yes; the rest, \"es\", is skipped\n";
    // The expectation is the same for both kinds of input: a reply with extra letters still has a
    // meaning, so it does not end a run from a file as an unreadable entry does.
    for (const run& r : {typed(input), converse(input)}) {
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(dialogue, rest_of_a_reply_that_can_be_read_answers_the_next_question) {
    // "y20" to the bulk question: the 20 is the package price, said at once.
    const run r = converse("25 100 30 1 3 100 5 5 y20 100 n");
    // The matching estimate shows that the 20 joined to the y served as the package price and the
    // 100 after it as the casing count; with the 20 lost, the 100 would have become the price.
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + estimate_1);
    EXPECT_EQ(r.err,
              "vantorel: buying brass in bulk (Y/N): took \"y\" from \"y20\" as a yes; \"20\" is "
              "left to answer the next question, cost of package of brass\n");
}

// The printed text is expected in two places, in the message on standard error and inside the
// result on standard output. The why field begins with a space because it is appended directly to
// that text.
struct not_finite_case {
    const char* name;
    const char* input;
    const char* printed;
    const char* why;
};
void PrintTo(const not_finite_case& c, std::ostream* os) { *os << c.name; }

class not_finite : public testing::TestWithParam<not_finite_case> {};

TEST_P(not_finite, names_the_entries_that_made_it) {
    const run r = converse(GetParam().input);
    EXPECT_EQ(r.err, std::string("vantorel: the estimate is ") + GetParam().printed +
                         GetParam().why + "\n");
    EXPECT_NE(r.out.find(result(GetParam().printed)), std::string::npos) << r.out;
    // An estimate that is not finite is still a result: it is printed, explained, and the run ends
    // with success even when the input comes from a file.
    EXPECT_EQ(r.status, 0);
}

// A price over a zero count is infinite and zero over zero is not a number. With an empty can and
// no charge, 30/0 is infinite and infinity times 0 is not a number; with -25/0 and 3/0, two
// opposite infinities are added. In these cases the advice names the divisors and not the other
// zero entries. In the last case no divisor is zero: 1e308 + 1e308 passes the largest double,
// about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    dialogue, not_finite,
    testing::Values(
        not_finite_case{"no_bullets", "25 0 30 1 3 100 5 5 y 20 100 n", "inf",
                        " (infinite), as number of bullets/box is 0; for an estimate, type a "
                        "number above 0 for number of bullets/box"},
        not_finite_case{"free_and_no_bullets", "0 0 30 1 3 100 5 5 y 20 100 n", NEGATIVE_NAN,
                        " (not a number), as cost/box of bullets and number of bullets/box are "
                        "both 0; for an estimate, type a number above 0 for number of "
                        "bullets/box"},
        not_finite_case{"empty_can", "25 100 30 0 3 100 5 5 y 20 100 n", "inf",
                        " (infinite), as number of lbs. of powder in can is 0; for an estimate, "
                        "type a number above 0 for number of lbs. of powder in can"},
        not_finite_case{"free_empty_can", "25 100 0 0 3 100 5 5 y 20 100 n", NEGATIVE_NAN,
                        " (not a number), as cost/can of powder and number of lbs. of powder in "
                        "can are both 0; for an estimate, type a number above 0 for number of "
                        "lbs. of powder in can"},
        not_finite_case{"empty_can_no_charge", "25 100 30 0 3 100 0 5 y 20 100 n", NEGATIVE_NAN,
                        " (not a number), as number of lbs. of powder in can and grains of powder "
                        "in the load are both 0; for an estimate, type a number above 0 for "
                        "number of lbs. of powder in can"},
        not_finite_case{"no_primers", "25 100 30 1 3 0 5 5 y 20 100 n", "inf",
                        " (infinite), as number of primers/box is 0; for an estimate, type a "
                        "number above 0 for number of primers/box"},
        not_finite_case{"no_reloads", "25 100 30 1 3 100 5 0 y 20 100 n", "inf",
                        " (infinite), as average number of reloads you get per casing is 0; for "
                        "an estimate, type a number above 0 for average number of reloads you "
                        "get per casing"},
        not_finite_case{"free_brass_no_reloads", "25 100 30 1 3 100 5 0 y 0 100 n", NEGATIVE_NAN,
                        " (not a number), as cost of package of brass and average number of "
                        "reloads you get per casing are both 0; for an estimate, type a number "
                        "above 0 for average number of reloads you get per casing"},
        not_finite_case{"no_casings", "25 100 30 1 3 100 5 5 y 20 0 n", "inf",
                        " (infinite), as number of casings/package is 0; for an estimate, type a "
                        "number above 0 for number of casings/package"},
        not_finite_case{"no_factory_rounds_no_reloads", "25 100 30 1 3 100 5 0 n 22 0 n", "inf",
                        " (infinite), as number of rounds/box is 0; average number of reloads you "
                        "get per casing is 0 as well; for an estimate, type a number above 0 for "
                        "number of rounds/box and average number of reloads you get per casing"},
        not_finite_case{"opposite_infinities", "-25 0 30 1 3 0 5 5 y 20 100 n", NEGATIVE_NAN,
                        " (not a number), as number of bullets/box is 0; number of primers/box "
                        "is 0; for an estimate, type a number above 0 for number of bullets/box "
                        "and number of primers/box"},
        not_finite_case{"three_zero_counts", "25 0 30 1 3 0 5 0 y 20 100 n", "inf",
                        " (infinite), as number of bullets/box is 0; number of primers/box is 0; "
                        "average number of reloads you get per casing is 0; for an estimate, "
                        "type a number above 0 for number of bullets/box, number of primers/box "
                        "and average number of reloads you get per casing"},
        not_finite_case{"too_large", "1e308 1 0 1 1e308 1 0 1 y 0 1 n", "inf",
                        " (infinite), as the entries are too large for it; for an estimate, type "
                        "smaller entries"}),
    by_name());

// The leading line end in err is the point of these cases; the message text itself is covered by
// other suites.
struct screen_case {
    const char* name;
    const char* input;
    bool on_screen;  // standard error and standard output are one terminal
    const char* err;
};
void PrintTo(const screen_case& c, std::ostream* os) { *os << c.name; }

class message_line : public testing::TestWithParam<screen_case> {};

TEST_P(message_line, starts_at_the_start_of_a_screen_line) {
    std::istringstream in(GetParam().input);
    std::ostringstream out;
    std::ostringstream err;
    // Input counts as a terminal throughout, and only the shared-screen flag varies. With "25 100
    // $30" on one line the powder prompt is still open when the message comes, so it needs a line
    // end first; with $30 typed on its own line, the Enter has already ended that line.
    run_dialogue(in, out, err, console{true, GetParam().on_screen});
    EXPECT_EQ(err.str(), GetParam().err);
}

// The prompt's line is open when its answer came from a line typed earlier: the terminal
// echoed no line end after the prompt. A file or pipe has no screen line to share.
INSTANTIATE_TEST_SUITE_P(
    dialogue, message_line,
    testing::Values(
        screen_case{"answer_from_earlier_line", "25 100 $30\n30 1 3 100 5 5 y 20 100 n", true,
                    "\nvantorel: cost/can of powder: cannot read \"$30\" as a number; type digits "
                    "only, such as 24.99\n"},
        screen_case{"answer_typed_at_the_prompt", "25 100\n$30\n30 1 3 100 5 5 y 20 100 n", true,
                    "vantorel: cost/can of powder: cannot read \"$30\" as a number; type digits "
                    "only, such as 24.99\n"},
        screen_case{"not_a_terminal", "25 100 $30\n30 1 3 100 5 5 y 20 100 n", false,
                    "vantorel: cost/can of powder: cannot read \"$30\" as a number; type digits "
                    "only, such as 24.99\n"},
        screen_case{"two_messages_in_a_row", "25 100 $30 abc\n$30\n30 1 3 100 5 5 y 20 100 n", true,
                    "\nvantorel: cost/can of powder: cannot read \"$30\" as a number; type digits "
                    "only, such as 24.99; the rest of its line, \"abc\", is dropped and must be "
                    "typed again\n"
                    "vantorel: cost/can of powder: cannot read \"$30\" as a number; type digits "
                    "only, such as 24.99\n"},
        screen_case{"estimate_after_earlier_line", "25 0 30 1 3 100 5 5 y 20 100 n", true,
                    "\nvantorel: the estimate is inf (infinite), as number of bullets/box is 0; "
                    "for an estimate, type a number above 0 for number of bullets/box\n"}),
    by_name());

// The length is that of the line without its line end, so a line of exactly max_line_bytes is
// still accepted.
struct long_line_case {
    const char* name;
    std::size_t length;
    bool skipped;
};
void PrintTo(const long_line_case& c, std::ostream* os) { *os << c.name; }

class long_line : public testing::TestWithParam<long_line_case> {};

TEST_P(long_line, beyond_the_limit_is_skipped_and_asked_again_at_a_terminal) {
    // The first price padded out to the length, then the other answers; a skipped line
    // needs the price again.
    std::string line = "25";
    // Padding with spaces makes the line long without changing its answer. The accepted line
    // therefore reads as 25, and any difference in the outcome comes from the length alone.
    line.resize(GetParam().length, ' ');
    const bool skipped = GetParam().skipped;
    const run r = typed(line + "\n" + (skipped ? "25 " : "") + "100 30 1 3 100 5 5 y 20 100 n\n");
    EXPECT_EQ(r.err, skipped ? "vantorel: cost/box of bullets: skipped an input line longer than "
                               "1048576 bytes; type its answers again\n"
                             : "");
    // A skipped line loses its 25 as well, so the first prompt appears once more before the normal
    // sequence. The estimate is the same either way because the second line then supplies the
    // price.
    EXPECT_EQ(r.out, banner + (skipped ? p_bullet_cost : "") + eight_prompts + advice +
                         bulk_prompts + result("0.341429"));
}

// The case of five times the limit still expects one message and one repeated question, so the
// remainder of a long line must not be treated as further lines.
INSTANTIATE_TEST_SUITE_P(dialogue, long_line,
                         testing::Values(long_line_case{"at_the_limit", max_line_bytes, false},
                                         long_line_case{"one_byte_over", max_line_bytes + 1, true},
                                         long_line_case{"far_over", 5 * max_line_bytes, true}),
                         by_name());

TEST(dialogue, long_line_at_a_yes_no_question_is_asked_again_at_a_terminal) {
    const run r =
        typed("25 100 30 1 3 100 5 5\n" + std::string(max_line_bytes + 1, 'y') + "\nn 22 20 n");
    // The y's of the skipped line do not count as a yes; the n on the next line decides. The case
    // share is then 22/20/5 = 0.22 and the estimate 0.25 + 0.22 + 0.021429 + 0.03 = 0.521429.
    EXPECT_EQ(r.out, banner + eight_prompts + advice + "Will you be buying brass in bulk? (Y/N): " +
                         factory_prompts + result("0.521429"));
    EXPECT_EQ(r.err,
              "vantorel: buying brass in bulk (Y/N): skipped an input line longer than 1048576 "
              "bytes; type its answers again\n");
}

TEST(dialogue, long_line_from_a_file_ends_the_run) {
    const std::string pass = "25 100 30 1 3 100 5 5 y 20 100\n";
    const std::string long_line = std::string(max_line_bytes + 1, 'y') + "\n";
    const run inside = converse("25 100 30 1 3 100 5 5\n" + long_line + "n 22 20 n");
    // From a file the wording changes from "skipped" to "cannot read", as nobody can type the
    // answers again. The good answers on the following line are not used.
    EXPECT_EQ(inside.err,
              "vantorel: buying brass in bulk (Y/N): cannot read an input line longer than "
              "1048576 bytes\n" +
                  stops_inside);
    EXPECT_EQ(inside.status, 1);
    // At Again? the estimate was made; the run stops all the same.
    const run at_again = converse(pass + long_line + "n\n");
    EXPECT_EQ(at_again.out, banner + eight_prompts + advice + bulk_prompts + estimate_1 + "\n");
    // Only the plain stop text is expected, without the words about no estimate, because the
    // result of the finished pass has already been printed. The status is 1 nevertheless, so a
    // caller can tell that input was left unprocessed.
    EXPECT_EQ(at_again.err,
              "vantorel: again (Y/N): cannot read an input line longer than 1048576 bytes\n" +
                  stops + "\n");
    EXPECT_EQ(at_again.status, 1);
}

TEST(dialogue, entries_kept_when_a_later_one_is_unreadable) {
    // After the bad count the first entries are not asked again.
    const run r = typed("25 100 30 1 3 many\n100 5 5 y 20 100 n");
    // The primer count is asked twice and nothing before it is repeated. "many" is the last word
    // on its line, so the message has no part about a dropped rest.
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_lbs +
                         p_primer_cost + p_primers + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "vantorel: number of primers/box: cannot read \"many\"" + as_count + "\n");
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

// The reports field says whether the message about incomplete entries is expected; if not,
// standard error must be empty.
struct ending_case {
    const char* name;
    const char* input;
    const char* output_tail;  // what stdout ends with
    int status;
    bool reports;
};
void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class input_ends : public testing::TestWithParam<ending_case> {};

// The end of input is a normal way to stop as long as no entry of the current pass has been read,
// which includes the Again? question and the first question of a later pass. Once a pass has its
// first entry, the end of input costs an estimate, so the status is 1 and a message is due.
TEST_P(input_ends, ends_the_run) {
    const run r = converse(GetParam().input);
    const std::string tail = GetParam().output_tail;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.err, GetParam().reports
                         ? "vantorel: input ended before the entries of this estimate were "
                           "complete; no estimate was made\n"
                         : "");
}

// The tails end with a line end after the prompt that went unanswered. Blank lines alone count as
// no entry, so they end like empty input.
INSTANTIATE_TEST_SUITE_P(
    dialogue, input_ends,
    testing::Values(
        ending_case{"empty", "", "=======\nEnter cost/box of bullets (projectiles): $\n", 0, false},
        ending_case{"blank_lines", "\n \n\t\n", "projectiles): $\n", 0, false},
        ending_case{"at_again", "25 100 30 1 3 100 5 5 y 20 100", "Again? (Y/N): \n", 0, false},
        ending_case{"before_second_pass", "25 100 30 1 3 100 5 5 y 20 100 y", "(projectiles): $\n",
                    0, false},
        ending_case{"after_first_entry", "25", "Enter number of bullets/box: \n", 1, true},
        ending_case{"at_bulk_question", "25 100 30 1 3 100 5 5", "(Y/N): \n", 1, true},
        ending_case{"at_last_entry", "25 100 30 1 3 100 5 5 n 22", "rounds/box: \n", 1, true}),
    by_name());

TEST(dialogue, failed_output_is_reported_and_input_still_read) {
    std::istringstream in(
        "25 100 30 1 3 100 5 5 y 20 100 y 25 100 30 1 3 100 5 5 y 20 100 n\nrest");
    // A stream built without a buffer starts out in the bad state, so nothing is written and errno
    // is not set by a failed system call. The message is accordingly expected without a reason.
    std::ostream out(nullptr);  // every write fails
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    // The message is expected once, although the output of two passes was lost.
    EXPECT_EQ(err.str(), "vantorel: cannot write to standard output\n");
    std::string unread;
    in >> unread;
    // Reading a word succeeds only if the run left the input stream usable and stopped after the
    // line with the final n.
    EXPECT_EQ(unread, "rest");  // both passes were read to their end
}

// Fails every write as a full disk does, leaving the system's reason in errno.
struct full_disk : std::streambuf {
    // No put area is ever set, so characters written to the stream arrive here. Returning end of
    // file tells the ostream that the write failed, and it then marks itself bad.
    int overflow(int) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

TEST(dialogue, write_error_names_the_system_reason) {
    std::istringstream in("25 100 30 1 3 100 5 5 y 20 100 n");
    // The buffer is declared before the stream that points to it, so it is destroyed after it.
    full_disk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    // The reason is taken from strerror and not typed out, since its wording depends on the
    // platform. The match also requires that errno is still the value set by the failed write when
    // the message is made.
    EXPECT_EQ(err.str(), std::string("vantorel: cannot write to standard output: ") +
                             std::strerror(ENOSPC) + "\n");
}

}  // namespace
