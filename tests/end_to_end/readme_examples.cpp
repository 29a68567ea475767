// The README's examples of bad input are what the dialogue says of them: each slip typed in
// the sample pass, at a terminal and from a file, and the messages it gives. Checks that the
// README holds them as made between its two marker lines; --write puts them in instead.
//
//   readme_examples README [--write]
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/questions.h"
#include "passes.h"

namespace {

constexpr const char* first_marker =
    "<!-- examples of bad input, made by tests/end_to_end/readme_examples.cpp -->";
constexpr const char* last_marker = "<!-- end of the examples -->";

struct example {
    const char* typed;    // in place of the sample's answer to field
    answer_field field;   // the question it is typed for
    answer_field resume;  // the question whose sample answer is typed next
    const pass p = pass();
    // From a file, where what follows the slip may answer other questions than at a terminal.
    std::optional<answer_field> resume_in_file = std::nullopt;
};

const pass bulk = pass().with(&answers::bulk_brass, "y").with(&answers::brass_pkg_cost, "250");

const std::vector<example> examples = {
    {"$18.50", &answers::bullet_box_cost, &answers::bullet_box_cost},
    {"\u20ac18.50", &answers::bullet_box_cost, &answers::bullet_box_cost},
    {"1,000", &answers::bullets_per_box, &answers::bullets_per_box},
    {"1 000", &answers::bullets_per_box, &answers::powder_can_lbs},
    {"0", &answers::bullets_per_box, &answers::powder_can_cost},
    {"16 oz", &answers::powder_can_lbs, &answers::primer_box_cost},
    {"8 reloads", &answers::reloads_per_case, &answers::bulk_brass, pass(),
     &answers::factory_box_cost},
    {"8 22 20", &answers::reloads_per_case, &answers::bulk_brass},
    {"8.5", &answers::reloads_per_case, &answers::reloads_per_case},
    {"1,000", &answers::casings_per_pkg, &answers::casings_per_pkg, bulk},
    {"20 rounds", &answers::rounds_per_box, &answers::again},
    {"\u2b50\u2b50\u2b50\u2b50\u2b50", &answers::factory_box_cost, &answers::factory_box_cost},
};

// What the dialogue writes to standard error for input, at a terminal or from a file.
std::string said(const std::string& input, bool at_terminal) {
    console where;
    where.input_is_terminal = at_terminal;
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    run_dialogue(in, out, err, where);
    return err.str();
}

std::string indented(const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += "    " + line + "\n";
    return lines;
}

std::string made_examples() {
    std::string made = "```\n";
    for (const example& e : examples) {
        const std::string before = e.p.typed_before(e.field) + e.typed + "\n";
        const std::string typed = before + e.p.typed_from(e.resume);
        const std::string from_file = before + e.p.typed_from(e.resume_in_file.value_or(e.resume));
        const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        made += std::string(e.typed) + " for " + std::string(question_at(e.field).name) + "\n";
        made += "  at a terminal:\n" + indented(said(typed, true));
        made += "  from a file, on line " + std::to_string(line) + ":\n" +
                indented(said(from_file, false));
    }
    return made + "```";
}

}  // namespace

int main(int argc, char** argv) {
    const bool write = argc == 3 && std::string(argv[2]) == "--write";
    if (argc != 2 && !write) {
        std::cerr << "usage: readme_examples README [--write]\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::string readme;
    std::string held;
    bool inside = false;
    bool found = false;
    for (const std::string& line : lines) {
        if (line == last_marker && inside) {
            inside = false;
            readme += made_examples() + "\n";
        }
        if (inside) {
            held += line + "\n";
            continue;
        }
        readme += line + "\n";
        if (line == first_marker) {
            inside = true;
            found = true;
        }
    }
    if (!found || inside) {
        std::cerr << argv[1] << ": no examples between the markers \"" << first_marker
                  << "\" and \"" << last_marker << "\"\n";
        return 1;
    }
    if (write) {
        std::ofstream(argv[1]) << readme;
        std::cout << argv[1] << ": examples written\n";
        return 0;
    }
    if (held != made_examples() + "\n") {
        std::cerr << argv[1] << ": the examples of bad input are not what the dialogue says; "
                  << "run: readme_examples " << argv[1] << " --write\n--- as made:\n"
                  << made_examples() << "\n";
        return 1;
    }
    return 0;
}
