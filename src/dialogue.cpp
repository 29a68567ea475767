#include "dialogue.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cost_model.h"
#include "entry_reading.h"
#include "keys.h"
#include "messages.h"

namespace {

constexpr std::string_view banner_rule =
    "================================================================================";
constexpr std::string_view result_rule = "====================================================";

enum class entry_kind { real, count, reply };

// One question of the dialogue: its prompt, its entry as messages name it, and what it reads.
struct question {
    std::string_view prompt;
    std::string_view name;
    entry_kind kind;
};

constexpr question bullet_cost_question{"Enter cost/box of bullets (projectiles): $",
                                        "bullet box cost", entry_kind::real};
constexpr question bullets_question{"Enter number of bullets/box: ", "bullets/box",
                                    entry_kind::count};
constexpr question powder_cost_question{"Enter cost/can of powder: $", "powder can cost",
                                        entry_kind::real};
constexpr question powder_lbs_question{"Enter number of lbs. of powder in can: ", "lbs. of powder",
                                       entry_kind::real};
constexpr question primer_cost_question{"Enter cost/box of primers: $", "primer box cost",
                                        entry_kind::real};
constexpr question primers_question{"Enter number of primers/box: ", "primers/box",
                                    entry_kind::count};
constexpr question grains_question{"Enter grains of powder in the load: ", "grains/load",
                                   entry_kind::real};
constexpr question reloads_question{"Enter average number of reloads you get per casing: ",
                                    "reloads per casing", entry_kind::count};
constexpr question bulk_question{"Will you be buying brass in bulk? (Y/N): ", "bulk brass",
                                 entry_kind::reply};
constexpr question brass_cost_question{"Enter cost of package of brass: $", "brass package cost",
                                       entry_kind::real};
constexpr question casings_question{"Enter number of casings/package: ", "casings/package",
                                    entry_kind::count};
constexpr question factory_cost_question{"Enter cost of box of factory rounds: $",
                                         "factory box cost", entry_kind::real};
constexpr question rounds_question{"Enter number of rounds/box: ", "rounds/box", entry_kind::count};
constexpr question again_question{"Again? (Y/N): ", "again", entry_kind::reply};

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int end_of_input = std::char_traits<char>::eof();

// The whole state of a run: its streams, where reading stands, and what the screen shows.
// Input is read one entry at a time, so that no line, however long, is held whole.
struct session {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    console where;
    // The entry being read, a run of characters up to the next white space; the part from
    // at on is still to be read. Of a longer entry, max_entry_bytes are held.
    std::string entry;
    std::size_t at = 0;
    bool entry_too_long = false;
    bool entry_utf16 = false;
    std::size_t entry_line = 0;
    // The input line the next character belongs to, and whether any of that line was read.
    std::size_t line = 1;
    bool inside_line = false;
    bool read_any = false;
    bool ended = false;
    // How input ended: 0 at its end, the system's reason (-1: unknown) when a read failed.
    int read_error = 0;
    // The screen's cursor is not at the start of a line: a prompt stands there, or input
    // that ended inside a line.
    bool screen_line_open = false;
    // errno of the first failed write to out: -1 before any, 0 when the system gave none.
    int write_error = -1;
};

// Keeps the reason of the first failed write. errno is cleared after each look, so what it
// holds at the next one was set by the writes in between.
void note_write_error(session& s) {
    if (!s.out && s.write_error < 0) s.write_error = errno;
    errno = 0;
}

// Writes a message on a line of its own, after what stands before it on out.
void report(session& s, const std::string& message) {
    s.out.flush();
    note_write_error(s);
    if (s.where.error_is_terminal && s.screen_line_open) s.err << '\n';
    s.err << message << std::endl;
    if (s.where.error_is_terminal) s.screen_line_open = false;
}

void prompt(session& s, const question& q) {
    s.out << q.prompt;
    if (s.where.output_is_terminal) s.screen_line_open = true;
}

// After text on out that ends with a line end.
void line_closed(session& s) {
    if (s.where.output_is_terminal) s.screen_line_open = false;
}

void end_input(session& s) {
    s.ended = true;
    if (s.in.bad()) {
        s.read_error = errno > 0 ? errno : -1;
    } else if (s.where.input_error != nullptr) {
        s.read_error = s.where.input_error();
    }
    // At a terminal, input that ends inside a line leaves the cursor after its echo.
    if (s.where.input_is_terminal && s.inside_line) {
        s.screen_line_open = true;
        if (s.where.error_is_terminal) {
            s.err << std::endl;
            s.screen_line_open = false;
        }
    }
}

int peek_char(session& s) {
    if (s.ended) return end_of_input;
    const int c = s.in.peek();
    if (c == end_of_input) end_input(s);
    return c;
}

// Takes the character that peek_char showed. At a terminal, the first character of a line
// means that the line was typed and ended with Enter, which the terminal echoed.
void take_char(session& s, int c) {
    s.in.get();
    if (s.where.input_is_terminal && !s.inside_line) s.screen_line_open = false;
    s.read_any = true;
    s.inside_line = c != '\n';
    if (c == '\n') ++s.line;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Text saved as UTF-16 has a NUL byte beside each digit.
bool looks_like_utf16(std::string_view entry) {
    for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
        const bool digit_first = entry[i] >= '0' && entry[i] <= '9';
        const bool digit_second = entry[i + 1] >= '0' && entry[i + 1] <= '9';
        if ((digit_first && entry[i + 1] == '\0') || (entry[i] == '\0' && digit_second)) {
            return true;
        }
    }
    return false;
}

// Skips white space to the next entry and holds it; false when input ends first.
bool next_entry(session& s) {
    for (;;) {
        s.entry.clear();
        s.at = 0;
        s.entry_too_long = false;
        int c = peek_char(s);
        for (; c != end_of_input && is_blank(c); c = peek_char(s)) take_char(s, c);
        if (c == end_of_input) return false;
        const bool first_of_input = !s.read_any;
        s.entry_line = s.line;
        for (; c != end_of_input && !is_blank(c); c = peek_char(s)) {
            take_char(s, c);
            if (s.entry.size() < max_entry_bytes) {
                s.entry += static_cast<char>(c);
            } else {
                s.entry_too_long = true;
            }
        }
        // Editors on Windows start a UTF-8 file with a byte order mark.
        if (first_of_input && starts_with(s.entry, "\xef\xbb\xbf")) {
            s.entry.erase(0, 3);
            if (s.entry.empty()) continue;
        }
        s.entry_utf16 = (first_of_input &&
                         (starts_with(s.entry, "\xff\xfe") || starts_with(s.entry, "\xfe\xff"))) ||
                        looks_like_utf16(s.entry);
        return true;
    }
}

// What is still to be read of the current entry, after moving to the next one if none is
// left; false when input has ended.
bool at_next_value(session& s) {
    note_write_error(s);
    s.out.flush();
    note_write_error(s);
    return s.at < s.entry.size() || next_entry(s);
}

std::string_view unread(const session& s) { return std::string_view(s.entry).substr(s.at); }

// Drops the rest of the current entry and of its line; true when the line held more entries.
bool drop_rest_of_line(session& s) {
    s.at = s.entry.size();
    bool more = false;
    int c = 0;
    while (s.inside_line && (c = peek_char(s)) != end_of_input) {
        take_char(s, c);
        if (!is_blank(c)) more = true;
    }
    return more;
}

entry_place place_of(const session& s, const question& q) {
    return {q.name, s.where.input_is_terminal ? 0 : s.entry_line};
}

// Whether the next question takes something from text: any character is a reply.
bool can_read(entry_kind kind, std::string_view text) {
    switch (kind) {
        case entry_kind::real: return take_real(text).result == reading::read;
        case entry_kind::count: return take_count(text).result == reading::read;
        case entry_kind::reply: break;
    }
    return !text.empty();
}

taken_number<double> take(std::string_view text, double) { return take_real(text); }
taken_number<std::int32_t> take(std::string_view text, std::int32_t) { return take_count(text); }
number_kind kind_of(double) { return number_kind::real; }
number_kind kind_of(std::int32_t) { return number_kind::count; }

enum class read_result { value, unreadable, ended };

// Reads a number for question q, whose answer next asks for after it. What is typed in one
// piece with the number and not taken by it is said at once when the next question can read
// it. When it cannot, and that question asks for a number, that question is asked as the
// dialogue defines and cannot read it: at a terminal, q is then asked again.
template <typename Number>
read_result read_entry(session& s, const question& q, Number& value, const question& next) {
    if (!at_next_value(s)) return read_result::ended;
    const entry_place place = place_of(s, q);
    const std::string_view typed = unread(s);
    // At a terminal the line is dropped, and what it held said, before the message is made.
    const auto unreadable = [&](auto message_for) {
        const bool dropped = s.where.input_is_terminal && drop_rest_of_line(s);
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
    const taken_number<Number> taken = take(typed, Number{});
    if (taken.result != reading::read) {
        return unreadable([&](bool dropped) {
            return unreadable_number(place, typed, kind_of(Number{}), taken.result, dropped);
        });
    }
    const std::string_view number = typed.substr(0, taken.length);
    const std::string_view left = typed.substr(taken.length);
    if (!left.empty() && next.kind != entry_kind::reply && !can_read(next.kind, left)) {
        prompt(s, next);
        const key_press key = key_at(left);
        return unreadable([&](bool dropped) {
            return key.length > 0 ? key_at_number(place, key, dropped)
                                  : unreadable_number(place, typed, kind_of(Number{}),
                                                      reading::malformed, dropped);
        });
    }
    value = taken.value;
    s.at += taken.length;
    if (!left.empty()) report(s, left_for_next(place, number, left, next.name));
    if (value < 0) report(s, below_zero(place, number));
    return read_result::value;
}

// A one-character answer: any character is one, and only Y or y is a yes. The question after
// it depends on the answer; none follows a no to the last question. A reply typed with more
// characters answers with its first: the rest is left for the next question when that can
// read it, and skipped otherwise, so that a word such as "yes" shifts no later answer.
read_result read_entry(session& s, const question& q, char& answer, const question* next_if_yes,
                       const question* next_if_no) {
    if (!at_next_value(s)) return read_result::ended;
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
    const question* next = yes ? next_if_yes : next_if_no;
    const std::string_view rest = typed.substr(1);
    const bool plain = yes || answer == 'n' || answer == 'N';
    if (!rest.empty() && next != nullptr) {
        if (!s.entry_too_long && can_read(next->kind, rest)) {
            s.at += 1;
            report(s, reply_left_for_next(place, typed.substr(0, 1), yes, rest, next->name));
        } else {
            s.at = s.entry.size();
            report(s, reply_taken_whole(place, typed, yes, false));
        }
        return read_result::value;
    }
    // Nothing reads what follows a reply that ends the run.
    s.at += 1;
    if (!plain) report(s, reply_taken_whole(place, typed, yes, next == nullptr));
    return read_result::value;
}

enum class asked { answered, input_ended, stopped };

// Writes the prompt and reads one entry. At a terminal an entry that cannot be read is asked
// for again; from a file or pipe nobody would answer, and the run stops.
template <typename Entry, typename... Next>
asked ask(session& s, const question& q, Entry& entry, const Next&... next) {
    for (;;) {
        prompt(s, q);
        switch (read_entry(s, q, entry, next...)) {
            case read_result::value: return asked::answered;
            case read_result::ended: return asked::input_ended;
            case read_result::unreadable: break;
        }
        if (!s.where.input_is_terminal) return asked::stopped;
    }
}

// Asks the next question of a pass while every one before it was answered.
template <typename Entry, typename... Next>
void ask_in_turn(asked& so_far, session& s, const question& q, Entry& entry, const Next&... next) {
    if (so_far == asked::answered) so_far = ask(s, q, entry, next...);
}

// The entries that divide and are 0: each makes the estimate infinite or not a number.
std::vector<std::string_view> zero_divisors(const load_inputs& e) {
    const bool bulk = is_yes(e.bulk_brass);
    const std::pair<bool, std::string_view> divisors[] = {
        {e.bullets_per_box == 0, bullets_question.name},
        {e.powder_can_lbs == 0, powder_lbs_question.name},
        {e.primers_per_box == 0, primers_question.name},
        {(bulk ? e.casings_per_pkg : e.rounds_per_box) == 0,
         bulk ? casings_question.name : rounds_question.name},
        {e.reloads_per_case == 0, reloads_question.name},
    };
    std::vector<std::string_view> zeros;
    for (const auto& [zero, name] : divisors) {
        if (zero) zeros.push_back(name);
    }
    return zeros;
}

void report_not_finite(session& s, const load_inputs& e, double round_cost) {
    std::ostringstream printed;
    printed.imbue(std::locale::classic());
    printed << round_cost;
    report(s, estimate_not_finite(printed.str(), std::isnan(round_cost), zero_divisors(e)));
}

enum class pass_result { estimated, ended_before_entries, ended_inside, stopped };

pass_result run_pass(session& s, load_inputs& e) {
    std::ostream& out = s.out;
    out << std::endl << std::endl << banner_rule << "\t\t\t\tVantorel" << std::endl;
    out << banner_rule << std::endl;
    line_closed(s);

    asked so_far = ask(s, bullet_cost_question, e.bullet_box_cost, bullets_question);
    if (so_far == asked::input_ended) return pass_result::ended_before_entries;
    ask_in_turn(so_far, s, bullets_question, e.bullets_per_box, powder_cost_question);
    ask_in_turn(so_far, s, powder_cost_question, e.powder_can_cost, powder_lbs_question);
    ask_in_turn(so_far, s, powder_lbs_question, e.powder_can_lbs, primer_cost_question);
    ask_in_turn(so_far, s, primer_cost_question, e.primer_box_cost, primers_question);
    ask_in_turn(so_far, s, primers_question, e.primers_per_box, grains_question);
    ask_in_turn(so_far, s, grains_question, e.load_grains, reloads_question);
    ask_in_turn(so_far, s, reloads_question, e.reloads_per_case, bulk_question);
    if (so_far == asked::answered) {
        out << "With reloading you can sometimes reload shot factory brass" << std::endl
            << "or you can usually buy brass in bulk." << std::endl
            << std::endl;
        line_closed(s);
    }
    ask_in_turn(so_far, s, bulk_question, e.bulk_brass, &brass_cost_question,
                &factory_cost_question);
    if (so_far == asked::answered && is_yes(e.bulk_brass)) {
        ask_in_turn(so_far, s, brass_cost_question, e.brass_pkg_cost, casings_question);
        ask_in_turn(so_far, s, casings_question, e.casings_per_pkg, again_question);
    } else {
        ask_in_turn(so_far, s, factory_cost_question, e.factory_box_cost, rounds_question);
        ask_in_turn(so_far, s, rounds_question, e.rounds_per_box, again_question);
    }
    if (so_far != asked::answered) {
        return so_far == asked::input_ended ? pass_result::ended_inside : pass_result::stopped;
    }

    const double round_cost = estimate_round_cost(e);
    if (!std::isfinite(round_cost)) report_not_finite(s, e, round_cost);
    out << std::endl << result_rule << std::endl;
    out << "Estimated cost for this loading is: $" << round_cost << std::endl;
    out << result_rule << std::endl << std::endl;
    line_closed(s);
    return pass_result::estimated;
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, console where) {
    out.imbue(std::locale::classic());
    err.imbue(std::locale::classic());
    session s{in, out, err, where, {}, 0, false, false, 0, 1, false, false, false, 0, false, -1};
    errno = 0;

    load_inputs entries;
    char again = 'y';
    int status = 0;
    for (;;) {
        const pass_result pass = run_pass(s, entries);
        if (pass == pass_result::estimated) {
            const asked at_again = ask(s, again_question, again, &bullet_cost_question,
                                       static_cast<const question*>(nullptr));
            if (at_again == asked::answered && is_yes(again)) continue;
            if (at_again == asked::answered) break;
        }
        // Input has ended, or the run stops; leave the shell's prompt on a fresh line.
        out << std::endl;
        line_closed(s);
        if (s.read_error != 0) {
            report(s, cannot_read_input(s.read_error));
            status = 1;
        } else if (pass == pass_result::ended_inside) {
            report(s, input_ended_inside_estimate());
            status = 1;
        } else if (pass == pass_result::stopped) {
            report(s, run_ends_at_unreadable_entry());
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
