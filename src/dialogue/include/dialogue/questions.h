#ifndef VANTOREL_QUESTIONS_H
#define VANTOREL_QUESTIONS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "cost_model/load_inputs.h"

// Everything the questions of a run answer: the entries of an estimate, and the reply to
// "Again?". They live for the whole run; a pass overwrites only what it asks.
struct answers : load_inputs {
    char again = 'y';
};

// Where a question's answer goes. Its type is what the question reads: a real, a count, or
// a one-character reply.
using answer_field = std::variant<double answers::*, std::int32_t answers::*, char answers::*>;

enum class question_id {
    bullet_cost,
    bullets,
    powder_cost,
    powder_lbs,
    primer_cost,
    primers,
    grains,
    reloads,
    bulk_brass,
    brass_cost,
    casings,
    factory_cost,
    rounds,
    again,
    none,
};

struct question {
    question_id id;
    std::string_view prompt;
    // The entry as messages name it: short, and known from the prompt.
    std::string_view name;
    answer_field field;
    // The question asked after this one; after a yes/no question, after a yes and a no.
    question_id next;
    question_id next_if_no;
};

// The dialogue's questions, in the order of a pass.
constexpr std::array<question, 14> questions{{
    {question_id::bullet_cost, "Enter cost/box of bullets (projectiles): $", "bullet box cost",
     &answers::bullet_box_cost, question_id::bullets, question_id::bullets},
    {question_id::bullets, "Enter number of bullets/box: ", "bullets/box",
     &answers::bullets_per_box, question_id::powder_cost, question_id::powder_cost},
    {question_id::powder_cost, "Enter cost/can of powder: $", "powder can cost",
     &answers::powder_can_cost, question_id::powder_lbs, question_id::powder_lbs},
    {question_id::powder_lbs, "Enter number of lbs. of powder in can: ", "lbs. of powder",
     &answers::powder_can_lbs, question_id::primer_cost, question_id::primer_cost},
    {question_id::primer_cost, "Enter cost/box of primers: $", "primer box cost",
     &answers::primer_box_cost, question_id::primers, question_id::primers},
    {question_id::primers, "Enter number of primers/box: ", "primers/box",
     &answers::primers_per_box, question_id::grains, question_id::grains},
    {question_id::grains, "Enter grains of powder in the load: ", "grains/load",
     &answers::load_grains, question_id::reloads, question_id::reloads},
    {question_id::reloads,
     "Enter average number of reloads you get per casing: ", "reloads per casing",
     &answers::reloads_per_case, question_id::bulk_brass, question_id::bulk_brass},
    {question_id::bulk_brass, "Will you be buying brass in bulk? (Y/N): ", "bulk brass",
     &answers::bulk_brass, question_id::brass_cost, question_id::factory_cost},
    {question_id::brass_cost, "Enter cost of package of brass: $", "brass package cost",
     &answers::brass_pkg_cost, question_id::casings, question_id::casings},
    {question_id::casings, "Enter number of casings/package: ", "casings/package",
     &answers::casings_per_pkg, question_id::again, question_id::again},
    {question_id::factory_cost, "Enter cost of box of factory rounds: $", "factory box cost",
     &answers::factory_box_cost, question_id::rounds, question_id::rounds},
    {question_id::rounds, "Enter number of rounds/box: ", "rounds/box", &answers::rounds_per_box,
     question_id::again, question_id::again},
    {question_id::again, "Again? (Y/N): ", "again", &answers::again, question_id::bullet_cost,
     question_id::none},
}};

constexpr const question& question_for(question_id id) {
    return questions[static_cast<std::size_t>(id)];
}

constexpr bool each_question_stands_at_its_id() {
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (static_cast<std::size_t>(questions[i].id) != i) return false;
    }
    return true;
}
static_assert(each_question_stands_at_its_id(), "questions must be listed in question_id order");

#endif
