// The driver of the dialogue: it walks the table of questions, writes each prompt, reads the
// answer, decides what the answer is and what to say of it, and chooses the next question.
#include "dialogue/dialogue.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <optional>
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
#include "dialogue/quoting.h"
#include "dialogue/terminal_screen.h"
#include "input.h"
#include "session.h"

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

// At a terminal a message names no line: the screen shows it, and somebody is there to stop.
entry_place place_at(const session& s, std::string_view name, std::size_t line) {
    if (s.typed_input) return {name, 0, s.shown.how_to_stop()};
    return {name, line};
}
entry_place place_of(const session& s, const question& q) {
    return place_at(s, q.name, s.entry_line);
}

void tell(session& s, std::string text) { s.shown.tell({std::move(text)}); }

// What the run remembers of the answers before, for the messages about later ones.
struct answered {
    std::size_t pass = 0;
    // The input line of each question's answer in this pass.
    std::array<std::size_t, questions.size()> line{};
    // The entry before this one, when it was an answer read whole as a number: a word or a
    // group of digits after it on its line was perhaps meant with it.
    std::size_t number_row = past_the_last;
    std::size_t number_line = 0;
    // What was typed for it, as much as a message quotes (and one byte more, which tells a
    // quote that there was more): kept without a string's costs, as it is kept for every
    // number.
    std::array<char, quote_limit + 1> number_bytes{};
    std::size_t number_length = 0;
    bool number_was_group = false;

    std::string_view number_typed() const { return {number_bytes.data(), number_length}; }
    void keep_number(std::string_view typed) {
        number_length = std::min(typed.size(), number_bytes.size());
        std::copy_n(typed.begin(), number_length, number_bytes.begin());
    }
};

// The answer before the entry now read, when it was a number read whole on the entry's line:
// what follows it there was perhaps meant with it. Past the last when there is none; the
// entry now read is no such number for the one after it until it is decided.
std::size_t number_before(const session& s, answered& before) {
    const std::size_t previous = before.number_row;
    before.number_row = past_the_last;
    const bool on_its_line = s.unread_from == 0 && before.number_line == s.entry_line;
    return on_its_line ? previous : past_the_last;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word such as a unit is written: letters, perhaps ended by a point ("lb", "lbs.").
bool is_unit_word(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), is_letter);
}

// Text that a yes/no question takes as a reply typed for it.
bool starts_reply(std::string_view text) {
    return !text.empty() && std::strchr("YyNn", text.front()) != nullptr;
}

bool is_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three digits that start with 0 can only be a group of thousands typed apart ("1 000").
bool is_digit_group(std::string_view text) {
    return text.size() == 3 && text.front() == '0' && is_digits(text);
}

// The number before such a group, when it could be the thousands: one to three digits.
std::string_view thousands_of(const answered& before) {
    const std::string_view number = before.number_typed();
    return number.size() <= 3 && is_digits(number) ? number : std::string_view();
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

// An entry that cannot be read as the answer to its question, and what its message needs.
struct unreadable_entry {
    enum class cause { utf16, too_long, key, unit, number, not_a_reply };
    cause why = cause::number;
    entry_place place;
    std::string_view typed;
    key_press key;
    number_kind kind = number_kind::real;
    reading result = reading::malformed;
    // The question whose answer a unit seems to follow, and that answer.
    std::string_view unit_of;
    std::string_view unit_number;
};

// rest_dropped: at a terminal, the answers typed after it on its line were dropped with it.
std::string message_for(const unreadable_entry& u, bool rest_dropped) {
    using cause = unreadable_entry::cause;
    switch (u.why) {
        case cause::utf16: return input_is_utf16(u.place.line);
        case cause::too_long: return entry_too_long(u.place, rest_dropped);
        case cause::key: return key_at_number(u.place, u.key, rest_dropped);
        case cause::unit:
            return unit_after_number(u.place, u.typed, u.unit_of, u.unit_number, rest_dropped);
        case cause::not_a_reply: return not_a_reply(u.place, u.typed, rest_dropped);
        case cause::number: break;
    }
    return unreadable_number(u.place, u.typed, u.kind, u.result, rest_dropped);
}

// How a read went.
enum class read_result { value, unreadable, ended };

// What the driver makes of one read, before anything is written or stored: the answer with
// how much of the entry it takes and the notes to say of it, or an entry that cannot be read.
template <typename Value>
struct decision {
    read_result result = read_result::value;
    Value value{};
    std::size_t length = 0;
    std::vector<std::string> notes;
    std::optional<unreadable_entry> unreadable;
    // The next question's prompt is written before the message: a number's leftover that it
    // cannot read makes the whole entry unreadable, as the dialogue is defined to ask it.
    bool next_prompt_first = false;
};

// A number: what is typed in one piece with it and not taken by it is said at once when the
// question after it can read it; when that question asks for a number and cannot, the whole
// entry cannot be read. At a terminal a yes/no question takes only a reply typed for it: what
// is glued to a number before one, and does not start as a reply, makes the whole entry
// unreadable too, so that it is asked again before anything later is written.
template <typename Number>
decision<Number> decide_number(session& s, std::size_t row, answered& before) {
    decision<Number> d;
    if (!at_next_value(s)) {
        d.result = read_result::ended;
        return d;
    }
    const question& q = questions[row];
    const std::string_view typed = unread(s);
    const bool whole_entry = s.unread_from == 0;
    const std::size_t previous = number_before(s, before);
    const bool after_number = previous != past_the_last;
    using cause = unreadable_entry::cause;
    const auto cannot_read = [&](cause why) -> unreadable_entry& {
        d.result = read_result::unreadable;
        d.unreadable.emplace();
        d.unreadable->why = why;
        d.unreadable->place = place_of(s, q);
        d.unreadable->typed = typed;
        d.unreadable->kind = kind_of<Number>;
        return *d.unreadable;
    };
    if (s.entry_utf16) {
        cannot_read(cause::utf16);
        return d;
    }
    if (s.entry_too_long) {
        cannot_read(cause::too_long);
        return d;
    }
    if (const key_press key = key_at(typed); key.length > 0) {
        cannot_read(cause::key).key = key;
        return d;
    }
    const taken_number<Number> taken = take<Number>(typed);
    if (taken.result != reading::read) {
        const bool unit = after_number && is_unit_word(typed) && !looks_like_leaving(typed);
        unreadable_entry& u = cannot_read(unit ? cause::unit : cause::number);
        u.result = taken.result;
        if (unit) {
            u.unit_of = questions[previous].name;
            u.unit_number = before.number_typed();
        }
        return d;
    }
    const question& next = questions[row_after(row, true)];
    const std::string_view number = typed.substr(0, taken.length);
    const std::string_view left = typed.substr(taken.length);
    const bool glued_to_reply = asks_reply(next) && s.typed_input && !starts_reply(left);
    if (!left.empty() && (asks_reply(next) ? glued_to_reply : !can_read(next, left))) {
        // The dialogue asks the next number question before its read fails.
        d.next_prompt_first = !asks_reply(next);
        const key_press key = key_at(left);
        cannot_read(key.length > 0 ? cause::key : cause::number).key = key;
        return d;
    }
    d.value = taken.value;
    d.length = taken.length;
    if (!left.empty()) d.notes.push_back(left_for_next(place_of(s, q), number, left, next.name));
    if (d.value < 0) d.notes.push_back(below_zero(place_of(s, q), number));
    if (left.empty() && whole_entry) {
        const bool group = after_number && is_digit_group(typed);
        if (group && !before.number_was_group) {
            if (const std::string_view thousands = thousands_of(before); !thousands.empty()) {
                d.notes.push_back(two_answers(place_of(s, questions[previous]), thousands, typed));
            }
        }
        before.number_row = row;
        before.number_line = s.entry_line;
        before.keep_number(typed);
        before.number_was_group = group;
    }
    return d;
}

// A one-character answer: any character is one, and only Y or y is a yes. A reply typed with
// more characters answers with its first: the rest is left for the next question when that
// can read it, and skipped otherwise, so that a word such as "yes" shifts no later answer.
// An entry typed after a number on its line that does not start as a reply was perhaps meant
// with the number: at a terminal it is not taken for a question whose no goes on, which is
// asked again; elsewhere it is the reply, and what it looks like is said.
decision<char> decide_reply(session& s, std::size_t row, answered& before) {
    decision<char> d;
    if (!at_next_value(s)) {
        d.result = read_result::ended;
        return d;
    }
    const std::size_t previous = number_before(s, before);
    const question& q = questions[row];
    const entry_place place = place_of(s, q);
    const std::string_view typed = unread(s);
    d.value = typed.front();
    d.length = typed.size();
    if (const key_press key = key_at(typed); key.length > 0) {
        // Its escape is the answer, a no; the rest of the key's bytes are the key too.
        d.notes.push_back(key_as_reply(place, key));
        return d;
    }
    const bool meant_with_number =
        previous != past_the_last && !starts_reply(typed) && !looks_like_leaving(typed);
    const bool unit = meant_with_number && is_unit_word(typed);
    const std::string_view number_name = meant_with_number ? questions[previous].name : "";
    if (meant_with_number && s.typed_input && row_after(row, false) != past_the_last) {
        d.result = read_result::unreadable;
        d.unreadable.emplace();
        d.unreadable->why =
            unit ? unreadable_entry::cause::unit : unreadable_entry::cause::not_a_reply;
        d.unreadable->place = place;
        d.unreadable->typed = typed;
        d.unreadable->unit_of = number_name;
        d.unreadable->unit_number = before.number_typed();
        return d;
    }
    if (meant_with_number && is_digit_group(typed)) {
        if (const std::string_view thousands = thousands_of(before); !thousands.empty()) {
            d.notes.push_back(
                two_answers(place_at(s, number_name, before.number_line), thousands, typed));
        }
    }
    const bool yes = is_yes(d.value);
    const std::size_t next = row_after(row, yes);
    const std::string_view rest = typed.substr(1);
    const bool plain = starts_reply(typed) && rest.empty();
    const auto taken_whole = [&](bool ends_run) {
        return unit ? unit_taken_as_reply(place, typed, number_name, before.number_typed())
                    : reply_taken_whole(place, typed, yes, ends_run);
    };
    if (!rest.empty() && next != past_the_last) {
        if (!s.entry_too_long && can_read(questions[next], rest)) {
            d.length = 1;
            d.notes.push_back(
                reply_left_for_next(place, typed.substr(0, 1), yes, rest, questions[next].name));
        } else {
            d.notes.push_back(taken_whole(false));
        }
        return d;
    }
    // Nothing reads what follows a reply that ends the run; a word is said as it was taken.
    d.length = 1;
    if (!plain) d.notes.push_back(taken_whole(next == past_the_last));
    return d;
}

// At a terminal, a number read whole before a yes/no question, with a group of three digits
// after it on its line: one number typed with a space, which the group would not answer.
bool group_after_number_before_reply(session& s, std::size_t row, const answered& before) {
    // Only an entry that starts as a group is read on into: any other is left unread for
    // the question it answers, as a front such as the page counts where each answer starts.
    return s.typed_input && asks_reply(questions[row_after(row, true)]) &&
           before.number_row == row && !thousands_of(before).empty() && next_on_line(s) == '0' &&
           at_next_value_on_line(s) && s.unread_from == 0 && is_digit_group(unread(s));
}

template <typename Value>
decision<Value> decide(session& s, std::size_t row, answered& before) {
    if constexpr (std::is_same_v<Value, char>) {
        return decide_reply(s, row, before);
    } else {
        return decide_number<Value>(s, row, before);
    }
}

// The entries that divide by 0 in the estimate, by their short names, and the input lines
// they were read from.
std::vector<entry_place> places_of(const session& s, const std::vector<entry_field>& entries,
                                   const answered& before) {
    std::vector<entry_place> places;
    for (const entry_field& entry : entries) {
        for (std::size_t row = 0; row < questions.size(); ++row) {
            const question& q = questions[row];
            const bool same = std::visit(
                [&](auto field) {
                    using value =
                        std::remove_reference_t<decltype(std::declval<load_inputs&>().*field)>;
                    using member = value answers::*;
                    return std::holds_alternative<member>(q.field) &&
                           std::get<member>(q.field) == static_cast<member>(field);
                },
                entry);
            if (same) places.push_back(place_at(s, q.name, before.line[row]));
        }
    }
    return places;
}

// The estimate printed as an ostream prints a double in the classic locale, through one
// stream for the whole run, and its result block: making a stream and giving it its locale
// costs more than all the rest of a pass's output. The stream is made at the first estimate,
// so that start-up does not pay for it; the block keeps its memory from one to the next.
class estimate_printer {
public:
    std::string_view printed(double round_cost) {
        if (!number) {
            number.emplace();
            number->imbue(std::locale::classic());
        }
        number->str(std::string());
        *number << round_cost;
        digits = number->str();
        return digits;
    }
    std::string_view block() {
        text.assign("\n").append(result_rule).append("\nEstimated cost for this loading is: $");
        return text.append(digits).append("\n").append(result_rule).append("\n\n");
    }

private:
    std::optional<std::ostringstream> number;
    std::string digits;
    std::string text;
};

void print_estimate(session& s, const load_inputs& e, const answered& before,
                    estimate_printer& printer) {
    const double round_cost = estimate_round_cost(e);
    const std::string_view printed = printer.printed(round_cost);
    if (!std::isfinite(round_cost)) {
        tell(s, estimate_not_finite(printed, std::isnan(round_cost),
                                    places_of(s, zero_divisors(e), before), s.typed_input));
    }
    s.shown.write(printer.block());
    s.shown.estimated(round_cost, printed);
}

void write_lead_in(session& s, lead_in what, const answers& a, answered& before,
                   estimate_printer& printer) {
    switch (what) {
        case lead_in::banner:
            ++before.pass;
            s.shown.write(banner);
            break;
        case lead_in::advice: s.shown.write(advice); break;
        case lead_in::estimate: print_estimate(s, a, before, printer); break;
        case lead_in::nothing: break;
    }
}

// How the run ends when input ends at the question of row: normally between estimates, and
// otherwise inside a pass, which is said. The line end that leaves the shell's prompt on a
// fresh line comes first.
run_outcome input_ends(session& s, std::size_t row, const answered& before) {
    const question& q = questions[row];
    s.shown.write("\n");
    run_outcome outcome;
    if (s.read_failure.failed) {
        outcome.how = run_outcome::end::input_failed;
        outcome.read = s.read_failure;
        tell(s, cannot_read_input(s.read_failure));
    } else if (q.before == lead_in::banner || q.before == lead_in::estimate) {
        outcome.how = run_outcome::end::input_ended;
    } else {
        outcome.how = run_outcome::end::input_ended_in_pass;
        tell(s, input_ended_inside_estimate(place_at(s, q.name, last_input_line(s)), before.pass));
    }
    return outcome;
}

// Asks the question of row: writes its prompt, reads and decides, then writes, drops and
// stores as decided. At a terminal an entry that cannot be read is asked for again; from a
// file or pipe nobody would answer, and the run ends there. The outcome when the run ends.
template <typename Value>
std::optional<run_outcome> ask(session& s, std::size_t row, Value& value, answered& before) {
    const question& q = questions[row];
    for (;;) {
        s.shown.prompt(q.prompt);
        s.shown.asking(row);
        const decision<Value> d = decide<Value>(s, row, before);
        if (d.result == read_result::ended) return input_ends(s, row, before);
        if (d.result == read_result::unreadable) {
            if (d.next_prompt_first) s.shown.prompt(questions[row_after(row, true)].prompt);
            // At a terminal the line is dropped, and what it held said. From a file the run
            // ends: the line end that ends its output comes first, and the messages follow on
            // lines of their own.
            bool dropped = false;
            if (s.typed_input) {
                s.shown.reading_on();
                dropped = drop_rest_of_line(s);
            } else {
                s.shown.write("\n");
            }
            tell(s, message_for(*d.unreadable, dropped));
            if (s.typed_input) continue;
            run_outcome outcome;
            if (s.read_failure.failed) {
                outcome.how = run_outcome::end::input_failed;
                outcome.read = s.read_failure;
                tell(s, cannot_read_input(s.read_failure));
            } else {
                outcome.how = run_outcome::end::unreadable_entry;
                tell(s, run_ends_at_unreadable_entry(before.pass));
            }
            return outcome;
        }
        value = d.value;
        take_unread(s, d.length);
        before.line[row] = s.entry_line;
        for (const std::string& note : d.notes) tell(s, note);
        if constexpr (!std::is_same_v<Value, char>) {
            if (group_after_number_before_reply(s, row, before)) {
                const std::string group(unread(s));
                s.shown.reading_on();
                const bool dropped = drop_rest_of_line(s);
                tell(s,
                     one_number_with_a_space(place_of(s, q), thousands_of(before), group, dropped));
                before.number_row = past_the_last;
                continue;
            }
        }
        if constexpr (std::is_same_v<Value, char>) {
            if (row_after(row, is_yes(value)) == past_the_last) {
                return run_outcome{};
            }
        }
        return std::nullopt;
    }
}

}  // namespace

run_outcome run_dialogue(const dialogue_input& input, screen& shown) {
    session s(input.in, input.typed, input.failure, shown);
    shown.follow(s.typed);
    errno = 0;

    answers a;
    answered before;
    estimate_printer printer;
    std::optional<run_outcome> outcome;
    for (std::size_t row = 0; !outcome;) {
        const question& q = questions[row];
        write_lead_in(s, q.before, a, before, printer);
        std::visit(
            [&](auto field) {
                outcome = ask(s, row, a.*field, before);
                bool yes = true;
                if constexpr (std::is_same_v<decltype(field), char answers::*>) {
                    yes = is_yes(a.*field);
                }
                row = row_after(row, yes);
            },
            q.field);
    }
    outcome->write = shown.write_failure();
    if (outcome->write.failed) tell(s, cannot_write_output(outcome->write));
    shown.ended(*outcome);
    return *outcome;
}

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, const console& where) {
    terminal_screen shown(out, err, where);
    return run_dialogue({in, where.input_is_terminal, where.input_failure}, shown).status();
}
