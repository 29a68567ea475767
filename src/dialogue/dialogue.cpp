#include "dialogue/dialogue.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cost_model/cost_model.h"
#include "dialogue/entry_reading.h"
#include "dialogue/keys.h"
#include "dialogue/messages.h"
#include "dialogue/questions.h"
#include "dialogue/session.h"

namespace {

constexpr std::string_view banner =
    "\n\n================================================================================"
    "\t\t\t\tVantorel\n"
    "================================================================================\n";
constexpr std::string_view advice =
    "With reloading you can sometimes reload shot factory brass\n"
    "or you can usually buy brass in bulk.\n"
    "\n";
constexpr std::string_view result_rule = "====================================================";

entry_place place_of(const session& s, const question& q) {
    return {q.name, s.where.input_is_terminal ? 0 : s.entry_line};
}

// What the messages of a pass need to know of the answers before them.
struct answered {
    std::size_t pass = 0;
    // The input line of each question's answer in this pass, for the messages about them.
    std::array<std::size_t, questions.size()> line{};
    // The entry before this one, when it was an answer read whole as a number: a word or a
    // group of digits after it on its line was perhaps meant with it.
    question_id number = question_id::none;
    std::size_t number_line = 0;
    std::string number_text;
    bool number_was_group = false;
};

bool is_letters(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool is_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three digits that start with 0 can only be a group of thousands typed apart ("1 000").
bool is_digit_group(std::string_view text) {
    return text.size() == 3 && text.front() == '0' && is_digits(text);
}

// Whether question q takes something from text: any character is a reply.
bool can_read(const question& q, std::string_view text) {
    return std::visit(
        [&](auto field) {
            using entry = std::remove_reference_t<decltype(std::declval<answers&>().*field)>;
            if constexpr (std::is_same_v<entry, char>) {
                return !text.empty();
            } else {
                return take<entry>(text).result == reading::read;
            }
        },
        q.field);
}

bool is_reply(const question& q) { return std::holds_alternative<char answers::*>(q.field); }

// What a read gave: a value, an entry that cannot be read, or the end of input.
enum class read_result { value, unreadable, ended };

// Reads a number for question q. What is typed in one piece with the number and not taken by
// it is said at once when the question after it can read it. When it cannot, and that
// question asks for a number, that question is asked as the dialogue defines and cannot read
// it: at a terminal, q is then asked again.
template <typename Number>
read_result read_entry(session& s, const question& q, Number& value, answered& before) {
    if (!at_next_value(s)) return read_result::ended;
    const entry_place place = place_of(s, q);
    const std::string_view typed = unread(s);
    const bool whole_entry = s.at == 0;
    // The answer before it, when it was a number read whole on the same line.
    const question_id previous = before.number;
    const bool after_number =
        whole_entry && previous != question_id::none && before.number_line == s.entry_line;
    before.number = question_id::none;
    // At a terminal the line is dropped, and what it held said, before the message is made.
    // From a file the run ends: the line end that ends its output comes first, and the
    // messages follow on lines of their own.
    const auto unreadable = [&](auto message_for) {
        const bool dropped = s.where.input_is_terminal && drop_rest_of_line(s);
        if (!s.where.input_is_terminal) print_lines(s, "\n");
        report(s, message_for(dropped));
        return read_result::unreadable;
    };
    if (s.entry_utf16) {
        return unreadable([&](bool) { return input_is_utf16(place.line); });
    }
    if (s.entry_too_long) {
        return unreadable([&](bool dropped) { return entry_too_long(place, dropped); });
    }
    if (const key_press key = key_at(typed); key.length > 0) {
        return unreadable([&](bool dropped) { return key_at_number(place, key, dropped); });
    }
    const taken_number<Number> taken = take<Number>(typed);
    if (taken.result != reading::read) {
        if (after_number && is_letters(typed) && !looks_like_leaving(typed)) {
            const std::string_view unit_of = question_for(previous).name;
            return unreadable(
                [&](bool dropped) { return unit_after_number(place, typed, unit_of, dropped); });
        }
        return unreadable([&](bool dropped) {
            return unreadable_number(place, typed, kind_of<Number>, taken.result, dropped);
        });
    }
    const question& next = question_for(q.next);
    const std::string_view number = typed.substr(0, taken.length);
    const std::string_view left = typed.substr(taken.length);
    if (!left.empty() && !is_reply(next) && !can_read(next, left)) {
        prompt(s, next.prompt);
        const key_press key = key_at(left);
        return unreadable([&](bool dropped) {
            return key.length > 0 ? key_at_number(place, key, dropped)
                                  : unreadable_number(place, typed, kind_of<Number>,
                                                      reading::malformed, dropped);
        });
    }
    value = taken.value;
    s.at += taken.length;
    if (!left.empty()) report(s, left_for_next(place, number, left, next.name));
    if (value < 0) report(s, below_zero(place, number));
    if (left.empty() && whole_entry) {
        const bool group = is_digit_group(typed);
        if (group && after_number && !before.number_was_group && before.number_text.size() <= 3 &&
            is_digits(before.number_text)) {
            report(s, two_answers(place_of(s, question_for(previous)), before.number_text, typed));
        }
        before.number = q.id;
        before.number_line = s.entry_line;
        before.number_text.assign(typed);
        before.number_was_group = group && after_number;
    }
    return read_result::value;
}

// A one-character answer: any character is one, and only Y or y is a yes. The question after
// it depends on the answer; none follows a no to the last question. A reply typed with more
// characters answers with its first: the rest is left for the next question when that can
// read it, and skipped otherwise, so that a word such as "yes" shifts no later answer.
read_result read_entry(session& s, const question& q, char& answer, answered& before) {
    if (!at_next_value(s)) return read_result::ended;
    before.number = question_id::none;
    const entry_place place = place_of(s, q);
    const std::string_view typed = unread(s);
    answer = typed.front();
    if (const key_press key = key_at(typed); key.length > 0) {
        // Its escape is the answer, a no; the rest of the key's bytes are the key too.
        s.at = s.entry.size();
        report(s, key_as_reply(place, key));
        return read_result::value;
    }
    const bool yes = is_yes(answer);
    const question_id next = yes ? q.next : q.next_if_no;
    const std::string_view rest = typed.substr(1);
    const bool plain = yes || answer == 'n' || answer == 'N';
    if (!rest.empty() && next != question_id::none) {
        if (!s.entry_too_long && can_read(question_for(next), rest)) {
            s.at += 1;
            report(s, reply_left_for_next(place, typed.substr(0, 1), yes, rest,
                                          question_for(next).name));
        } else {
            s.at = s.entry.size();
            report(s, reply_taken_whole(place, typed, yes, false));
        }
        return read_result::value;
    }
    // Nothing reads what follows a reply that ends the run; a word is said as it was taken.
    s.at += 1;
    if (!plain || !rest.empty()) {
        report(s, reply_taken_whole(place, typed, yes, next == question_id::none));
    }
    return read_result::value;
}

// Writes the prompt and reads the answer into its field. At a terminal an entry that cannot
// be read is asked for again; from a file or pipe nobody would answer, and the run stops
// there: unreadable is then its outcome.
read_result ask(session& s, const question& q, answers& a, answered& before) {
    for (;;) {
        prompt(s, q.prompt);
        const read_result read =
            std::visit([&](auto field) { return read_entry(s, q, a.*field, before); }, q.field);
        if (read == read_result::value) before.line[static_cast<std::size_t>(q.id)] = s.entry_line;
        if (read != read_result::unreadable || !s.where.input_is_terminal) return read;
    }
}

// The entries that divide by 0 in the estimate, by their short names, and the input lines
// they were read from.
std::vector<entry_place> places_of(const session& s, const std::vector<entry_field>& entries,
                                   const answered& before) {
    std::vector<entry_place> places;
    for (const entry_field& entry : entries) {
        for (const question& q : questions) {
            const bool same = std::visit(
                [&](auto field) {
                    using value =
                        std::remove_reference_t<decltype(std::declval<load_inputs&>().*field)>;
                    using member = value answers::*;
                    return std::holds_alternative<member>(q.field) &&
                           std::get<member>(q.field) == static_cast<member>(field);
                },
                entry);
            if (same) {
                const std::size_t line = before.line[static_cast<std::size_t>(q.id)];
                places.push_back({q.name, s.where.input_is_terminal ? 0 : line});
            }
        }
    }
    return places;
}

void print_estimate(session& s, const load_inputs& e, const answered& before) {
    const double round_cost = estimate_round_cost(e);
    std::ostringstream printed;
    printed.imbue(std::locale::classic());
    printed << round_cost;
    if (!std::isfinite(round_cost)) {
        report(s, estimate_not_finite(printed.str(), std::isnan(round_cost),
                                      places_of(s, zero_divisors(e), before),
                                      s.where.input_is_terminal));
    }
    print_lines(s, "\n" + std::string(result_rule) + "\nEstimated cost for this loading is: $" +
                       printed.str() + "\n" + std::string(result_rule) + "\n\n");
}

// What stands before a question when a pass reaches it: the banner before the first, the
// advice before the bulk-brass question, the estimate before Again?.
void lead_in(session& s, question_id id, const answers& a, answered& before) {
    switch (id) {
        case question_id::bullet_cost:
            ++before.pass;
            print_lines(s, banner);
            break;
        case question_id::bulk_brass: print_lines(s, advice); break;
        case question_id::again: print_estimate(s, a, before); break;
        default: break;
    }
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, console where) {
    out.imbue(std::locale::classic());
    err.imbue(std::locale::classic());
    session s(in, out, err, where);
    errno = 0;

    answers a;
    answered before;
    int status = 0;
    for (question_id id = question_id::bullet_cost; id != question_id::none;) {
        lead_in(s, id, a, before);
        const question& q = question_for(id);
        const read_result outcome = ask(s, q, a, before);
        if (outcome == read_result::value) {
            id = is_reply(q) && !is_yes(a.*std::get<char answers::*>(q.field)) ? q.next_if_no
                                                                               : q.next;
            continue;
        }
        // Input has ended, or the run stops; leave the shell's prompt on a fresh line. An
        // unreadable entry has ended the line already, before its message.
        if (outcome == read_result::ended) print_lines(s, "\n");
        const bool between_estimates = id == question_id::bullet_cost || id == question_id::again;
        if (s.read_error != 0) {
            report(s, cannot_read_input(s.read_error));
            status = 1;
        } else if (outcome == read_result::unreadable) {
            report(s, run_ends_at_unreadable_entry(before.pass));
            status = 1;
        } else if (!between_estimates) {
            const std::size_t line = s.where.input_is_terminal ? 0 : last_input_line(s);
            report(s, input_ended_inside_estimate({q.name, line}, before.pass));
            status = 1;
        }
        break;
    }
    note_write_error(s);
    if (!out) {
        report(s, cannot_write_output(s.write_error));
        status = 1;
    }
    return status;
}
