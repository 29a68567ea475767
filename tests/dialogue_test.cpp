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

// Parameterised cases carry a name of letters, digits and underscores, so that the test log
// and every CMake's test discovery show each case by name.
struct by_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

run converse(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_dialogue(in, out, err);
    std::string unread((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {status, out.str(), err.str(), unread};
}

TEST(dialogue, one_pass_answered_line_by_line) {
    const run r = converse("25\n100\n30\n1\n3\n100\n5\n5\ny\n20\n100\nn\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, two_passes_keep_going_while_the_answer_is_yes) {
    const run r = converse(
        "25 100 30 1 3 100 5 5 y 20 100 Y\n"
        "35 50 35 8 4 100 24.5 5 y 20 50 q\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + bulk_prompts + result("0.341429") + banner +
                         eight_prompts + advice + bulk_prompts + result("0.835313"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.unread, "");
}

TEST(dialogue, eight_entries_on_one_line_answer_eight_prompts) {
    // The first advice line follows the last prompt directly: its answer was already typed.
    const run r = converse("18.5 100 27.99 1 4.5 100 24.5 8\n\n\n  N\n22\n20\nn\n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + factory_prompts + result("0.465465"));
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, count_typed_with_fraction_leaves_the_fraction_for_the_next_read) {
    // 100.5 bullets reads 100 and the .5 becomes the powder price; the next
    // line's 30 then answers the can size.
    const run fraction = converse("25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n");
    const run typed = converse("25 100 .5 30 3 100 5 5 y 20 100 n");
    EXPECT_EQ(fraction.out, typed.out);
    EXPECT_EQ(fraction.err,
              "vantorel: read \"100\" from \"100.5\", as counts are whole numbers; \".5\" is "
              "left to answer the next question\n");
    EXPECT_EQ(fraction.out, banner + eight_prompts + advice + bulk_prompts + result("0.320012"));
    // For the last count the fraction answers the bulk-brass question with "."
    // (a no) and its 5 becomes the factory price without waiting.
    const run reloads = converse("25 100 30 1 3 100 5 5.5\n20\nn\n");
    EXPECT_EQ(reloads.out, converse("25 100 30 1 3 100 5 5 . 5 20 n").out);
    EXPECT_EQ(reloads.out, banner + eight_prompts + advice + factory_prompts + result("0.351429"));
}

struct bulk_case {
    const char* name;
    const char* answer;
    const char* brass_prompts;
    const char* estimate;
};
void PrintTo(const bulk_case& c, std::ostream* os) { *os << c.name; }

class bulk_answer : public testing::TestWithParam<bulk_case> {};

TEST_P(bulk_answer, chooses_the_brass_pair) {
    // The answer decides which pair of prompts follows; both pairs get 20 per 100 here.
    const run r = converse(std::string("25 100 30 1 3 100 5 5 ") + GetParam().answer + " 20 100 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + GetParam().brass_prompts +
                         result(GetParam().estimate));
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, bulk_answer,
    testing::Values(bulk_case{"upper_y", "Y", bulk_prompts.c_str(), "0.341429"},
                    bulk_case{"lower_y", "y", bulk_prompts.c_str(), "0.341429"},
                    bulk_case{"upper_n", "N", factory_prompts.c_str(), "0.341429"},
                    bulk_case{"lower_n", "n", factory_prompts.c_str(), "0.341429"},
                    bulk_case{"digit", "1", factory_prompts.c_str(), "0.341429"},
                    bulk_case{"other_letter", "x", factory_prompts.c_str(), "0.341429"}),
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

TEST(dialogue, entry_forms_read_as_the_stream_library_reads_them) {
    // .5, exponents, a leading + and a base-ten count with a leading zero.
    const run r = converse("+.5e2 010 30 1 3 100 5 5 y 20 100 n");
    const run plain = converse("50 10 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, "");
}

TEST(dialogue, unreadable_entry_is_reported_and_asked_again) {
    const run r = converse("25 100\n$30 rest of line\n30 1 3 100 5 5 y 20 100 n\n");
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_cost +
                         p_powder_lbs + p_primer_cost + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err,
              "vantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n");
    EXPECT_EQ(r.status, 0);
}

const std::string as_number = " as a number; type digits only, such as 24.99\n";
const std::string as_count = " as a whole number; type digits only, up to 2147483647\n";
const std::string too_large =
    " as a number; it is too large (the limit is about 1.8e308, either sign)\n";
const std::string out_of_range =
    " as a whole number; it is out of range: counts go from -2147483648 to 2147483647\n";

struct bad_case {
    const char* name;
    bool count;  // typed for the first count rather than the first price
    const char* input;
    std::string message;  // all of standard error
};
void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

class bad_entry : public testing::TestWithParam<bad_case> {};

TEST_P(bad_entry, is_reported_with_why) {
    const std::string bad = GetParam().input;
    const run r = converse(GetParam().count ? "25 " + bad + "\n100 30 1 3 100 5 5 y 20 100 n"
                                            : bad + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.err, GetParam().message);
    EXPECT_NE(r.out.find(result("0.341429")), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, bad_entry,
    testing::Values(
        bad_case{"letters", false, "abc", "vantorel: cannot read \"abc\"" + as_number},
        bad_case{"dollar_sign", false, "$25", "vantorel: cannot read \"$25\"" + as_number},
        bad_case{"lone_minus", false, "-", "vantorel: cannot read \"-\"" + as_number},
        bad_case{"lone_point", false, ".", "vantorel: cannot read \".\"" + as_number},
        bad_case{"exponent_without_digits", false, "5e",
                 "vantorel: cannot read \"5e\"" + as_number},
        bad_case{"signed_exponent_without_digits", false, "5e+ 3",
                 "vantorel: cannot read \"5e+\"" + as_number},
        bad_case{"too_large", false, "1e400", "vantorel: cannot read \"1e400\"" + too_large},
        bad_case{"too_large_negative", false, "-1e400",
                 "vantorel: cannot read \"-1e400\"" + too_large},
        bad_case{"count_too_large", true, "2147483648",
                 "vantorel: cannot read \"2147483648\"" + out_of_range},
        bad_case{"count_too_small", true, "-2147483649",
                 "vantorel: cannot read \"-2147483649\"" + out_of_range},
        bad_case{"count_far_too_large", true, "99999999999999999999",
                 "vantorel: cannot read \"99999999999999999999\"" + out_of_range},
        bad_case{"count_lone_plus", true, "+", "vantorel: cannot read \"+\"" + as_count},
        bad_case{"count_letters", true, "x1F", "vantorel: cannot read \"x1F\"" + as_count}),
    by_name());

struct quote_case {
    const char* name;
    std::string typed;
    std::string shown;  // between the quotes of the message
};
void PrintTo(const quote_case& c, std::ostream* os) { *os << c.name; }

class quoted_entry : public testing::TestWithParam<quote_case> {};

TEST_P(quoted_entry, shows_printable_bytes_only) {
    const run r = converse(GetParam().typed + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.err, std::string("vantorel: cannot read \"") + GetParam().shown + "\"" + as_number);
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
    const char* input;
    std::string err;       // all of standard error
    std::string out_tail;  // what standard output ends with
};
void PrintTo(const slip_case& c, std::ostream* os) { *os << c.name; }

class slip : public testing::TestWithParam<slip_case> {};

TEST_P(slip, is_explained_where_it_happens) {
    const run r = converse(GetParam().input);
    EXPECT_EQ(r.err, GetParam().err);
    const std::string& tail = GetParam().out_tail;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// Slips that read as something else than was meant; each is read as before and explained.
INSTANTIATE_TEST_SUITE_P(
    dialogue, slip,
    testing::Values(
        slip_case{"fraction_for_a_count", "25\n100.5\n30\n3\n100\n5\n5\ny\n20\n100\nn\n",
                  "vantorel: read \"100\" from \"100.5\", as counts are whole numbers; \".5\" is "
                  "left to answer the next question\n",
                  result("0.320012")},
        slip_case{"thousands_in_a_count", "25 100 30 1 3 1,000\n5 5 y 20 100 n\n",
                  "vantorel: read \"1\" from \"1,000\", as a \",\" ends a number (type no "
                  "thousands separators); \",000\" is left to answer the next question\n"
                  "vantorel: cannot read \",000\"" +
                      as_number,
                  result("3.31143")},
        slip_case{"thousands_in_a_price",
                  "1,025 100 30 1 3 100 5 5 y 20 100 n\n100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: read \"1\" from \"1,025\", as a \",\" ends a number (type no "
                  "thousands separators); \",025\" is left to answer the next question\n"
                  "vantorel: cannot read \",025\"" +
                      as_count,
                  result("0.101429")},
        // In a price a point is the decimal point.
        slip_case{"point_in_a_price", "25.0 100 30 1 3 100 5 5 y 20 100 n\n", "", estimate_1},
        slip_case{"comma_without_digit",
                  "25, 100 30 1 3 100 5 5 y 20 100 n\n100 30 1 3 100 5 5 y 20 100 n\n",
                  "vantorel: cannot read \",\"" + as_count, estimate_1},
        slip_case{"yes_to_bulk_brass", "25 100 30 1 3 100 5 5 yes\n20 100 n\n",
                  "vantorel: cannot read \"es\" as a number; it is the rest of the reply \"yes\", "
                  "whose first character alone answered the question\n",
                  estimate_1},
        slip_case{"word_to_bulk_brass", "25 100 30 1 3 100 5 5 bulk\n20 100 n\n",
                  "vantorel: cannot read \"ulk\" as a number; it is the rest of the reply "
                  "\"bulk\", whose first character alone answered the question\n",
                  estimate_1},
        // Only the read right after the reply comes from it.
        slip_case{"later_error_after_a_reply", "25 100 30 1 3 100 5 5 y 20 oops\n100 n\n",
                  "vantorel: cannot read \"oops\"" + as_count, estimate_1}),
    by_name());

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
    EXPECT_EQ(r.err, std::string("vantorel: the estimate is ") + GetParam().printed + ", as " +
                         GetParam().why + "\n");
    EXPECT_NE(r.out.find(result(GetParam().printed)), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, not_finite,
    testing::Values(
        not_finite_case{"no_bullets", "25 0 30 1 3 100 5 5 y 20 100 n", "inf",
                        "number of bullets/box is 0"},
        not_finite_case{"free_and_no_bullets", "0 0 30 1 3 100 5 5 y 20 100 n", NEGATIVE_NAN,
                        "cost/box of bullets and number of bullets/box are both 0"},
        not_finite_case{"empty_can", "25 100 30 0 3 100 5 5 y 20 100 n", "inf",
                        "number of lbs. of powder in can is 0"},
        not_finite_case{"free_empty_can", "25 100 0 0 3 100 5 5 y 20 100 n", NEGATIVE_NAN,
                        "cost/can of powder and number of lbs. of powder in can are both 0"},
        not_finite_case{
            "empty_can_no_charge", "25 100 30 0 3 100 0 5 y 20 100 n", NEGATIVE_NAN,
            "number of lbs. of powder in can and grains of powder in the load are both 0"},
        not_finite_case{"no_primers", "25 100 30 1 3 0 5 5 y 20 100 n", "inf",
                        "number of primers/box is 0"},
        not_finite_case{"no_reloads", "25 100 30 1 3 100 5 0 y 20 100 n", "inf",
                        "average number of reloads per casing is 0"},
        not_finite_case{
            "free_brass_no_reloads", "25 100 30 1 3 100 5 0 y 0 100 n", NEGATIVE_NAN,
            "cost of package of brass and average number of reloads per casing are both 0"},
        not_finite_case{"no_casings", "25 100 30 1 3 100 5 5 y 20 0 n", "inf",
                        "number of casings/package is 0"},
        not_finite_case{
            "no_factory_rounds_no_reloads", "25 100 30 1 3 100 5 0 n 22 0 n", "inf",
            "number of rounds/box is 0; average number of reloads per casing is 0 as well"},
        not_finite_case{"opposite_infinities", "-25 0 30 1 3 0 5 5 y 20 100 n", NEGATIVE_NAN,
                        "number of bullets/box is 0; number of primers/box is 0"},
        not_finite_case{"too_large", "1e308 1 0 1 1e308 1 0 1 y 0 1 n", "inf",
                        "the entries are too large for it"}),
    by_name());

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
    run_dialogue(in, out, err, GetParam().on_screen);
    EXPECT_EQ(err.str(), GetParam().err);
}

// The prompt's line is open when its answer came from a line typed earlier: the terminal
// echoed no line end after the prompt. A file or pipe has no screen line to share.
INSTANTIATE_TEST_SUITE_P(
    dialogue, message_line,
    testing::Values(
        screen_case{
            "answer_from_earlier_line", "25 100 $30\n30 1 3 100 5 5 y 20 100 n", true,
            "\nvantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n"},
        screen_case{"answer_typed_at_the_prompt", "25 100\n$30\n30 1 3 100 5 5 y 20 100 n", true,
                    "vantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n"},
        screen_case{"not_a_terminal", "25 100 $30\n30 1 3 100 5 5 y 20 100 n", false,
                    "vantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n"},
        screen_case{"two_messages_in_a_row", "25 100 $30 abc\n$30\n30 1 3 100 5 5 y 20 100 n", true,
                    "\nvantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n"
                    "vantorel: cannot read \"$30\" as a number; type digits only, such as 24.99\n"},
        screen_case{"estimate_after_earlier_line", "25 0 30 1 3 100 5 5 y 20 100 n", true,
                    "\nvantorel: the estimate is inf, as number of bullets/box is 0\n"}),
    by_name());

struct long_line_case {
    const char* name;
    std::size_t length;
    bool skipped;
};
void PrintTo(const long_line_case& c, std::ostream* os) { *os << c.name; }

class long_line : public testing::TestWithParam<long_line_case> {};

TEST_P(long_line, beyond_the_limit_is_skipped_and_asked_again) {
    // The first price padded out to the length, then the other answers; a skipped line
    // needs the price again.
    std::string line = "25";
    line.resize(GetParam().length, ' ');
    const bool skipped = GetParam().skipped;
    const run r =
        converse(line + "\n" + (skipped ? "25 " : "") + "100 30 1 3 100 5 5 y 20 100 n\n");
    EXPECT_EQ(r.err, skipped ? "vantorel: skipped an input line longer than 1048576 bytes\n" : "");
    EXPECT_EQ(r.out, banner + (skipped ? p_bullet_cost : "") + eight_prompts + advice +
                         bulk_prompts + result("0.341429"));
}

INSTANTIATE_TEST_SUITE_P(dialogue, long_line,
                         testing::Values(long_line_case{"at_the_limit", max_line_bytes, false},
                                         long_line_case{"one_byte_over", max_line_bytes + 1, true},
                                         long_line_case{"far_over", 5 * max_line_bytes, true}),
                         by_name());

TEST(dialogue, long_line_at_a_yes_no_question_is_asked_again) {
    const run r =
        converse("25 100 30 1 3 100 5 5\n" + std::string(max_line_bytes + 1, 'y') + "\nn 22 20 n");
    EXPECT_EQ(r.out, banner + eight_prompts + advice + "Will you be buying brass in bulk? (Y/N): " +
                         factory_prompts + result("0.521429"));
    EXPECT_EQ(r.err, "vantorel: skipped an input line longer than 1048576 bytes\n");
}

TEST(dialogue, entries_kept_when_a_later_one_is_unreadable) {
    // After the bad count the first entries are not asked again.
    const run r = converse("25 100 30 1 3 many\n100 5 5 y 20 100 n");
    EXPECT_EQ(r.out, banner + p_bullet_cost + p_bullets + p_powder_cost + p_powder_lbs +
                         p_primer_cost + p_primers + p_primers + p_grains + p_reloads + advice +
                         bulk_prompts + result("0.341429"));
    EXPECT_EQ(r.err, "vantorel: cannot read \"many\"" + as_count);
}

TEST(dialogue, yes_typed_in_full_starts_the_next_pass_with_a_report) {
    const run r = converse("25 100 30 1 3 100 5 5 y 20 100 yes\n25 100 30 1 3 100 5 5 y 20 100 n");
    const std::string pass = eight_prompts + advice + bulk_prompts + result("0.341429");
    EXPECT_EQ(r.out, banner + pass + banner + p_bullet_cost + pass);
    EXPECT_EQ(r.err,
              "vantorel: cannot read \"es\" as a number; it is the rest of the reply \"yes\", "
              "whose first character alone answered the question\n");
    EXPECT_EQ(r.status, 0);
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
    bool reports;
};
void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class input_ends : public testing::TestWithParam<ending_case> {};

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

}  // namespace
