#include "dialogue.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cost_model.h"
#include "entry_reading.h"
#include "quoting.h"

namespace {

constexpr std::string_view banner_rule =
    "================================================================================";
constexpr std::string_view result_rule = "====================================================";
constexpr std::string_view white_space = " \t\n\v\f\r";

enum class entry_kind { real, count, reply };

// One question of the dialogue: its prompt, its entry as messages name it, and what it reads.
struct question {
    std::string_view prompt;
    std::string_view name;
    entry_kind kind;
};

constexpr question bullet_cost_question{"Enter cost/box of bullets (projectiles): $",
                                        "cost/box of bullets", entry_kind::real};
constexpr question bullets_question{"Enter number of bullets/box: ", "number of bullets/box",
                                    entry_kind::count};
constexpr question powder_cost_question{"Enter cost/can of powder: $", "cost/can of powder",
                                        entry_kind::real};
constexpr question powder_lbs_question{
    "Enter number of lbs. of powder in can: ", "number of lbs. of powder in can", entry_kind::real};
constexpr question primer_cost_question{"Enter cost/box of primers: $", "cost/box of primers",
                                        entry_kind::real};
constexpr question primers_question{"Enter number of primers/box: ", "number of primers/box",
                                    entry_kind::count};
constexpr question grains_question{
    "Enter grains of powder in the load: ", "grains of powder in the load", entry_kind::real};
constexpr question reloads_question{"Enter average number of reloads you get per casing: ",
                                    "average number of reloads you get per casing",
                                    entry_kind::count};
constexpr question bulk_question{
    "Will you be buying brass in bulk? (Y/N): ", "buying brass in bulk (Y/N)", entry_kind::reply};
constexpr question brass_cost_question{"Enter cost of package of brass: $",
                                       "cost of package of brass", entry_kind::real};
constexpr question casings_question{
    "Enter number of casings/package: ", "number of casings/package", entry_kind::count};
constexpr question factory_cost_question{"Enter cost of box of factory rounds: $",
                                         "cost of box of factory rounds", entry_kind::real};
constexpr question rounds_question{"Enter number of rounds/box: ", "number of rounds/box",
                                   entry_kind::count};
constexpr question again_question{"Again? (Y/N): ", "again (Y/N)", entry_kind::reply};

// Entries are read from one input line at a time so that an unreadable entry can be quoted
// back and the rest of its line dropped. No number spans a line end, so the values read are
// the ones that reading the whole input as one text would give.
struct line_reader {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    console where;
    std::string text;
    // Where the next read starts in text.
    std::size_t at = 0;
    // A prompt is on screen with no line end after it: its answer came from text typed
    // earlier, so the terminal echoed no line end either.
    bool prompt_line_open = false;
    // errno of the first failed write to out: -1 before any, 0 when the system gave none.
    int write_error = -1;
};

// Starts a message on err, on a line of its own.
std::ostream& report(line_reader& r) {
    if (r.where.err_on_screen && r.prompt_line_open) r.err << '\n';
    r.prompt_line_open = false;
    return r.err << "vantorel: ";
}

// Starts a message about the entry of question q.
std::ostream& report(line_reader& r, const question& q) { return report(r) << q.name << ": "; }

// Keeps the reason of the first failed write. errno is cleared after each look, so what it
// holds at the next one was set by the writes in between.
void note_write_error(line_reader& r) {
    if (!r.out && r.write_error < 0) r.write_error = errno;
    errno = 0;
}

enum class read_result { value, unreadable, ended };

// Reads the next line into r.text, a piece at a time. A line too long to hold is reported
// and skipped, so that no input, however long its lines, can make memory grow without bound.
read_result next_line(line_reader& r, const question& q) {
    std::array<char, 4096> piece;
    r.text.clear();
    for (;;) {
        r.in.getline(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto extracted = static_cast<std::size_t>(r.in.gcount());
        if (r.in.bad() || (r.in.eof() && extracted == 0 && r.text.empty())) {
            return read_result::ended;
        }
        // A full piece sets failbit while the line goes on; a line end is extracted but
        // not stored.
        const bool goes_on = r.in.fail() && !r.in.eof();
        if (goes_on) r.in.clear();
        r.text.append(piece.data(), goes_on || r.in.eof() ? extracted : extracted - 1);
        if (r.text.size() > max_line_bytes) {
            if (goes_on) r.in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            r.text.clear();
            r.at = 0;
            r.prompt_line_open = false;
            if (r.where.input_is_terminal) {
                report(r, q) << "skipped an input line longer than " << max_line_bytes
                             << " bytes; type its answers again" << std::endl;
            } else {
                report(r, q) << "cannot read an input line longer than " << max_line_bytes
                             << " bytes" << std::endl;
            }
            return read_result::unreadable;
        }
        if (!goes_on) break;
    }
    // The user's line end is echoed: the prompt's line is closed.
    r.prompt_line_open = false;
    r.at = 0;
    return read_result::value;
}

// Moves to the next character that is not white space, reading lines as needed.
read_result at_next_value(line_reader& r, const question& q) {
    note_write_error(r);
    r.out.flush();
    note_write_error(r);
    for (;;) {
        r.at = r.text.find_first_not_of(white_space, r.at);
        if (r.at != std::string::npos) return read_result::value;
        const read_result line = next_line(r, q);
        if (line != read_result::value) return line;
    }
}

// The token of the current line that starts at from, up to the next white space.
std::string_view token_at(const line_reader& r, std::size_t from) {
    const std::string_view rest = std::string_view(r.text).substr(from);
    return rest.substr(0, rest.find_first_of(white_space));
}

// The rest of the current line from from on, without the white space around it.
std::string_view rest_of_line(const line_reader& r, std::size_t from) {
    std::string_view rest = std::string_view(r.text).substr(from);
    const std::size_t first = rest.find_first_not_of(white_space);
    if (first == std::string_view::npos) return {};
    rest = rest.substr(first);
    return rest.substr(0, rest.find_last_not_of(white_space) + 1);
}

// Drops what is left of the current line; at a terminal the message says what it held.
void drop_line(line_reader& r, std::ostream& message, std::size_t from) {
    const std::string_view rest = rest_of_line(r, from);
    if (r.where.input_is_terminal && !rest.empty()) {
        message << "; the rest of its line, " << quote(rest)
                << ", is dropped and must be typed again";
    }
    r.text.clear();
    r.at = 0;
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

// An entry that says what somebody who wants to stop would type.
bool looks_like_leaving(std::string_view typed) {
    std::string word(typed);
    for (char& c : word) c = std::tolower(c, std::locale::classic());
    return word == "q" || word == "quit" || word == "exit";
}
constexpr std::string_view how_to_stop =
    "; to stop, type Ctrl-D at the start of a line (Ctrl-Z then Enter on Windows)";

taken_number<double> take(std::string_view text, double) { return take_real(text); }
taken_number<std::int32_t> take(std::string_view text, std::int32_t) { return take_count(text); }

const char* as_kind(double) { return "as a number"; }
const char* as_kind(std::int32_t) { return "as a whole number"; }
const char* advice(double, reading result) {
    return result == reading::out_of_range
               ? "it is too large (the limit is about 1.8e308, either sign)"
               : "type digits only, such as 24.99";
}
const char* advice(std::int32_t, reading result) {
    return result == reading::out_of_range
               ? "it is out of range: counts go from -2147483648 to 2147483647"
               : "type digits only, up to 2147483647";
}

// Why taking stopped at the character next, where a reason can be told.
const char* why_stopped(entry_kind kind, char next) {
    if (next == ',') return ", as a \",\" ends a number (type no thousands separators)";
    if (next != '.') return "";
    return kind == entry_kind::count ? ", as counts are whole numbers"
                                     : ", as a number has one decimal point, before any exponent";
}

// Reads a number for question q, whose answer next asks for after it. What is typed in one
// piece with the number and not taken by it is said at once: what is left for the next
// question, or that it cannot answer it.
template <typename Number>
read_result read_entry(line_reader& r, const question& q, Number& value, const question& next) {
    if (const read_result ahead = at_next_value(r, q); ahead != read_result::value) return ahead;
    const std::size_t start = r.at;
    const std::string_view typed = token_at(r, start);
    const taken_number<Number> taken = take(std::string_view(r.text).substr(start), Number{});
    if (taken.result != reading::read) {
        std::ostream& message = report(r, q)
                                << "cannot read " << quote(typed) << ' ' << as_kind(Number{})
                                << "; " << advice(Number{}, taken.result);
        if (looks_like_leaving(typed)) message << how_to_stop;
        drop_line(r, message, start + typed.size());
        message << std::endl;
        return read_result::unreadable;
    }
    value = taken.value;
    r.at = start + taken.length;
    if (taken.length == typed.size()) return read_result::value;

    const std::string_view left = token_at(r, r.at);
    std::ostream& message =
        report(r, q) << "read " << quote(typed.substr(0, taken.length)) << " from " << quote(typed)
                     << why_stopped(q.kind, left.front()) << "; " << quote(left);
    if (can_read(next.kind, std::string_view(r.text).substr(r.at))) {
        message << " is left to answer the next question, " << next.name << std::endl;
        return read_result::value;
    }
    // The leftover is the entry that cannot be read; the number before it stands.
    message << " cannot answer the next question, " << next.name;
    if (r.where.input_is_terminal) message << ", and is dropped";
    drop_line(r, message, r.at + left.size());
    message << std::endl;
    return r.where.input_is_terminal ? read_result::value : read_result::unreadable;
}

// A one-character answer: any character is one, and only Y or y is a yes. The question after
// it depends on the answer; none follows a no to the last question. A reply typed with more
// characters answers with its first: the rest is left for the next question when that can
// read it, and skipped otherwise, so that a word such as "yes" shifts no later answer.
read_result read_entry(line_reader& r, const question& q, char& answer, const question* next_if_yes,
                       const question* next_if_no) {
    if (const read_result ahead = at_next_value(r, q); ahead != read_result::value) return ahead;
    const std::size_t start = r.at;
    const std::string_view typed = token_at(r, start);
    answer = typed.front();
    r.at = start + 1;
    const bool yes = is_yes(answer);
    const bool plain = yes || answer == 'n' || answer == 'N';
    const question* next = yes ? next_if_yes : next_if_no;
    const std::string_view rest = typed.substr(1);
    // Nothing reads what follows a reply that ends the run.
    if (plain && (rest.empty() || next == nullptr)) return read_result::value;

    std::ostream& message = report(r, q) << "took " << quote(typed.substr(0, 1));
    if (!rest.empty()) message << " from " << quote(typed);
    message << (yes ? " as a yes" : " as a no");
    if (!plain) message << ", as only Y or y is a yes";
    if (next != nullptr && !rest.empty()) {
        if (can_read(next->kind, std::string_view(r.text).substr(r.at))) {
            message << "; " << quote(rest) << " is left to answer the next question, "
                    << next->name;
        } else {
            message << "; the rest, " << quote(rest) << ", is skipped";
            r.at = start + typed.size();
        }
    }
    if (next != nullptr && looks_like_leaving(typed)) message << how_to_stop;
    message << std::endl;
    return read_result::value;
}

enum class asked { answered, input_ended, stopped };

// Writes the prompt and reads one entry. At a terminal an entry that cannot be read is asked
// for again; from a file or pipe nobody would answer, and the run stops.
template <typename Entry, typename... Next>
asked ask(line_reader& r, const question& q, Entry& entry, const Next&... next) {
    for (;;) {
        r.out << q.prompt;
        r.prompt_line_open = true;
        switch (read_entry(r, q, entry, next...)) {
            case read_result::value: return asked::answered;
            case read_result::ended: return asked::input_ended;
            case read_result::unreadable: break;
        }
        if (!r.where.input_is_terminal) return asked::stopped;
    }
}

// Asks the next question of a pass while every one before it was answered.
template <typename Entry, typename... Next>
void ask_in_turn(asked& so_far, line_reader& r, const question& q, Entry& entry,
                 const Next&... next) {
    if (so_far == asked::answered) so_far = ask(r, q, entry, next...);
}

// Why an estimate is not a finite number, and the entries that must not be 0 for one.
struct not_finite_causes {
    std::string causes;
    std::vector<std::string_view> zero_divisors;
};

// The entries that keep an estimate from being a finite number: a division by zero in one of
// its terms, zero over zero, or an infinity times a zero charge.
not_finite_causes why_not_finite(const load_inputs& e) {
    std::vector<std::string> causes;
    std::vector<std::string_view> zeros;
    const auto divides = [&](double dividend, double divisor, std::string_view dividend_name,
                             std::string_view divisor_name) {
        if (divisor != 0) return;
        zeros.push_back(divisor_name);
        causes.push_back(dividend == 0 ? std::string(dividend_name) + " and " +
                                             std::string(divisor_name) + " are both 0"
                                       : std::string(divisor_name) + " is 0");
    };
    divides(e.bullet_box_cost, e.bullets_per_box, bullet_cost_question.name, bullets_question.name);
    if (e.powder_can_lbs == 0 && e.powder_can_cost != 0 && e.load_grains == 0) {
        zeros.push_back(powder_lbs_question.name);
        causes.push_back(std::string(powder_lbs_question.name) + " and " +
                         std::string(grains_question.name) + " are both 0");
    } else {
        divides(e.powder_can_cost, e.powder_can_lbs, powder_cost_question.name,
                powder_lbs_question.name);
    }
    divides(e.primer_box_cost, e.primers_per_box, primer_cost_question.name, primers_question.name);
    const bool bulk = is_yes(e.bulk_brass);
    const double brass_cost = bulk ? e.brass_pkg_cost : e.factory_box_cost;
    const std::string_view cost_name = bulk ? brass_cost_question.name : factory_cost_question.name;
    const std::string_view count_name = bulk ? casings_question.name : rounds_question.name;
    const std::int32_t brass_count = bulk ? e.casings_per_pkg : e.rounds_per_box;
    divides(brass_cost, brass_count, cost_name, count_name);
    if (brass_count != 0) {
        divides(brass_cost, e.reloads_per_case, cost_name, reloads_question.name);
    } else if (e.reloads_per_case == 0) {
        zeros.push_back(reloads_question.name);
        causes.push_back(std::string(reloads_question.name) + " is 0 as well");
    }
    if (causes.empty()) return {"the entries are too large for it", {}};
    std::string joined = causes.front();
    for (std::size_t i = 1; i < causes.size(); ++i) joined += "; " + causes[i];
    return {joined, zeros};
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string_view>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

void report_not_finite(line_reader& r, const load_inputs& e, double round_cost) {
    std::ostringstream printed;
    printed.imbue(std::locale::classic());
    printed << round_cost;
    const not_finite_causes why = why_not_finite(e);
    report(r) << "the estimate is " << printed.str() << " ("
              << (std::isnan(round_cost) ? "not a number" : "infinite") << "), as " << why.causes
              << "; for an estimate, type "
              << (why.zero_divisors.empty() ? "smaller entries"
                                            : "a number above 0 for " + listed(why.zero_divisors))
              << std::endl;
}

enum class pass_result { estimated, ended_before_entries, ended_inside, stopped };

pass_result run_pass(line_reader& r, load_inputs& e) {
    std::ostream& out = r.out;
    out << std::endl << std::endl << banner_rule << "\t\t\t\tVantorel" << std::endl;
    out << banner_rule << std::endl;

    asked so_far = ask(r, bullet_cost_question, e.bullet_box_cost, bullets_question);
    if (so_far == asked::input_ended) return pass_result::ended_before_entries;
    ask_in_turn(so_far, r, bullets_question, e.bullets_per_box, powder_cost_question);
    ask_in_turn(so_far, r, powder_cost_question, e.powder_can_cost, powder_lbs_question);
    ask_in_turn(so_far, r, powder_lbs_question, e.powder_can_lbs, primer_cost_question);
    ask_in_turn(so_far, r, primer_cost_question, e.primer_box_cost, primers_question);
    ask_in_turn(so_far, r, primers_question, e.primers_per_box, grains_question);
    ask_in_turn(so_far, r, grains_question, e.load_grains, reloads_question);
    ask_in_turn(so_far, r, reloads_question, e.reloads_per_case, bulk_question);
    if (so_far == asked::answered) {
        out << "With reloading you can sometimes reload shot factory brass" << std::endl
            << "or you can usually buy brass in bulk." << std::endl
            << std::endl;
    }
    ask_in_turn(so_far, r, bulk_question, e.bulk_brass, &brass_cost_question,
                &factory_cost_question);
    if (so_far == asked::answered && is_yes(e.bulk_brass)) {
        ask_in_turn(so_far, r, brass_cost_question, e.brass_pkg_cost, casings_question);
        ask_in_turn(so_far, r, casings_question, e.casings_per_pkg, again_question);
    } else {
        ask_in_turn(so_far, r, factory_cost_question, e.factory_box_cost, rounds_question);
        ask_in_turn(so_far, r, rounds_question, e.rounds_per_box, again_question);
    }
    if (so_far != asked::answered) {
        return so_far == asked::input_ended ? pass_result::ended_inside : pass_result::stopped;
    }

    const double round_cost = estimate_round_cost(e);
    if (!std::isfinite(round_cost)) report_not_finite(r, e, round_cost);
    out << std::endl << result_rule << std::endl;
    out << "Estimated cost for this loading is: $" << round_cost << std::endl;
    out << result_rule << std::endl << std::endl;
    return pass_result::estimated;
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, console where) {
    out.imbue(std::locale::classic());
    err.imbue(std::locale::classic());
    line_reader reader{in, out, err, where, {}, 0, false, -1};
    errno = 0;

    load_inputs entries;
    char again = 'y';
    int status = 0;
    for (;;) {
        const pass_result pass = run_pass(reader, entries);
        asked at_again = asked::input_ended;
        if (pass == pass_result::estimated) {
            at_again = ask(reader, again_question, again, &bullet_cost_question,
                           static_cast<const question*>(nullptr));
            if (at_again == asked::answered && is_yes(again)) continue;
            if (at_again == asked::answered) break;
        }
        // Input has ended, or the run stops; leave the shell's prompt on a fresh line.
        out << std::endl;
        if (pass == pass_result::ended_inside) {
            err << "vantorel: input ended before the entries of this estimate were complete; "
                   "no estimate was made"
                << std::endl;
            status = 1;
        } else if (pass == pass_result::stopped || at_again == asked::stopped) {
            err << "vantorel: input is not a terminal, so the run ends at this entry"
                << (pass == pass_result::stopped ? "; no estimate was made" : "") << std::endl;
            status = 1;
        }
        break;
    }
    note_write_error(reader);
    if (!out) {
        err << "vantorel: cannot write to standard output";
        if (reader.write_error > 0) err << ": " << std::strerror(reader.write_error);
        err << std::endl;
        status = 1;
    }
    return status;
}
