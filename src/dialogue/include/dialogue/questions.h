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

// What a pass writes when it reaches a question, before the question's prompt.
enum class lead_in { nothing, banner, advice, estimate };

// The question asked after another: the next row of the table, the one whose answer goes to a
// given field, or none, which ends the run.
struct next_question {
    enum class kind { next_row, field, none };
    kind is = kind::next_row;
    answer_field field{};
};
constexpr next_question next_row{};
constexpr next_question no_question{next_question::kind::none, {}};
constexpr next_question question_of(answer_field field) {
    return {next_question::kind::field, field};
}

struct question {
    std::string_view prompt;
    // The entry as messages name it: short, and known from the prompt.
    std::string_view name;
    answer_field field;
    lead_in before = lead_in::nothing;
    // The question after this one; after a yes/no question, after a yes and after a no.
    next_question next = next_row;
    next_question next_if_no = next_row;
};

// The dialogue's questions, in the order of a pass.
constexpr std::array questions{
    question{"Enter cost/box of bullets (projectiles): $", "bullet box cost",
             &answers::bullet_box_cost, lead_in::banner},
    question{"Enter number of bullets/box: ", "bullets/box", &answers::bullets_per_box},
    question{"Enter cost/can of powder: $", "powder can cost", &answers::powder_can_cost},
    question{"Enter number of lbs. of powder in can: ", "lbs. of powder", &answers::powder_can_lbs},
    question{"Enter cost/box of primers: $", "primer box cost", &answers::primer_box_cost},
    question{"Enter number of primers/box: ", "primers/box", &answers::primers_per_box},
    question{"Enter grains of powder in the load: ", "grains/load", &answers::load_grains},
    question{"Enter average number of reloads you get per casing: ", "reloads per casing",
             &answers::reloads_per_case},
    question{"Will you be buying brass in bulk? (Y/N): ", "bulk brass", &answers::bulk_brass,
             lead_in::advice, next_row, question_of(&answers::factory_box_cost)},
    question{"Enter cost of package of brass: $", "brass package cost", &answers::brass_pkg_cost},
    question{"Enter number of casings/package: ", "casings/package", &answers::casings_per_pkg,
             lead_in::nothing, question_of(&answers::again)},
    question{"Enter cost of box of factory rounds: $", "factory box cost",
             &answers::factory_box_cost},
    question{"Enter number of rounds/box: ", "rounds/box", &answers::rounds_per_box},
    question{"Again? (Y/N): ", "again", &answers::again, lead_in::estimate,
             question_of(&answers::bullet_box_cost), no_question},
};

// A row of the table; past_the_last stands for no question, the end of the run.
constexpr std::size_t past_the_last = questions.size();

constexpr bool asks_reply(const question& q) {
    return std::holds_alternative<char answers::*>(q.field);
}

constexpr std::size_t row_of(const answer_field& field) {
    for (std::size_t row = 0; row < questions.size(); ++row) {
        if (questions[row].field == field) return row;
    }
    return past_the_last;
}

// The row that next leads to from row.
constexpr std::size_t row_led_to(std::size_t row, const next_question& next) {
    switch (next.is) {
        case next_question::kind::next_row: return row + 1;
        case next_question::kind::field: return row_of(next.field);
        case next_question::kind::none: break;
    }
    return past_the_last;
}

// Each row's next rows after a yes and after a no, worked out from the table once, when the
// program is compiled.
struct rows_after {
    std::size_t yes = past_the_last;
    std::size_t no = past_the_last;
};
constexpr std::array<rows_after, questions.size()> every_row_after() {
    std::array<rows_after, questions.size()> next{};
    for (std::size_t row = 0; row < questions.size(); ++row) {
        next[row] = {row_led_to(row, questions[row].next),
                     row_led_to(row, questions[row].next_if_no)};
    }
    return next;
}
constexpr std::array<rows_after, questions.size()> next_rows = every_row_after();

// The row asked after row; yes is the reply to a yes/no question, and a number answers as a
// yes does.
constexpr std::size_t row_after(std::size_t row, bool yes) {
    return yes ? next_rows[row].yes : next_rows[row].no;
}

// Every question leads to one of the table, or ends the run where a no to a yes/no question
// says so; only a yes/no question leads two ways.
constexpr bool every_question_leads_somewhere() {
    for (std::size_t row = 0; row < questions.size(); ++row) {
        const question& q = questions[row];
        for (const next_question& next : {q.next, q.next_if_no}) {
            const bool names_a_row =
                next.is != next_question::kind::field || row_of(next.field) != past_the_last;
            if (!names_a_row) return false;
        }
        if (row_after(row, true) == past_the_last) return false;
        if (!asks_reply(q) && q.next_if_no.is != next_question::kind::next_row) return false;
    }
    return true;
}
static_assert(every_question_leads_somewhere(), "a question leads to none of the table");

#endif
