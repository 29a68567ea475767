#include "dialogue.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cost_model.h"
#include "entry_reading.h"

namespace {

constexpr std::string_view banner_rule =
    "================================================================================";
constexpr std::string_view result_rule = "====================================================";
constexpr std::string_view white_space = " \t\n\v\f\r";
// Longest part of an unreadable entry quoted back in the error message.
constexpr std::size_t quote_limit = 40;

// Entries are read from one input line at a time so that an unreadable entry can be quoted
// back and the rest of its line dropped. No number spans a line end, so the values read are
// the ones that reading the whole input as one text would give.
struct line_reader {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Messages and prompts share one screen: a message must not start on a prompt's line.
    bool err_on_screen;
    std::string text;
    // Where the next read starts in text.
    std::size_t at = 0;
    // A prompt is on screen with no line end after it: its answer came from text typed
    // earlier, so the terminal echoed no line end either.
    bool prompt_line_open = false;
    // Where the characters after a one-character answer start in text, and that reply.
    std::size_t answer_rest = std::string::npos;
    std::string answer_reply;
    // errno of the first failed write to out: -1 before any, 0 when the system gave none.
    int write_error = -1;
};

// Starts a message on err, on a line of its own.
std::ostream& report(line_reader& r) {
    if (r.err_on_screen && r.prompt_line_open) r.err << '\n';
    r.prompt_line_open = false;
    return r.err << "vantorel: ";
}

// Keeps the reason of the first failed write. errno is cleared after each look, so what it
// holds at the next one was set by the writes in between.
void note_write_error(line_reader& r) {
    if (!r.out && r.write_error < 0) r.write_error = errno;
    errno = 0;
}

enum class read_result { value, unreadable, ended };

// Reads the next line into r.rest, a piece at a time. A line too long to hold is reported
// and skipped, so that no input, however long its lines, can make memory grow without bound.
read_result next_line(line_reader& r) {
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
            r.prompt_line_open = false;
            report(r) << "skipped an input line longer than " << max_line_bytes << " bytes"
                      << std::endl;
            return read_result::unreadable;
        }
        if (!goes_on) break;
    }
    // The user's line end is echoed: the prompt's line is closed.
    r.prompt_line_open = false;
    r.answer_rest = std::string::npos;
    r.at = 0;
    return read_result::value;
}

// Moves to the next character that is not white space, reading lines as needed.
read_result at_next_value(line_reader& r) {
    note_write_error(r);
    r.out.flush();
    note_write_error(r);
    for (;;) {
        r.at = r.text.find_first_not_of(white_space, r.at);
        if (r.at != std::string::npos) return read_result::value;
        const read_result line = next_line(r);
        if (line != read_result::value) return line;
    }
}

// Outside input goes to a terminal only with its control bytes spelled out.
std::string quoted(std::string_view entry) {
    std::ostringstream shown;
    shown << '"';
    for (const char c : entry.substr(0, quote_limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            shown << c;
        } else {
            shown << "\\x" << std::hex << std::setw(2) << std::setfill('0')
                  << static_cast<int>(byte);
        }
    }
    if (entry.size() > quote_limit) shown << "...";
    shown << '"';
    return shown.str();
}

// The token of the current line that starts at from, up to the next white space.
std::string_view token_at(const line_reader& r, std::size_t from) {
    const std::string_view rest_of_line = std::string_view(r.text).substr(from);
    return rest_of_line.substr(0, rest_of_line.find_first_of(white_space));
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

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

// A number that stops at a "," or, for a count, a "." with a digit after it was very likely
// meant whole: say what was read and what is left for the next question.
void report_cut_short(line_reader& r, std::size_t start, bool is_count) {
    const std::size_t at = r.at;
    if (at + 1 >= r.text.size()) return;
    const char next = r.text[at];
    if (!(next == ',' || (is_count && next == '.'))) return;
    if (!is_digit(static_cast<unsigned char>(r.text[at + 1]))) return;
    const std::string_view typed = token_at(r, start);
    const std::string_view taken = std::string_view(r.text).substr(start, at - start);
    report(r) << "read " << quoted(taken) << " from " << quoted(typed)
              << (next == ',' ? ", as a \",\" ends a number (type no thousands separators); "
                              : ", as counts are whole numbers; ")
              << quoted(token_at(r, at)) << " is left to answer the next question" << std::endl;
}

template <typename Number>
read_result read_entry(line_reader& r, Number& value) {
    if (const read_result ahead = at_next_value(r); ahead != read_result::value) return ahead;
    const std::size_t start = r.at;
    const bool rest_of_answer = start == r.answer_rest;
    r.answer_rest = std::string::npos;
    const taken_number<Number> taken = take(std::string_view(r.text).substr(start), Number{});
    r.at += taken.length;
    if (taken.result == reading::read) {
        value = taken.value;
        report_cut_short(r, start, std::is_integral_v<Number>);
        return read_result::value;
    }
    std::ostream& message = report(r) << "cannot read " << quoted(token_at(r, start)) << ' '
                                      << as_kind(Number{}) << "; ";
    if (rest_of_answer) {
        message << "it is the rest of the reply " << quoted(r.answer_reply)
                << ", whose first character alone answered the question";
    } else {
        message << advice(Number{}, taken.result);
    }
    message << std::endl;
    // The rest of the line is dropped.
    r.text.clear();
    r.at = 0;
    return read_result::unreadable;
}

// A one-character answer: any character is one.
read_result read_entry(line_reader& r, char& answer) {
    const read_result ahead = at_next_value(r);
    if (ahead != read_result::value) return ahead;
    const std::size_t start = r.at;
    answer = r.text[r.at++];
    // What else was typed with the reply stays for the next question; remember where, so
    // that an error there can say where it came from.
    const std::string_view reply = token_at(r, start);
    if (reply.size() > 1) {
        r.answer_rest = start + 1;
        r.answer_reply = std::string(reply);
    }
    return ahead;
}

// Writes the prompt and reads one entry, asking again while it cannot be read.
// False when input has ended.
template <typename Entry>
bool ask(line_reader& r, std::string_view prompt, Entry& entry) {
    for (;;) {
        r.out << prompt;
        r.prompt_line_open = true;
        switch (read_entry(r, entry)) {
            case read_result::value: return true;
            case read_result::ended: return false;
            case read_result::unreadable: break;
        }
    }
}

// The entries that keep an estimate from being a finite number: a division by zero in one of
// its terms, zero over zero, or an infinity times a zero charge.
std::string why_not_finite(const load_inputs& e) {
    std::vector<std::string> causes;
    const auto divides = [&](double dividend, double divisor, const char* dividend_name,
                             const char* divisor_name) {
        if (divisor != 0) return;
        causes.push_back(dividend == 0
                             ? std::string(dividend_name) + " and " + divisor_name + " are both 0"
                             : std::string(divisor_name) + " is 0");
    };
    divides(e.bullet_box_cost, e.bullets_per_box, "cost/box of bullets", "number of bullets/box");
    if (e.powder_can_lbs == 0 && e.powder_can_cost != 0 && e.load_grains == 0) {
        causes.emplace_back(
            "number of lbs. of powder in can and grains of powder in the load are both 0");
    } else {
        divides(e.powder_can_cost, e.powder_can_lbs, "cost/can of powder",
                "number of lbs. of powder in can");
    }
    divides(e.primer_box_cost, e.primers_per_box, "cost/box of primers", "number of primers/box");
    const bool bulk = is_yes(e.bulk_brass);
    const double brass_cost = bulk ? e.brass_pkg_cost : e.factory_box_cost;
    const char* cost_name = bulk ? "cost of package of brass" : "cost of box of factory rounds";
    const char* count_name = bulk ? "number of casings/package" : "number of rounds/box";
    const std::int32_t brass_count = bulk ? e.casings_per_pkg : e.rounds_per_box;
    divides(brass_cost, brass_count, cost_name, count_name);
    if (brass_count != 0) {
        divides(brass_cost, e.reloads_per_case, cost_name, "average number of reloads per casing");
    } else if (e.reloads_per_case == 0) {
        causes.emplace_back("average number of reloads per casing is 0 as well");
    }
    if (causes.empty()) return "the entries are too large for it";
    std::string joined = causes.front();
    for (std::size_t i = 1; i < causes.size(); ++i) joined += "; " + causes[i];
    return joined;
}

enum class pass_result { estimated, ended_before_entries, ended_inside };

pass_result run_pass(line_reader& r, load_inputs& e) {
    std::ostream& out = r.out;
    out << std::endl << std::endl << banner_rule << "\t\t\t\tVantorel" << std::endl;
    out << banner_rule << std::endl;

    if (!ask(r, "Enter cost/box of bullets (projectiles): $", e.bullet_box_cost)) {
        return pass_result::ended_before_entries;
    }
    const bool entered =
        ask(r, "Enter number of bullets/box: ", e.bullets_per_box) &&
        ask(r, "Enter cost/can of powder: $", e.powder_can_cost) &&
        ask(r, "Enter number of lbs. of powder in can: ", e.powder_can_lbs) &&
        ask(r, "Enter cost/box of primers: $", e.primer_box_cost) &&
        ask(r, "Enter number of primers/box: ", e.primers_per_box) &&
        ask(r, "Enter grains of powder in the load: ", e.load_grains) &&
        ask(r, "Enter average number of reloads you get per casing: ", e.reloads_per_case);
    if (!entered) return pass_result::ended_inside;

    out << "With reloading you can sometimes reload shot factory brass" << std::endl
        << "or you can usually buy brass in bulk." << std::endl
        << std::endl;
    if (!ask(r, "Will you be buying brass in bulk? (Y/N): ", e.bulk_brass)) {
        return pass_result::ended_inside;
    }
    const bool brass_entered =
        is_yes(e.bulk_brass)
            ? ask(r, "Enter cost of package of brass: $", e.brass_pkg_cost) &&
                  ask(r, "Enter number of casings/package: ", e.casings_per_pkg)
            : ask(r, "Enter cost of box of factory rounds: $", e.factory_box_cost) &&
                  ask(r, "Enter number of rounds/box: ", e.rounds_per_box);
    if (!brass_entered) return pass_result::ended_inside;

    const double round_cost = estimate_round_cost(e);
    if (!std::isfinite(round_cost)) {
        std::ostringstream printed;
        printed.imbue(std::locale::classic());
        printed << round_cost;
        report(r) << "the estimate is " << printed.str() << ", as " << why_not_finite(e)
                  << std::endl;
    }
    out << std::endl << result_rule << std::endl;
    out << "Estimated cost for this loading is: $" << round_cost << std::endl;
    out << result_rule << std::endl << std::endl;
    return pass_result::estimated;
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, bool err_on_screen) {
    out.imbue(std::locale::classic());
    err.imbue(std::locale::classic());
    line_reader reader{in, out, err, err_on_screen, {}, 0, false, std::string::npos, {}, -1};
    errno = 0;

    load_inputs entries;
    char again = 'y';
    int status = 0;
    while (is_yes(again)) {
        const pass_result pass = run_pass(reader, entries);
        if (pass == pass_result::estimated && ask(reader, "Again? (Y/N): ", again)) continue;
        // Input has ended; leave the shell's prompt on a fresh line.
        out << std::endl;
        if (pass == pass_result::ended_inside) {
            err << "vantorel: input ended before the entries of this estimate were complete; "
                   "no estimate was made"
                << std::endl;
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
