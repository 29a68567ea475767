#include "dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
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
    EXPECT_EQ(fraction.err, "");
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

const char* const as_number = " as a number; type digits only, such as 24.99";
const char* const as_count = " as a whole number; type digits only, up to 2147483647";

struct bad_case {
    const char* name;
    bool count;  // typed for the first count rather than the first price
    const char* input;
    const char* quoted;  // the entry as the message shows it
};
void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

class bad_entry : public testing::TestWithParam<bad_case> {};

TEST_P(bad_entry, is_quoted_with_what_was_expected) {
    const std::string bad = GetParam().input;
    const run r = converse(GetParam().count ? "25 " + bad + "\n100 30 1 3 100 5 5 y 20 100 n"
                                            : bad + "\n25 100 30 1 3 100 5 5 y 20 100 n");
    EXPECT_EQ(r.err, std::string("vantorel: cannot read ") + GetParam().quoted +
                         (GetParam().count ? as_count : as_number) + "\n");
    EXPECT_NE(r.out.find(result("0.341429")), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, bad_entry,
    testing::Values(bad_case{"letters", false, "abc", "\"abc\""},
                    bad_case{"lone_minus", false, "-", "\"-\""},
                    bad_case{"lone_point", false, ".", "\".\""},
                    bad_case{"exponent_without_digits", false, "5e", "\"5e\""},
                    bad_case{"signed_exponent_without_digits", false, "5e+ 3", "\"5e+\""},
                    bad_case{"too_large", false, "1e400", "\"1e400\""},
                    bad_case{"too_large_negative", false, "-1e400", "\"-1e400\""},
                    bad_case{"escape_sequence", false, "\x1b[2J", "\"\\x1b[2J\""},
                    bad_case{"quote_and_backslash", false, "\"q\\", "\"\\x22q\\x5c\""},
                    bad_case{"longer_than_quoted", false,
                             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                             "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
                    bad_case{"count_too_large", true, "2147483648", "\"2147483648\""},
                    bad_case{"count_too_small", true, "-2147483649", "\"-2147483649\""},
                    bad_case{"count_lone_plus", true, "+", "\"+\""},
                    bad_case{"count_letters", true, "x1F", "\"x1F\""}),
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
    EXPECT_EQ(r.err, std::string("vantorel: cannot read \"many\"") + as_count + "\n");
}

TEST(dialogue, yes_typed_in_full_starts_the_next_pass_with_a_report) {
    const run r = converse("25 100 30 1 3 100 5 5 y 20 100 yes\n25 100 30 1 3 100 5 5 y 20 100 n");
    const std::string pass = eight_prompts + advice + bulk_prompts + result("0.341429");
    EXPECT_EQ(r.out, banner + pass + banner + p_bullet_cost + pass);
    EXPECT_EQ(r.err, std::string("vantorel: cannot read \"es\"") + as_number + "\n");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, previous_pass_values_stay_until_typed_again) {
    // "Again" in the middle of a line: the rest answers the next pass.
    const run r = converse("25 100 30 1 3 100 5 5 y 20 100 y 35 50 35 8 4 100 24.5 5 y 20 50 n");
    EXPECT_NE(r.out.find(result("0.835313")), std::string::npos);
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

}  // namespace
