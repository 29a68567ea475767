// What the dialogue does with what is typed: which questions it asks and when, what it takes
// as each answer, which message it gives and where, and how a run ends. The words of each
// message are the messages' own (messages_test.cpp): here the expected messages are made by
// the messages unit from what the dialogue should give it.
#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases.h"
#include "dialogue/keys.h"
#include "dialogue/messages.h"
#include "dialogue/questions.h"
#include "dialogue/terminal_screen.h"
#include "passes.h"
#include "platform_spelling.h"
#include "text_compare.h"

namespace {

using cases::operator<<;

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

// Each message on its line, as standard error holds them.
std::string said(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text.append(message).append("\n");
    return text;
}

// The message that ends a run from a file at an unreadable entry of its first pass.
const std::string stops = said({run_ends_at_unreadable_entry(1)});

// The sample pass, its estimate, and another whose estimate lies on a decimal tie.
const pass sample;
const char* const sample_estimate = "0.465465";
const pass tie = pass()
                     .with(&answers::bullet_box_cost, "35")
                     .with(&answers::bullets_per_box, "50")
                     .with(&answers::powder_can_cost, "35")
                     .with(&answers::powder_can_lbs, "8")
                     .with(&answers::primer_box_cost, "4")
                     .with(&answers::reloads_per_case, "5")
                     .with(&answers::bulk_brass, "y")
                     .with(&answers::brass_pkg_cost, "20")
                     .with(&answers::casings_per_pkg, "50");

TEST(dialogue, one_pass_answered_line_by_line) {
    const run r = converse(sample.typed());
    EXPECT_TEXT(r.out, sample.shown(sample_estimate));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, passes_go_on_while_the_answer_to_again_is_yes) {
    const pass first = pass().with(&answers::again, "Y");
    const run r = converse(first.typed(" ") + tie.typed(" ") + "\n");
    EXPECT_TEXT(r.out, first.shown(sample_estimate) + tie.shown("0.835313"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.unread, " \n");  // nothing after the last answer is read
}

TEST(dialogue, answers_typed_ahead_answer_their_questions_without_waiting) {
    // Eight answers on one line, blank lines before the next, which are skipped.
    const pass p = pass().with(&answers::bulk_brass, "N");
    const run r = converse(p.typed_before(&answers::bulk_brass, " ") + "\n\n\n  N\n" +
                           p.typed_from(&answers::factory_box_cost));
    EXPECT_TEXT(r.out, p.shown(sample_estimate));
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, any_amount_of_white_space_and_any_number_of_entries_on_one_line) {
    // Nothing but the entry being read is held: neither blanks nor a line of many passes are
    // limited by the longest entry.
    const pass going_on = pass().with(&answers::again, "y");
    const std::string expected = sample.shown(sample_estimate);
    const run blanks = converse(std::string(3 * max_entry_bytes, ' ') + sample.typed(" "));
    EXPECT_TEXT(blanks.out, expected);
    EXPECT_EQ(blanks.status, 0);
    std::string many;
    std::string out;
    for (int i = 0; i < 2000; ++i) {
        many += going_on.typed(" ");
        out += expected;
    }
    const run passes = converse(many + sample.typed(" "));
    EXPECT_TEXT(passes.out, out + expected);
    EXPECT_EQ(passes.err, "");
    EXPECT_EQ(passes.status, 0);
}

TEST(dialogue, each_pass_estimates_from_its_own_entries) {
    // The passes take different brass branches, so the first pass's brass pair stays behind
    // unused, and each estimate is the one its entries give in a run of their own.
    const pass bulk = pass().with(&answers::bulk_brass, "y").with(&answers::again, "y");
    const pass factory = pass().with(&answers::again, "y");
    const run r = converse(bulk.typed(" ") + factory.typed(" ") + tie.typed(" "));
    EXPECT_TEXT(r.out, bulk.shown(sample_estimate) + factory.shown(sample_estimate) +
                           tie.shown("0.835313"));
    EXPECT_EQ(r.err, "");
}

struct bulk_case {
    const char* name;
    const char* answer;
    bool package;     // the brass package's questions follow, not the factory box's
    std::string err;  // the note about the answer, from a file
};

class bulk_answer : public testing::TestWithParam<bulk_case> {};

TEST_P(bulk_answer, chooses_the_brass_pair) {
    const pass p = pass().with(&answers::bulk_brass, GetParam().answer);
    const run r = converse(p.typed());
    EXPECT_TEXT(r.out, p.shown(sample_estimate));
    const std::vector<std::size_t> rows = p.rows();
    const bool package =
        std::find(rows.begin(), rows.end(), row_of(&answers::brass_pkg_cost)) != rows.end();
    EXPECT_EQ(package, GetParam().package);
    EXPECT_EQ(r.err, GetParam().err);
}

const entry_place bulk_brass_on_line_9{"bulk brass", 9};

// Only Y, y, N and n pass without a word: any other reply says how it was taken. A key's
// escape sequence is a no, and named as the key.
INSTANTIATE_TEST_SUITE_P(
    dialogue, bulk_answer,
    testing::Values(bulk_case{"upper_y", "Y", true, ""}, bulk_case{"lower_y", "y", true, ""},
                    bulk_case{"upper_n", "N", false, ""}, bulk_case{"lower_n", "n", false, ""},
                    bulk_case{"digit", "1", false,
                              said({reply_taken_whole(bulk_brass_on_line_9, "1", false, false)})},
                    bulk_case{"word_yes", "yes", true,
                              said({reply_taken_whole(bulk_brass_on_line_9, "yes", true, false)})},
                    bulk_case{
                        "word_bulk", "bulk", false,
                        said({reply_taken_whole(bulk_brass_on_line_9, "bulk", false, false)})},
                    bulk_case{"up_arrow", "\x1b[A", false,
                              said({key_as_reply(bulk_brass_on_line_9, key_at("\x1b[A"))})},
                    bulk_case{"esc", "\x1b", false,
                              said({key_as_reply(bulk_brass_on_line_9, key_at("\x1b"))})}),
    by_name());

TEST(dialogue, word_at_again_is_said_as_it_was_taken) {
    // As at the bulk-brass question: only a plain Y, y, N or n passes without a word.
    const entry_place again{"again", 12};
    for (const char* reply : {"n", "N", "nope", "no", "NO", "x"}) {
        const pass p = pass().with(&answers::again, reply);
        const run r = converse(p.typed());
        const bool plain = std::string_view(reply).size() == 1 && (*reply == 'n' || *reply == 'N');
        EXPECT_EQ(r.err, plain ? "" : said({reply_taken_whole(again, reply, false, true)}))
            << reply;
        EXPECT_TEXT(r.out, p.shown(sample_estimate));
        EXPECT_EQ(r.status, 0);
    }
}

TEST(dialogue, rest_of_a_reply_answers_the_next_question_when_it_can_read_it) {
    // "y22" to the bulk question: the 22 is the package price, said at once.
    const pass p = pass().with(&answers::bulk_brass, "y22").with(&answers::brass_pkg_cost, "");
    const run r = converse(p.typed(" "));
    EXPECT_TEXT(r.out, pass().with(&answers::bulk_brass, "y").shown(sample_estimate));
    EXPECT_EQ(
        r.err,
        said({reply_left_for_next({"bulk brass", 1}, "y", true, "22", "brass package cost")}));
}

TEST(dialogue, rest_of_a_reply_that_cannot_be_read_is_skipped_alone) {
    // "yes" to Again? starts the next pass with what follows it on the line, at a terminal and
    // from a file alike: nothing shifts and nothing is dropped.
    const pass first = pass().with(&answers::again, "yes");
    const pass second = pass().with(&answers::again, "no");
    const std::string input = first.typed(" ") + second.typed(" ");
    const std::string out = first.shown(sample_estimate) + second.shown(sample_estimate);
    for (const bool at_terminal : {true, false}) {
        const run r = at_terminal ? typed(input) : converse(input);
        const std::size_t line = at_terminal ? 0 : 1;
        EXPECT_TEXT(r.out, out);
        EXPECT_EQ(r.err, said({reply_taken_whole({"again", line}, "yes", true, false),
                               reply_taken_whole({"again", line}, "no", false, true)}));
        EXPECT_EQ(r.status, 0);
    }
}

struct form_case {
    const char* name;
    const char* bullet_cost;
    const char* printed;
};

class number_form : public testing::TestWithParam<form_case> {};

TEST_P(number_form, at_its_borders) {
    // One bullet per box and every other cost zero: the estimate is the bullet price.
    const pass p = pass()
                       .with(&answers::bullet_box_cost, GetParam().bullet_cost)
                       .with(&answers::bullets_per_box, "1")
                       .with(&answers::powder_can_cost, "0")
                       .with(&answers::primer_box_cost, "0")
                       .with(&answers::factory_box_cost, "0");
    EXPECT_TEXT(converse(p.typed()).out, p.shown(GetParam().printed));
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

TEST(dialogue, entries_are_read_by_the_reading_rules) {
    // .5, exponents, a leading + and a base-ten count with a leading zero.
    const pass forms =
        pass().with(&answers::bullet_box_cost, "+.185e2").with(&answers::bullets_per_box, "0100");
    const run r = converse(forms.typed());
    EXPECT_TEXT(r.out, sample.shown(sample_estimate));
    EXPECT_EQ(r.err, "");
}

TEST(dialogue, number_cut_short_leaves_the_rest_for_the_next_question) {
    // 100.5 bullets reads 100, and the .5 is the powder price.
    const run fraction = converse(pass()
                                      .with(&answers::bullets_per_box, "100.5")
                                      .with(&answers::powder_can_cost, "")
                                      .typed());
    EXPECT_TEXT(fraction.out, pass().with(&answers::powder_can_cost, ".5").shown("0.36925"));
    EXPECT_EQ(fraction.err,
              said({left_for_next({"bullets/box", 2}, "100", ".5", "powder can cost")}));
    // Before a yes/no question the rest is the reply: "." is a no, and its 5 the factory price.
    const run reloads = converse(pass()
                                     .with(&answers::reloads_per_case, "8.5")
                                     .with(&answers::bulk_brass, "")
                                     .with(&answers::factory_box_cost, "")
                                     .typed());
    EXPECT_TEXT(reloads.out, pass()
                                 .with(&answers::bulk_brass, ".")
                                 .with(&answers::factory_box_cost, "5")
                                 .shown("0.359215"));
    EXPECT_EQ(reloads.err,
              said({left_for_next({"reloads per casing", 8}, "8", ".5", "bulk brass"),
                    reply_left_for_next({"bulk brass", 8}, ".", false, "5", "factory box cost")}));
}

TEST(dialogue, entry_below_zero_is_noted_and_taken_as_it_is) {
    // 0.465465 less twice the bullet's 0.185, and less twice the brass share of 0.1375.
    const run price = typed(pass().with(&answers::bullet_box_cost, "-18.5").typed(" "));
    EXPECT_TEXT(price.out, sample.shown("0.095465"));
    EXPECT_EQ(price.err, said({below_zero({"bullet box cost", 0}, "-18.5")}));
    const run count = converse(pass().with(&answers::reloads_per_case, "-8").typed());
    EXPECT_TEXT(count.out, sample.shown("0.190465"));
    EXPECT_EQ(count.err, said({below_zero({"reloads per casing", 8}, "-8")}));
    // The note names the number taken, not the text typed.
    const run cut = converse(pass()
                                 .with(&answers::bullets_per_box, "-100.5")
                                 .with(&answers::powder_can_cost, "")
                                 .typed());
    EXPECT_EQ(cut.err, said({left_for_next({"bullets/box", 2}, "-100", ".5", "powder can cost"),
                             below_zero({"bullets/box", 2}, "-100")}));
    // Zero, with its sign or not, is not below it.
    EXPECT_EQ(converse(pass().with(&answers::bullet_box_cost, "-0").typed()).err, "");
}

struct unreadable_case {
    const char* name;
    answer_field field;
    std::string entry;
    // The message about the entry, at the place it is given.
    std::function<std::string(const entry_place&)> message;
    // The entry is a number whose leftover the next question, a number one, cannot read: that
    // question's prompt is written before the message.
    bool cut_short = false;
};

class unreadable_entry : public testing::TestWithParam<unreadable_case> {};

// At a terminal the question is asked again, and its new answer makes the estimate; from a
// file the run ends there, with the output up to the failing read's prompt and a line end.
TEST_P(unreadable_entry, is_asked_again_at_a_terminal_and_ends_the_run_from_a_file) {
    const answer_field& field = GetParam().field;
    const std::string input =
        sample.typed_before(field) + GetParam().entry + "\n" + sample.typed_from(field);
    const std::size_t row = row_of(field);
    const std::string next_prompt =
        GetParam().cut_short ? std::string(questions[row_after(row, true)].prompt) : "";
    const std::string before = sample.shown_through(field) + next_prompt;
    const std::string_view name = questions[row].name;

    const run at_terminal = typed(input);
    EXPECT_EQ(at_terminal.err, said({GetParam().message({name, 0, console_stop_advice})}));
    EXPECT_TEXT(at_terminal.out, before + sample.shown_from(field, sample_estimate));
    EXPECT_EQ(at_terminal.status, 0);

    const run from_file = converse(input);
    const std::string answered = sample.typed_before(field);
    const auto line =
        static_cast<std::size_t>(1 + std::count(answered.begin(), answered.end(), '\n'));
    EXPECT_EQ(from_file.err, said({GetParam().message({name, line})}) + stops);
    EXPECT_TEXT(from_file.out, before + "\n");
    EXPECT_EQ(from_file.status, 1);
}

// The message of a number that cannot be read, as the dialogue should ask for it.
std::function<std::string(const entry_place&)> cannot_read(std::string typed, number_kind kind,
                                                           reading why = reading::malformed) {
    return [typed = std::move(typed), kind, why](const entry_place& place) {
        return unreadable_number(place, typed, kind, why, false);
    };
}
std::function<std::string(const entry_place&)> key_pressed(std::string bytes) {
    return [bytes = std::move(bytes)](const entry_place& place) {
        return key_at_number(place, key_at(bytes), false);
    };
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, unreadable_entry,
    testing::Values(
        unreadable_case{"letters_for_a_price", &answers::bullet_box_cost, "abc",
                        cannot_read("abc", number_kind::real)},
        unreadable_case{"letters_for_a_count", &answers::bullets_per_box, "x1F",
                        cannot_read("x1F", number_kind::count)},
        unreadable_case{"price_too_large", &answers::powder_can_cost, "-1e400",
                        cannot_read("-1e400", number_kind::real, reading::out_of_range)},
        unreadable_case{"count_too_large", &answers::primers_per_box, "2147483648",
                        cannot_read("2147483648", number_kind::count, reading::out_of_range)},
        unreadable_case{"count_too_small", &answers::reloads_per_case, "-2147483649",
                        cannot_read("-2147483649", number_kind::count, reading::out_of_range)},
        unreadable_case{"dollar_sign", &answers::factory_box_cost, "$22",
                        cannot_read("$22", number_kind::real)},
        unreadable_case{"stop_word", &answers::rounds_per_box, "quit",
                        cannot_read("quit", number_kind::count)},
        unreadable_case{"arrow_key", &answers::load_grains, "\x1b[A", key_pressed("\x1b[A")},
        // Cut short where the next question cannot read the rest: the whole entry is at fault.
        unreadable_case{"thousands_in_a_count", &answers::bullets_per_box, "1,000",
                        cannot_read("1,000", number_kind::count), true},
        unreadable_case{"decimal_comma_in_a_price", &answers::powder_can_cost, "27,99",
                        cannot_read("27,99", number_kind::real), true},
        unreadable_case{"slash_in_a_fraction", &answers::powder_can_lbs, "1/2",
                        cannot_read("1/2", number_kind::real), true},
        unreadable_case{"key_after_digits", &answers::primers_per_box, "10\x1b[D",
                        key_pressed("\x1b[D"), true}),
    by_name());

TEST(dialogue, message_names_the_input_line_of_its_entry) {
    // Blank lines count; at a terminal the screen shows where the slip is.
    const pass comma = sample.but(&answers::load_grains, "24,5");
    const std::string input =
        comma.typed_through(&answers::powder_can_cost) + "\n\n" +
        comma.typed_between(&answers::powder_can_lbs, &answers::powder_can_lbs) +
        comma.line(&answers::primer_box_cost, &answers::primers_per_box) + "\n" +
        comma.typed_between(&answers::load_grains, &answers::load_grains);
    EXPECT_EQ(converse(input).err,
              said({unreadable_number({"grains/load", 8}, "24,5", number_kind::real,
                                      reading::malformed, false)}) +
                  stops);
    EXPECT_EQ(typed(input + sample.typed_from(&answers::load_grains)).err,
              said({unreadable_number({"grains/load", 0}, "24,5", number_kind::real,
                                      reading::malformed, false)}));
}

TEST(dialogue, unreadable_entry_of_a_later_pass_ends_the_run_after_the_estimates_before) {
    const pass first = pass().with(&answers::again, "y");
    const run r = converse(first.typed() + "18.5\n100\n$27.99 rest of line\n1\n");
    EXPECT_TEXT(r.out, first.shown(sample_estimate) +
                           sample.shown_through(&answers::powder_can_cost) + "\n");
    EXPECT_EQ(r.err, said({unreadable_number({"powder can cost", 15}, "$27.99", number_kind::real,
                                             reading::malformed, false),
                           run_ends_at_unreadable_entry(2)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.unread, " rest of line\n1\n");  // nothing after the entry is read
}

TEST(dialogue, new_answer_to_a_question_asked_again_replaces_the_number_cut_short) {
    // "1,000" bullets: the powder question is asked as defined and cannot read ",000"; then
    // bullets/box is asked again, and its answer, not the 1, makes the estimate.
    const run r = typed(sample.typed_before(&answers::bullets_per_box) + "1,000\n" +
                        sample.typed_from(&answers::bullets_per_box));
    EXPECT_TEXT(r.out, sample.shown_through(&answers::bullets_per_box) +
                           std::string(question_at(&answers::powder_can_cost).prompt) +
                           sample.shown_from(&answers::bullets_per_box, sample_estimate));
    EXPECT_EQ(r.status, 0);
}

TEST(dialogue, answers_after_an_unreadable_one_on_its_line_are_dropped_and_said_to_be) {
    const pass dollar = pass().with(&answers::powder_can_cost, "$27.99");
    const run r = typed(dollar.line_through(&answers::reloads_per_case) + "\n" +
                        sample.typed_from(&answers::powder_can_cost, " ") + "\n");
    EXPECT_EQ(r.err, said({unreadable_number({"powder can cost", 0}, "$27.99", number_kind::real,
                                             reading::malformed, true)}));
    EXPECT_TEXT(r.out, sample.shown_through(&answers::powder_can_cost) +
                           sample.shown_from(&answers::powder_can_cost, sample_estimate));
    // Blanks after it are not answers.
    const run blanks = typed("$18.5 \t \n" + sample.typed());
    EXPECT_EQ(blanks.err, said({unreadable_number({"bullet box cost", 0}, "$18.5",
                                                  number_kind::real, reading::malformed, false)}));
    // Nor are the bytes of a key: the rest of its line is.
    const run key = typed("18.5 \x1b[A 100\n" + sample.typed_from(&answers::bullets_per_box));
    EXPECT_EQ(key.err, said({key_at_number({"bullets/box", 0}, key_at("\x1b[A"), true)}));
}

TEST(dialogue, entries_kept_when_a_later_one_is_unreadable) {
    // After the bad count the first entries are not asked again.
    const run r = typed(sample.typed_before(&answers::primers_per_box) + "many\n" +
                        sample.typed_from(&answers::primers_per_box));
    EXPECT_TEXT(r.out, sample.shown_through(&answers::primers_per_box) +
                           sample.shown_from(&answers::primers_per_box, sample_estimate));
}

struct slip_case {
    const char* name;
    std::string input;
    std::vector<std::string> err;  // the messages, in order
    std::string estimate;
};

class slip : public testing::TestWithParam<slip_case> {};

TEST_P(slip, is_explained_where_it_happens) {
    const run r = typed(GetParam().input);
    EXPECT_EQ(r.err, said(GetParam().err));
    const std::string tail = texts::result_block(GetParam().estimate) + "Again? (Y/N): ";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, 0);
}

// Passes whose estimates the slips below lead to.
const pass thousand_rounds = sample.but(&answers::rounds_per_box, "1000");
const pass brass_250 = pass().with(&answers::bulk_brass, "y").with(&answers::brass_pkg_cost, "250");

// Slips that read as something else than was meant, typed at a terminal: each said at once,
// with what was taken and where the rest goes.
INSTANTIATE_TEST_SUITE_P(
    dialogue, slip,
    testing::Values(
        slip_case{"second_point_in_a_price",
                  pass().with(&answers::powder_can_cost, "27.")
                          .with(&answers::powder_can_lbs, ".99")
                          .glued(&answers::powder_can_lbs)
                          .line() +
                      "\n",
                  {left_for_next({"powder can cost", 0}, "27.", ".99", "lbs. of powder")},
                  "0.462955"},
        slip_case{"thousands_in_a_count_before_more_answers",
                  sample.but(&answers::primers_per_box, "1,000 more")
                          .line_through(&answers::primers_per_box) +
                      "\n" + sample.line_from(&answers::primers_per_box) + "\n",
                  {unreadable_number({"primers/box", 0}, "1,000", number_kind::count,
                                     reading::malformed, true)},
                  sample_estimate},
        // A yes/no question takes only a reply typed for it: what is glued to the number before
        // it, or typed after that number on its line, and does not start with Y, y, N or n is
        // not taken for it, and the question it was meant for is asked again.
        slip_case{
            "unit_glued_to_a_count_before_a_reply",
            sample.but(&answers::reloads_per_case, "8lb").line_through(&answers::rounds_per_box) +
                "\n" + sample.line_from(&answers::reloads_per_case) + "\n",
            {unreadable_number({"reloads per casing", 0}, "8lb", number_kind::count,
                               reading::malformed, true)},
            sample_estimate},
        slip_case{
            "thousands_at_the_last_question",
            sample.but(&answers::rounds_per_box, "1,000").line_through(&answers::rounds_per_box) +
                "\n" + thousand_rounds.line_from(&answers::rounds_per_box) + "\n",
            {unreadable_number({"rounds/box", 0}, "1,000", number_kind::count, reading::malformed,
                               false)},
            "0.330715"},
        slip_case{"thousands_at_the_last_brass_question",
                  brass_250.but(&answers::casings_per_pkg, "1.000")
                          .line_through(&answers::casings_per_pkg) +
                      "\n" +
                      brass_250.but(&answers::casings_per_pkg, "1000")
                          .line_from(&answers::casings_per_pkg) +
                      "\n",
                  {unreadable_number({"casings/package", 0}, "1.000", number_kind::count,
                                     reading::malformed, false)},
                  "0.359215"},
        slip_case{"hexadecimal_at_the_last_question",
                  sample.but(&answers::rounds_per_box, "0x10").line() + "\n" +
                      sample.line_from(&answers::rounds_per_box) + "\n",
                  {unreadable_number({"rounds/box", 0}, "0x10", number_kind::count,
                                     reading::malformed, true)},
                  sample_estimate},
        slip_case{
            "fraction_before_a_reply",
            sample.but(&answers::reloads_per_case, "8.5").line_through(&answers::reloads_per_case) +
                "\n" + sample.line_from(&answers::reloads_per_case) + "\n",
            {unreadable_number({"reloads per casing", 0}, "8.5", number_kind::count,
                               reading::malformed, false)},
            sample_estimate},
        slip_case{
            "thousands_typed_apart_at_the_last_question",
            sample.but(&answers::rounds_per_box, "1 000").line_through(&answers::rounds_per_box) +
                "\n" + thousand_rounds.line_from(&answers::rounds_per_box) + "\n",
            {one_number_with_a_space({"rounds/box", 0}, "1", "000", false)},
            "0.330715"},
        slip_case{"reply_forgotten",
                  sample.line_through(&answers::reloads_per_case) + " " +
                      sample.line(&answers::factory_box_cost, &answers::rounds_per_box) + "\n" +
                      sample.line_from(&answers::bulk_brass) + "\n",
                  {not_a_reply({"bulk brass", 0}, "22", true)},
                  sample_estimate},
        slip_case{
            "unit_before_the_bulk_question",
            sample.but(&answers::bulk_brass, "reloads").line_through(&answers::bulk_brass) + "\n" +
                sample.line_from(&answers::bulk_brass) + "\n",
            {unit_after_number({"bulk brass", 0}, "reloads", "reloads per casing", "8", false)},
            sample_estimate},
        // At Again? the estimate is made: the word is the reply, and what it looks like said.
        slip_case{"unit_at_again",
                  sample.but(&answers::again, "rounds").line() + "\n",
                  {unit_taken_as_reply({"again", 0}, "rounds", "rounds/box", "20")},
                  sample_estimate},
        // Replies typed after a number on its line, glued to it or not, answer as typed.
        slip_case{"reply_glued_to_a_count",
                  pass().glued(&answers::bulk_brass).line() + "\n",
                  {left_for_next({"reloads per casing", 0}, "8", "n", "bulk brass")},
                  sample_estimate},
        slip_case{"reply_word_after_a_count",
                  sample.but(&answers::bulk_brass, "No").line() + "\n",
                  {reply_taken_whole({"bulk brass", 0}, "No", false, false)},
                  sample_estimate},
        slip_case{"yes_after_a_count",
                  sample.but(&answers::bulk_brass, "yes").line() + "\n",
                  {reply_taken_whole({"bulk brass", 0}, "yes", true, false)},
                  sample_estimate},
        slip_case{"digits_to_the_bulk_question",
                  sample.line_through(&answers::reloads_per_case) + "\n20\n" +
                      sample.line_from(&answers::rounds_per_box) + "\n",
                  {reply_left_for_next({"bulk brass", 0}, "2", false, "0", "factory box cost")},
                  "0.327965"},
        slip_case{"left_after_the_brass_package_price",
                  pass().with(&answers::bulk_brass, "y")
                          .with(&answers::casings_per_pkg, "+20")
                          .glued(&answers::casings_per_pkg)
                          .line() +
                      "\n",
                  {left_for_next({"brass package cost", 0}, "22", "+20", "casings/package")},
                  sample_estimate},
        slip_case{"stop_word_to_the_bulk_question",
                  sample.but(&answers::bulk_brass, "quit").line() + "\n",
                  {reply_taken_whole({"bulk brass", 0, console_stop_advice}, "quit", false, false)},
                  sample_estimate}),
    by_name());

TEST(dialogue, word_after_a_number_on_its_line_is_told_as_a_unit) {
    // "lb" after the pounds of powder: the primer price cannot read it, and is asked again.
    const run at_terminal =
        typed(sample.but(&answers::powder_can_lbs, "1 lb").line_through(&answers::powder_can_lbs) +
              "\n" + sample.typed_from(&answers::primer_box_cost, " ") + "\n");
    EXPECT_EQ(
        at_terminal.err,
        said({unit_after_number({"primer box cost", 0}, "lb", "lbs. of powder", "1", false)}));
    EXPECT_TEXT(at_terminal.out, sample.shown_through(&answers::primer_box_cost) +
                                     sample.shown_from(&answers::primer_box_cost, sample_estimate));
    const run from_file = converse(
        sample.but(&answers::powder_can_lbs, "1 lb").typed_through(&answers::primer_box_cost));
    EXPECT_EQ(
        from_file.err,
        said({unit_after_number({"primer box cost", 4}, "lb", "lbs. of powder", "1", false)}) +
            stops);
    EXPECT_EQ(from_file.status, 1);
    // Not after a number on its line, not a word of letters, or a way out: as any other.
    const std::pair<const char*, const char*> after_the_pounds[] = {
        {"\n", "lb"}, {" ", "l.b"}, {" ", "quit"}};
    for (const auto& [before, word] : after_the_pounds) {
        const std::string input =
            sample.line_through(&answers::powder_can_lbs) + before + word + "\n";
        const run r = typed(input + sample.typed_from(&answers::primer_box_cost));
        EXPECT_EQ(r.err, said({unreadable_number({"primer box cost", 0, console_stop_advice}, word,
                                                 number_kind::real, reading::malformed, false)}))
            << input;
    }
}

TEST(dialogue, group_of_three_digits_after_a_number_is_noted_at_once) {
    // "1 000" for a thousand bullets: two readable answers, so the dialogue goes on as defined,
    // and the note comes with the second, before the question after it.
    const std::string thousand = sample.but(&answers::bullets_per_box, "1 000").typed();
    const run from_file = converse(thousand);
    const std::string note = said({two_answers({"bullets/box", 2}, "1", "000")});
    EXPECT_EQ(from_file.err.substr(0, note.size()), note);
    EXPECT_EQ(from_file.out.substr(0, sample.shown_through(&answers::powder_can_cost).size()),
              sample.shown_through(&answers::powder_can_cost));
    // At a terminal the note says how to put the pass right.
    const std::string typed_note = said({two_answers({"bullets/box", 0}, "1", "000")});
    EXPECT_EQ(typed(thousand).err.substr(0, typed_note.size()), typed_note);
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
    // Typed where the bullets and the powder's price go.
    const auto groups_after_the_price = [](const char* groups) {
        return sample.line_through(&answers::bullet_box_cost) + " " + groups + " " +
               sample.line_from(&answers::powder_can_lbs);
    };
    EXPECT_EQ(notes(groups_after_the_price("1 000 000")), 1u);
    EXPECT_EQ(notes(groups_after_the_price("2 050")), 1u);
    const std::string sample_line = sample.typed(" ");
    for (const std::string& line :
         {std::string("35 50 250 8 4 100 24.5 5 y 20 50 n"), sample_line,
          std::string("1.5 000 1 1 1 1 1 1 n 1 1 n"), std::string("1000 000 1 1 1 1 1 1 n 1 1 n"),
          std::string("18.5 1\n000 1 1 1 1 1 n 1 1 n")}) {
        EXPECT_EQ(notes(line), 0u) << line;
    }
}

TEST(dialogue, key_at_again_is_a_no_and_named) {
    const run r = typed(pass().with(&answers::again, "\x1b[A").typed() + sample.typed());
    EXPECT_TEXT(r.out, sample.shown(sample_estimate));
    EXPECT_EQ(r.err, said({key_as_reply({"again", 0}, key_at("\x1b[A"))}));
    EXPECT_EQ(r.status, 0);
}

struct not_finite_case {
    const char* name;
    pass entries;
    const char* printed;
    std::vector<std::string_view> zero_entries;  // in the order the estimate divides by them
};

class not_finite : public testing::TestWithParam<not_finite_case> {};

TEST_P(not_finite, names_the_entries_that_made_it) {
    const run r = typed(GetParam().entries.typed(" "));
    std::vector<entry_place> zeros;
    std::transform(GetParam().zero_entries.begin(), GetParam().zero_entries.end(),
                   std::back_inserter(zeros), [](std::string_view name) {
                       return entry_place{name, 0};
                   });
    const std::string printed = GetParam().printed;
    const std::string message =
        said({estimate_not_finite(printed, printed.find("nan") != std::string::npos, zeros, true)});
    ASSERT_GE(r.err.size(), message.size());
    EXPECT_EQ(r.err.substr(r.err.size() - message.size()), message);
    EXPECT_TEXT(r.out, GetParam().entries.shown(GetParam().printed));
    EXPECT_EQ(r.status, 0);
}

pass with(std::initializer_list<std::pair<answer_field, const char*>> answers_typed) {
    pass p;
    for (const auto& [field, text] : answers_typed) p.with(field, text);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, not_finite,
    testing::Values(
        not_finite_case{
            "no_bullets", with({{&answers::bullets_per_box, "0"}}), "inf", {"bullets/box"}},
        not_finite_case{"free_and_no_bullets",
                        with({{&answers::bullet_box_cost, "0"}, {&answers::bullets_per_box, "0"}}),
                        NEGATIVE_NAN,
                        {"bullets/box"}},
        not_finite_case{
            "empty_can", with({{&answers::powder_can_lbs, "0"}}), "inf", {"lbs. of powder"}},
        not_finite_case{"free_empty_can",
                        with({{&answers::powder_can_cost, "0"}, {&answers::powder_can_lbs, "0"}}),
                        NEGATIVE_NAN,
                        {"lbs. of powder"}},
        not_finite_case{"empty_can_no_charge",
                        with({{&answers::powder_can_lbs, "0"}, {&answers::load_grains, "0"}}),
                        NEGATIVE_NAN,
                        {"lbs. of powder"}},
        not_finite_case{
            "no_primers", with({{&answers::primers_per_box, "0"}}), "inf", {"primers/box"}},
        not_finite_case{
            "no_reloads", with({{&answers::reloads_per_case, "0"}}), "inf", {"reloads per casing"}},
        not_finite_case{
            "free_brass_no_reloads",
            with({{&answers::reloads_per_case, "0"}, {&answers::factory_box_cost, "0"}}),
            NEGATIVE_NAN,
            {"reloads per casing"}},
        not_finite_case{"no_casings",
                        with({{&answers::bulk_brass, "y"}, {&answers::casings_per_pkg, "0"}}),
                        "inf",
                        {"casings/package"}},
        not_finite_case{"no_factory_rounds_no_reloads",
                        with({{&answers::reloads_per_case, "0"}, {&answers::rounds_per_box, "0"}}),
                        "inf",
                        {"rounds/box", "reloads per casing"}},
        not_finite_case{"opposite_infinities",
                        with({{&answers::bullet_box_cost, "-18.5"},
                              {&answers::bullets_per_box, "0"},
                              {&answers::primers_per_box, "0"}}),
                        NEGATIVE_NAN,
                        {"bullets/box", "primers/box"}},
        // A negative divisor is no zero one: only the zero is named.
        not_finite_case{"negative_beside_zero",
                        with({{&answers::bullets_per_box, "-5"}, {&answers::primers_per_box, "0"}}),
                        "inf",
                        {"primers/box"}},
        not_finite_case{
            "every_divisor_zero",
            with({{&answers::bullets_per_box, "0"},
                  {&answers::powder_can_lbs, "0"},
                  {&answers::primers_per_box, "0"},
                  {&answers::reloads_per_case, "0"},
                  {&answers::rounds_per_box, "0"}}),
            "inf",
            {"bullets/box", "lbs. of powder", "primers/box", "rounds/box", "reloads per casing"}},
        not_finite_case{"too_large",
                        with({{&answers::bullet_box_cost, "1e308"},
                              {&answers::bullets_per_box, "1"},
                              {&answers::primer_box_cost, "1e308"},
                              {&answers::primers_per_box, "1"}}),
                        "inf",
                        {}}),
    by_name());

TEST(dialogue, estimate_not_finite_from_a_file_names_the_lines_of_its_zero_entries) {
    // The lines are those of the pass that made the estimate, not of the pass before it.
    const run one = converse(pass().with(&answers::bullets_per_box, "0").typed());
    EXPECT_EQ(one.err, said({estimate_not_finite("inf", false, {{"bullets/box", 2}}, false)}));
    const run two = converse(
        pass().with(&answers::again, "y").typed(" ") + "\n" +
        pass().with(&answers::bullets_per_box, "0").with(&answers::primers_per_box, "0").typed());
    EXPECT_EQ(
        two.err,
        said({estimate_not_finite("inf", false, {{"bullets/box", 3}, {"primers/box", 7}}, false)}));
    EXPECT_EQ(two.status, 0);
}

struct screen_case {
    const char* name;
    std::string input;
    console where;
    std::string err;
};

class message_line : public testing::TestWithParam<screen_case> {};

TEST_P(message_line, starts_at_the_start_of_a_screen_line) {
    EXPECT_EQ(converse(GetParam().input, GetParam().where).err, GetParam().err);
}

constexpr console one_screen = streams(true, true, true, true);
constexpr console file_to_screen = streams(false, true, true, true);
// Every line was pasted, or typed ahead, before its prompt was written.
console pasted() {
    console where = one_screen;
    where.line_waiting = [] { return true; };
    return where;
}

std::string cannot_read_price(std::string_view typed, std::size_t line = 0, bool dropped = false) {
    return said({unreadable_number({"powder can cost", line}, typed, number_kind::real,
                                   reading::malformed, dropped)});
}
const std::string rest = sample.line_from(&answers::powder_can_cost) + "\n";
// ".5" typed after the bullets' 100, one line before the rest: it answers the powder's price.
const pass leftover_price =
    pass().with(&answers::powder_can_cost, ".5").glued(&answers::powder_can_cost);
const std::string leftover_price_typed = leftover_price.typed_through(&answers::powder_can_cost) +
                                         leftover_price.line_from(&answers::powder_can_lbs) + "\n";

// A prompt's line is open when its answer came from a line typed earlier: the terminal
// echoed no line end after the prompt. From a file nothing is echoed, so every prompt leaves
// its line open, on the screen and in a log of both streams alike. The line end that closes
// it goes to standard error, with the message.
INSTANTIATE_TEST_SUITE_P(
    dialogue, message_line,
    testing::Values(
        screen_case{"answer_from_earlier_line", "18.5 100 $30\n" + rest, one_screen,
                    "\n" + cannot_read_price("$30")},
        screen_case{"answer_typed_at_the_prompt", "18.5 100\n$30\n" + rest, one_screen,
                    cannot_read_price("$30")},
        // Its echo came before the prompt, which is still open.
        screen_case{"answer_typed_ahead_of_the_prompt", "18.5 100\n$30\n" + rest, pasted(),
                    "\n" + cannot_read_price("$30")},
        screen_case{"messages_not_on_the_screen", "18.5 100 $30\n" + rest,
                    streams(true, true, false, false), cannot_read_price("$30")},
        screen_case{"prompts_not_on_the_screen", "18.5 100 $30\n" + rest,
                    streams(true, false, true, false), cannot_read_price("$30")},
        // Typed at a terminal into a log of both streams: the echo is not in the log.
        screen_case{"typed_into_one_log", "18.5 100\n$30\n" + rest,
                    streams(true, false, false, true), "\n" + cannot_read_price("$30")},
        screen_case{"two_messages_in_a_row", "18.5 100 $30 abc\n$30\n" + rest, one_screen,
                    "\n" + cannot_read_price("$30", 0, true) + cannot_read_price("$30")},
        screen_case{"estimate_after_earlier_line",
                    pass().with(&answers::bullets_per_box, "0").typed(" "), one_screen,
                    "\n" + said({estimate_not_finite("inf", false, {{"bullets/box", 0}}, true)})},
        // The line end that ends the run's output on standard output closes the prompt.
        screen_case{"file_to_the_screen", "18.5\n100\n$30\n", file_to_screen,
                    cannot_read_price("$30", 3) + stops},
        screen_case{
            "leftover_from_a_file", leftover_price_typed, file_to_screen,
            "\n" + said({left_for_next({"bullets/box", 2}, "100", ".5", "powder can cost")})},
        // Input that ends inside a typed line leaves the cursor after it.
        screen_case{"input_ended_inside_a_line", "18.5", one_screen,
                    "\n" + said({input_ended_inside_estimate({"bullets/box", 0}, 1)})},
        screen_case{"input_ended_inside_a_line_unseen", "18.5", streams(true, true, false, false),
                    said({input_ended_inside_estimate({"bullets/box", 0}, 1)})}),
    by_name());

TEST(dialogue, one_log_of_both_streams_holds_each_message_on_a_line_of_its_own) {
    // As vantorel < load.txt > log 2>&1 writes it: one stream, each line end written once.
    const auto logged = [](const std::string& input) {
        std::istringstream in(input);
        std::ostringstream log;
        const int status = run_dialogue(in, log, log, streams(false, false, false, true));
        return std::make_pair(status, log.str());
    };
    const auto [status, log] = logged(leftover_price_typed);
    EXPECT_EQ(status, 0);
    EXPECT_TEXT(log, leftover_price.shown_through(&answers::bullets_per_box) + "\n" +
                         said({left_for_next({"bullets/box", 2}, "100", ".5", "powder can cost")}) +
                         leftover_price.shown_from(&answers::powder_can_cost, "0.36925"));
    const auto [failed, failed_log] = logged("18.5\n100\n$30\n");
    EXPECT_EQ(failed, 1);
    EXPECT_TEXT(failed_log, sample.shown_through(&answers::powder_can_cost) + "\n" +
                                cannot_read_price("$30", 3) + stops);
}

struct long_entry_case {
    const char* name;
    std::size_t length;
    bool too_long;
};

class long_entry : public testing::TestWithParam<long_entry_case> {};

TEST_P(long_entry, beyond_1_MiB_cannot_be_read) {
    // The first price padded out to the length with leading zeros; at a terminal an entry
    // too long is asked for again.
    std::string price(GetParam().length - 4, '0');
    price += "18.5";
    const bool too_long = GetParam().too_long;
    const std::string rest_of_pass = sample.typed_from(&answers::bullets_per_box);
    const run at_terminal = typed(price + "\n" + (too_long ? "18.5\n" : "") + rest_of_pass);
    EXPECT_EQ(at_terminal.err,
              too_long ? said({entry_too_long({"bullet box cost", 0}, false)}) : "");
    EXPECT_TEXT(at_terminal.out,
                (too_long ? sample.shown_through(&answers::bullet_box_cost) : "") +
                    (too_long ? sample.shown_from(&answers::bullet_box_cost, sample_estimate)
                              : sample.shown(sample_estimate)));
    const run from_file = converse(price + "\n" + rest_of_pass);
    EXPECT_EQ(from_file.status, too_long ? 1 : 0);
    EXPECT_EQ(from_file.err,
              too_long ? said({entry_too_long({"bullet box cost", 1}, false)}) + stops : "");
}

// The limit is 1 MiB, written out here as a number: a test of the constant would move with it.
INSTANTIATE_TEST_SUITE_P(dialogue, long_entry,
                         testing::Values(long_entry_case{"a_hundred_kib", 102400, false},
                                         long_entry_case{"at_the_limit", 1048576, false},
                                         long_entry_case{"one_byte_over", 1048577, true},
                                         long_entry_case{"far_over", 5242880, true}),
                         by_name());

TEST(dialogue, long_reply_answers_with_its_first_character) {
    const std::string reply(max_entry_bytes + 1, 'y');
    const run r = converse(pass().with(&answers::bulk_brass, reply).typed(" "));
    EXPECT_TEXT(r.out, pass().with(&answers::bulk_brass, "y").shown(sample_estimate));
    EXPECT_EQ(r.err, said({reply_taken_whole({"bulk brass", 1}, reply, true, false)}));
}

struct encoding_case {
    const char* name;
    std::string input;
    std::string err;
};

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

TEST_P(encoding, of_a_load_file) {
    const run r = converse(GetParam().input);
    EXPECT_EQ(r.err, GetParam().err);
    if (GetParam().err.empty()) {
        EXPECT_TEXT(r.out, sample.shown(sample_estimate));
        EXPECT_EQ(r.status, 0);
    } else {
        EXPECT_TEXT(r.out, sample.shown_through(&answers::bullet_box_cost) + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

const std::string utf16_message = said({input_is_utf16(1)}) + stops;

INSTANTIATE_TEST_SUITE_P(
    dialogue, encoding,
    testing::Values(
        encoding_case{"utf8_byte_order_mark", "\xef\xbb\xbf" + sample.typed(), ""},
        encoding_case{"mark_then_a_line_end", "\xef\xbb\xbf\n" + sample.typed(), ""},
        encoding_case{"utf16le_with_its_mark", "\xff\xfe" + utf16le(sample.typed()), utf16_message},
        encoding_case{"utf16be_with_its_mark",
                      std::string("\xfe\xff") + '\0' + utf16le(sample.typed()), utf16_message},
        encoding_case{"utf16le_without_a_mark", utf16le(sample.typed()), utf16_message},
        // Only at the very start is a mark one.
        encoding_case{"mark_after_a_blank", " \xef\xbb\xbf" + sample.typed(),
                      said({unreadable_number({"bullet box cost", 1},
                                              "\xef\xbb\xbf"
                                              "18.5",
                                              number_kind::real, reading::malformed, false)}) +
                          stops}),
    by_name());

struct ending_case {
    const char* name;
    std::string input;
    bool second_pass;      // the input held a whole pass before
    answer_field ends_at;  // the question whose read finds the end
    int status;
    bool said;  // input ended inside an estimate, and a message says so
};

class input_ends : public testing::TestWithParam<ending_case> {};

TEST_P(input_ends, ends_the_run) {
    const run r = converse(GetParam().input);
    const pass going_on = pass().with(&answers::again, "y");
    const std::string expected = (GetParam().second_pass ? going_on.shown(sample_estimate) : "") +
                                 sample.shown_through(GetParam().ends_at, sample_estimate) + "\n";
    EXPECT_TEXT(r.out, expected);
    EXPECT_EQ(r.status, GetParam().status);
    // The message names the question and, from a file, the line where input ended.
    EXPECT_EQ(r.err, GetParam().said ? said({input_ended_inside_estimate(
                                           {question_at(GetParam().ends_at).name, 1}, 1)})
                                     : "");
}

INSTANTIATE_TEST_SUITE_P(
    dialogue, input_ends,
    testing::Values(
        ending_case{"empty", "", false, &answers::bullet_box_cost, 0, false},
        ending_case{"blank_lines", "\n \n\t\n", false, &answers::bullet_box_cost, 0, false},
        ending_case{"at_again", sample.typed_before(&answers::again, " "), false, &answers::again,
                    0, false},
        ending_case{"before_second_pass", pass().with(&answers::again, "y").typed(" "), true,
                    &answers::bullet_box_cost, 0, false},
        ending_case{"after_first_entry", "18.5", false, &answers::bullets_per_box, 1, true},
        ending_case{"at_bulk_question", sample.typed_before(&answers::bulk_brass, " "), false,
                    &answers::bulk_brass, 1, true},
        ending_case{"at_last_entry", sample.typed_before(&answers::rounds_per_box, " ") + "\n",
                    false, &answers::rounds_per_box, 1, true}),
    by_name());

TEST(dialogue, failed_output_is_reported_and_input_still_read) {
    const pass going_on = pass().with(&answers::again, "y");
    std::istringstream in(going_on.typed(" ") + sample.typed(" ") + "\nrest");
    std::ostream out(nullptr);  // every write fails
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), said({cannot_write_output({true, 0})}));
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
    std::istringstream in(sample.typed());
    full_disk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), said({cannot_write_output({true, ENOSPC})}));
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
        throw std::runtime_error("read failed");
    }
};

TEST(dialogue, read_error_is_a_failure_with_the_system_reason) {
    const pass going_on = pass().with(&answers::again, "y");
#ifndef VANTOREL_DIALOGUE_CATCHES_NOTHING
    failing_input broken(going_on.typed(" ") + "18.5 100");
    std::istream in(&broken);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), said({cannot_read_input({true, EIO})}));
#endif
    // Where the C++ library reads through C's stdin the stream only ends; main tells why.
    std::istringstream ends(going_on.typed(" "));
    std::ostringstream out_too;
    std::ostringstream err_too;
    console told;
    told.input_failure = [] { return io_failure{true, EISDIR}; };
    EXPECT_EQ(run_dialogue(ends, out_too, err_too, told), 1);
    EXPECT_EQ(err_too.str(), said({cannot_read_input({true, EISDIR})}));
    // What was printed before stands.
    EXPECT_TEXT(out_too.str(), going_on.shown(sample_estimate) +
                                   sample.shown_through(&answers::bullet_box_cost) + "\n");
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
    // and the rest of the line is dropped with the entry. The prompt shows before that read,
    // as it does before any read of the input.
    flushed_on_sync screen;
    typed_in_pieces keys;
    keys.screen = &screen;
    keys.pieces = {"18.5 1,000 ", "7\n", sample.typed_from(&answers::bullets_per_box)};
    std::istream in(&keys);
    std::ostream out(&screen);
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err, unseen_terminal), 0);
    ASSERT_EQ(keys.shown.size(), 3U);
    const std::string through_bullets = sample.shown_through(&answers::bullets_per_box);
    const std::string powder(question_at(&answers::powder_can_cost).prompt);
    const std::string bullets(question_at(&answers::bullets_per_box).prompt);
    EXPECT_EQ(keys.shown[0], sample.shown_through(&answers::bullet_box_cost));
    EXPECT_EQ(keys.shown[1], through_bullets + powder);
    EXPECT_EQ(keys.shown[2], through_bullets + powder + bullets);
}

// A front of its own, with no terminal anywhere: a screen that records what it is told.
struct record {
    std::string written;
    std::vector<std::size_t> asked;
    std::vector<std::string> told;
    std::vector<std::string> estimates;
    std::vector<run_outcome::end> ends;
};
class recording_screen : public screen {
public:
    record kept;

    std::string_view how_to_stop() const override { return "to stop, press Stop"; }
    void write(std::string_view text) override { kept.written += text; }
    void asking(std::size_t row) override { kept.asked.push_back(row); }
    void reading_on() override {}
    void tell(const message& said) override { kept.told.push_back(said.text); }
    void estimated(double /*round_cost*/, std::string_view printed) override {
        kept.estimates.emplace_back(printed);
    }
    void ended(const run_outcome& outcome) override { kept.ends.push_back(outcome.how); }
};

record recorded(const std::string& input, bool typed) {
    std::istringstream in(input);
    recording_screen shown;
    run_dialogue({in, typed}, shown);
    return shown.kept;
}

TEST(dialogue, tells_its_screen_what_happens) {
    // A whole pass: each question as it is asked, the dialogue's text, the estimate, the end.
    const record pass_whole = recorded(sample.typed(), true);
    EXPECT_EQ(pass_whole.asked, sample.rows());
    EXPECT_TEXT(pass_whole.written, sample.shown(sample_estimate));
    EXPECT_EQ(pass_whole.estimates, std::vector<std::string>{sample_estimate});
    EXPECT_TRUE(pass_whole.told.empty());
    EXPECT_EQ(pass_whole.ends, std::vector<run_outcome::end>{run_outcome::end::declined});
    // A slip, asked again where somebody types, with the screen's own way to stop.
    const record slip = recorded(sample.typed_before(&answers::bullets_per_box) + "quit\n" +
                                     sample.typed_from(&answers::bullets_per_box),
                                 true);
    EXPECT_EQ(slip.told, std::vector<std::string>{
                             unreadable_number({"bullets/box", 0, "to stop, press Stop"}, "quit",
                                               number_kind::count, reading::malformed, false)});
    EXPECT_NE(slip.told.front().find("; to stop, press Stop"), std::string::npos);
    EXPECT_EQ(slip.estimates, std::vector<std::string>{sample_estimate});
    // The end of input inside a pass, from a file: said with its line, and no estimate.
    const record cut = recorded("18.5\n100\n", false);
    EXPECT_EQ(cut.told,
              std::vector<std::string>{input_ended_inside_estimate({"powder can cost", 2}, 1)});
    EXPECT_TRUE(cut.estimates.empty());
    EXPECT_EQ(cut.ends, std::vector<run_outcome::end>{run_outcome::end::input_ended_in_pass});
}

TEST(dialogue, tells_its_screen_each_question_as_its_answer_is_read) {
    const pass bulk = pass().with(&answers::bulk_brass, "y").with(&answers::again, "y");
    std::vector<std::size_t> both = bulk.rows();
    const std::vector<std::size_t> factory = sample.rows();
    both.insert(both.end(), factory.begin(), factory.end());
    const std::size_t first = row_of(&answers::bullet_box_cost);
    const std::size_t bullets = row_of(&answers::bullets_per_box);
    struct told_case {
        const char* name;
        std::string input;
        bool typed;
        std::vector<std::size_t> told;
    };
    const std::vector<told_case> cases = {
        {"factory_rounds", sample.typed(), false, factory},
        {"bulk_then_factory", bulk.typed() + sample.typed(), false, both},
        // The prompt of the question after is written, but that question is not asked: the
        // one typed for is asked again at a terminal.
        {"slip_asked_again",
         "18.5\n1,000\n100\n",
         true,
         {first, bullets, bullets, row_of(&answers::powder_can_cost)}},
        {"slip_from_a_file", "18.5\n1,000\n100\n", false, {first, bullets}},
        {"no_input", "", false, {first}},
    };
    for (const told_case& c : cases) {
        EXPECT_EQ(recorded(c.input, c.typed).asked, c.told) << c.name;
    }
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
    for (const char* bulk : {"y", "n"}) {
        const pass p = pass().with(&answers::bulk_brass, bulk);
        const std::vector<std::size_t> rows = p.rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const question& q = questions[rows[i]];
            if (asks_reply(q)) continue;
            const bool next_is_number = i + 1 < rows.size() && !asks_reply(questions[rows[i + 1]]);
            const bool real = std::holds_alternative<double answers::*>(q.field);
            for (const bad& b : bads) {
                if (b.fails_at_next && !next_is_number) continue;
                const run r =
                    converse(p.typed_before(q.field) + (real ? b.real : b.count) + " 1 2\n3\n");
                const std::string expected =
                    p.shown_through(q.field) +
                    (b.fails_at_next ? std::string(questions[rows[i + 1]].prompt) : "") + "\n";
                EXPECT_TEXT(r.out, expected) << b.name << " for " << q.name << " with " << bulk;
                EXPECT_EQ(r.status, 1) << b.name << " for " << q.name;
                ASSERT_GE(r.err.size(), stops.size());
                EXPECT_EQ(r.err.substr(r.err.size() - stops.size()), stops) << r.err;
            }
        }
    }
}

TEST(dialogue, every_message_fits_an_80_column_line) {
    // Slips of 10 characters or fewer at every question, alone on their line, with more
    // answers after them, and on the line of the answer before; then input ends. At a
    // terminal, and from a file whose line numbers have 4 digits, in a first pass and in a
    // second.
    // Columns as a terminal counts them: wide characters and emoji take two, combining marks
    // none, and a joiner is spelled as its bytes.
    const std::vector<std::string> wide = {
        "\u2b50\u2b50\u2b50\u2b50\u2b50", "\u4e00\u4e8c\u4e09\u56db\u4e94",
        "\U0001f680\u2615\u2705\u26a1x", "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
        "\U0001f468\u200d"};
    std::vector<std::string> numbers = {"abcdefghij", "1e99999999", "9999999999", "$1,000,000",
                                        "100.500000", "27..999999", "1/23456789", "\x1b[A",
                                        "\x1b[6~",    "quit",       "-999999999", "000",
                                        "lbs.",       "\u20ac25"};
    std::vector<std::string> replies = {"xabcdefghi", "2000000000", "yesyesyesy", "\x1b[6~",
                                        "quit",       "n,00000000", "y.55555555", "cases"};
    numbers.insert(numbers.end(), wide.begin(), wide.end());
    replies.insert(replies.end(), wide.begin(), wide.end());
    const auto check = [](const std::string& input, const console& where) {
        const run r = converse(input, where);
        std::istringstream lines(r.err);
        bool said_any = false;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(terminal_columns(line), 80u) << line;
            EXPECT_EQ(line.rfind("vantorel: ", 0), 0u) << line;
            said_any = true;
        }
        EXPECT_TRUE(said_any || r.status == 0) << "a failed run says nothing: " << input;
    };
    const std::string first_pass = pass().with(&answers::again, "y").typed(" ") + "\n";
    for (const console where : {unseen_terminal, console{}}) {
        const std::string lines_before = where.input_is_terminal ? "" : std::string(1000, '\n');
        for (const std::string& before : {lines_before, lines_before + first_pass}) {
            for (const char* bulk : {"y", "n"}) {
                const pass p = pass().with(&answers::bulk_brass, bulk);
                for (const std::size_t row : p.rows()) {
                    const question& q = questions[row];
                    const std::string answered = before + p.typed_before(q.field);
                    for (const std::string& slip : asks_reply(q) ? replies : numbers) {
                        check(answered + slip + "\n", where);
                        check(answered + slip + " 1 2\n", where);
                        if (answered.size() > before.size()) {
                            check(answered.substr(0, answered.size() - 1) + " " + slip + "\n",
                                  where);
                        }
                    }
                }
            }
            // Every divisor 0, and entries too large: the estimate's message at its longest.
            const pass zeros = with({{&answers::bullets_per_box, "0"},
                                     {&answers::powder_can_lbs, "0"},
                                     {&answers::primers_per_box, "0"},
                                     {&answers::reloads_per_case, "0"},
                                     {&answers::rounds_per_box, "0"}});
            check(before + zeros.typed(" "), where);
            check(before + zeros.typed(), where);
            check(before + with({{&answers::bullet_box_cost, "1e308"},
                                 {&answers::bullets_per_box, "1"},
                                 {&answers::primer_box_cost, "1e308"},
                                 {&answers::primers_per_box, "1"}})
                               .typed(" "),
                  where);
        }
    }
}

}  // namespace
