#ifndef VANTOREL_TESTS_PASSES_H
#define VANTOREL_TESTS_PASSES_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/questions.h"

// Passes of the dialogue built from its table of questions: what is typed for each, by the
// field each answer goes to, and what the dialogue writes for them. A question added to the
// table is asked in every pass, and only the tests about it need to say what is typed for it.

namespace texts {

// The dialogue's texts besides its questions, typed out here apart from the code under test.
inline const std::string banner =
    "\n\n================================================================================"
    "\t\t\t\tVantorel\n"
    "================================================================================\n";
inline const std::string advice =
    "With reloading you can sometimes reload shot factory brass\n"
    "or you can usually buy brass in bulk.\n"
    "\n";
inline const std::string rule = "====================================================";

// What the dialogue writes after the last entry of a pass, the estimate as it is printed.
inline std::string result_block(std::string_view estimate) {
    return "\n" + rule + "\nEstimated cost for this loading is: $" + std::string(estimate) + "\n" +
           rule + "\n\n";
}

}  // namespace texts

// The question that field's answer goes to.
inline const question& question_at(const answer_field& field) { return questions[row_of(field)]; }

// One pass of answers, by default those of the README's sample session: its estimate is
// 0.465465, and the same with a package of brass (22 for 20) as with factory rounds.
class pass {
public:
    pass() {
        const std::pair<answer_field, const char*> sample[] = {
            {&answers::bullet_box_cost, "18.5"},  {&answers::bullets_per_box, "100"},
            {&answers::powder_can_cost, "27.99"}, {&answers::powder_can_lbs, "1"},
            {&answers::primer_box_cost, "4.5"},   {&answers::primers_per_box, "100"},
            {&answers::load_grains, "24.5"},      {&answers::reloads_per_case, "8"},
            {&answers::bulk_brass, "n"},          {&answers::brass_pkg_cost, "22"},
            {&answers::casings_per_pkg, "20"},    {&answers::factory_box_cost, "22"},
            {&answers::rounds_per_box, "20"},     {&answers::again, "n"},
        };
        for (const auto& [field, text] : sample) with(field, text);
    }

    // What is typed for the question whose answer goes to field.
    pass& with(const answer_field& field, std::string typed) {
        answer_[row_of(field)] = std::move(typed);
        return *this;
    }
    // The same pass but for what is typed for field's question: a slip put in it, say.
    pass but(const answer_field& field, std::string text) const {
        pass changed = *this;
        changed.with(field, std::move(text));
        return changed;
    }
    const std::string& answer(const answer_field& field) const { return answer_[row_of(field)]; }

    // The rows the pass asks, in order, as its yes/no answers lead, up to Again?.
    std::vector<std::size_t> rows() const {
        std::vector<std::size_t> asked;
        for (std::size_t row = 0; row != past_the_last;) {
            asked.push_back(row);
            if (questions[row].before == lead_in::estimate) break;
            const bool yes = !asks_reply(questions[row]) || is_yes(answer_[row].front());
            row = row_after(row, yes);
        }
        return asked;
    }

    // Typed right after the answer before it, with nothing between them: "8n" for 8 reloads
    // and no bulk brass.
    pass& glued(const answer_field& field) {
        glued_[row_of(field)] = true;
        return *this;
    }

    // The answers in the order asked, each followed by separator.
    std::string typed(std::string_view separator = "\n") const {
        return joined(asked_between(questions.front().field, &answers::again), separator);
    }
    // The answers asked before field's question.
    std::string typed_before(const answer_field& field, std::string_view separator = "\n") const {
        std::vector<std::size_t> before = rows();
        before.erase(std::find(before.begin(), before.end(), row_of(field)), before.end());
        return joined(before, separator);
    }
    // The answers through field's question.
    std::string typed_through(const answer_field& field, std::string_view separator = "\n") const {
        return joined(asked_between(questions.front().field, field), separator);
    }
    // The answers from field's question on.
    std::string typed_from(const answer_field& field, std::string_view separator = "\n") const {
        return joined(asked_between(field, &answers::again), separator);
    }
    // The answers from from's question through through's.
    std::string typed_between(const answer_field& from, const answer_field& through,
                              std::string_view separator = "\n") const {
        return joined(asked_between(from, through), separator);
    }

    // The same typed on one line: a blank between answers, none after the last, no line end.
    std::string line() const { return line(questions.front().field, &answers::again); }
    std::string line_through(const answer_field& field) const {
        return line(questions.front().field, field);
    }
    std::string line_from(const answer_field& field) const { return line(field, &answers::again); }
    std::string line(const answer_field& from, const answer_field& through) const {
        std::string text = typed_between(from, through, " ");
        if (!text.empty()) text.pop_back();
        return text;
    }

    // What the dialogue writes for the pass: lead-ins and prompts, with the estimate as
    // printed in its result block.
    std::string shown(std::string_view estimate) const {
        return shown_through(&answers::again, estimate);
    }
    // What it writes up to and including the prompt of field's question.
    std::string shown_through(const answer_field& field, std::string_view estimate = {}) const {
        return shown_between(questions.front().field, field, estimate);
    }
    // What it writes from what leads in to from's question through the prompt of through's.
    std::string shown_between(const answer_field& from, const answer_field& through,
                              std::string_view estimate = {}) const {
        std::string text;
        bool from_reached = false;
        for (const std::size_t row : rows()) {
            from_reached = from_reached || row == row_of(from);
            if (!from_reached) continue;
            switch (questions[row].before) {
                case lead_in::banner: text += texts::banner; break;
                case lead_in::advice: text += texts::advice; break;
                case lead_in::estimate: text += texts::result_block(estimate); break;
                case lead_in::nothing: break;
            }
            text += questions[row].prompt;
            if (row == row_of(through)) break;
        }
        return text;
    }

    // What it writes from the prompt of field's question on.
    std::string shown_from(const answer_field& field, std::string_view estimate) const {
        const std::string through = shown_through(field, estimate);
        const std::string_view prompt = question_at(field).prompt;
        return shown(estimate).substr(through.size() - prompt.size());
    }

private:
    // The rows asked from from's question through through's, or to the end of the pass.
    std::vector<std::size_t> asked_between(const answer_field& from,
                                           const answer_field& through) const {
        std::vector<std::size_t> asked = rows();
        asked.erase(asked.begin(), std::find(asked.begin(), asked.end(), row_of(from)));
        const auto last = std::find(asked.begin(), asked.end(), row_of(through));
        if (last != asked.end()) asked.erase(last + 1, asked.end());
        return asked;
    }
    std::string joined(const std::vector<std::size_t>& asked, std::string_view separator) const {
        std::string text;
        for (const std::size_t row : asked) {
            if (glued_[row] && !text.empty()) text.resize(text.size() - separator.size());
            text.append(answer_[row]).append(separator);
        }
        return text;
    }

    std::array<std::string, questions.size()> answer_;
    std::array<bool, questions.size()> glued_{};
};

#endif
