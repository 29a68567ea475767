#include "dialogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "cost_model.h"

namespace {

constexpr std::string_view banner_rule =
    "================================================================================";
constexpr std::string_view result_rule = "====================================================";
constexpr std::string_view white_space = " \t\n\v\f\r";
// Longest part of an unreadable entry quoted back in the error message.
constexpr std::size_t quote_limit = 40;

// Extraction runs on one input line at a time so that an unreadable entry can be quoted
// back and the rest of its line dropped. No number spans a line end, so the values read
// are the ones extraction from the whole stream would give.
struct line_reader {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    std::string text;
    std::istringstream rest;
};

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
            r.err << "vantorel: skipped an input line longer than " << max_line_bytes << " bytes"
                  << std::endl;
            return read_result::unreadable;
        }
        if (!goes_on) break;
    }
    r.rest.clear();
    r.rest.str(r.text);
    return read_result::value;
}

// Moves to the next character that is not white space, reading lines as needed.
read_result at_next_value(line_reader& r) {
    r.out.flush();
    for (;;) {
        r.rest >> std::ws;
        if (r.rest.good()) return read_result::value;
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

const char* expected(double) { return "as a number; type digits only, such as 24.99"; }
const char* expected(std::int32_t) {
    return "as a whole number; type digits only, up to 2147483647";
}

template <typename Number>
read_result read_entry(line_reader& r, Number& value) {
    if (const read_result ahead = at_next_value(r); ahead != read_result::value) return ahead;
    const auto start = static_cast<std::size_t>(r.rest.tellg());
    Number read{};
    if (r.rest >> read) {
        value = read;
        return read_result::value;
    }
    const std::string_view rest_of_line = std::string_view(r.text).substr(start);
    r.err << "vantorel: cannot read "
          << quoted(rest_of_line.substr(0, rest_of_line.find_first_of(white_space))) << ' '
          << expected(Number{}) << std::endl;
    r.rest.clear();
    r.rest.str(std::string());
    return read_result::unreadable;
}

// A one-character answer: any character is one.
read_result read_entry(line_reader& r, char& answer) {
    const read_result ahead = at_next_value(r);
    if (ahead == read_result::value) r.rest.get(answer);
    return ahead;
}

// Writes the prompt and reads one entry, asking again while it cannot be read.
// False when input has ended.
template <typename Entry>
bool ask(line_reader& r, std::string_view prompt, Entry& entry) {
    for (;;) {
        r.out << prompt;
        switch (read_entry(r, entry)) {
            case read_result::value: return true;
            case read_result::ended: return false;
            case read_result::unreadable: break;
        }
    }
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
    out << std::endl << result_rule << std::endl;
    out << "Estimated cost for this loading is: $" << round_cost << std::endl;
    out << result_rule << std::endl << std::endl;
    return pass_result::estimated;
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err) {
    out.imbue(std::locale::classic());
    line_reader reader{in, out, err, {}, {}};
    reader.rest.imbue(std::locale::classic());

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
    if (!out) {
        err << "vantorel: cannot write to standard output" << std::endl;
        status = 1;
    }
    return status;
}
