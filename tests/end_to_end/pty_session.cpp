// Runs the program at a pseudo-terminal, as a person at a keyboard would: each answer is
// typed only once its prompt is on screen, so a prompt left in a buffer while the program
// waits for input makes the session time out. The sessions show how each slip is told at a
// terminal, where the question is asked again, and where its message starts on the screen.
//
//   pty_session BINARY
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/keys.h"
#include "dialogue/messages.h"
#include "dialogue/questions.h"
#include "dialogue/terminal_screen.h"
#include "message_lines.h"
#include "passes.h"

namespace {

constexpr int wait_ms = 5000;

struct step {
    std::string expect;  // what must come on screen next, after the echo of the last answer
    std::optional<std::string> type;  // then typed; nothing when the program ends there
    // Typed with Enter after it; without, it is typed as it stands (Ctrl-D is "\x04").
    bool enter = true;
};

struct session {
    const char* name;
    std::vector<step> steps;
    int status = 0;                           // the program's exit status
    std::optional<std::string> input_file{};  // standard input from a file holding this instead
    // Typed, or pasted, before the program starts: the terminal echoes it at once.
    std::optional<std::string> typed_ahead{};
};

// What the dialogue writes is built from its table of questions and its messages, as a
// terminal shows it: each line end the program writes as "\r\n".
std::string on_screen(std::string_view text) {
    std::string screen;
    for (const char c : text) screen += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return screen;
}
std::string message(const std::string& text) { return on_screen(text + "\n"); }
std::string prompt(const answer_field& field) { return std::string(question_at(field).prompt); }

const pass sample;
const pass bulk = pass().with(&answers::bulk_brass, "y");
// The sample session with "yes" to the bulk-brass question and a package of 22 for 20.
const std::string pasted = pass().with(&answers::bulk_brass, "yes").typed();
// What a pass writes from the prompt of one question through that of another, the lead-ins
// between them included.
std::string asked(const answer_field& from, const answer_field& through, const pass& p = sample) {
    return on_screen(p.shown_between(from, through));
}
const std::string banner = on_screen(sample.shown_through(&answers::bullet_box_cost));
std::string estimate(const std::string& printed) {
    return on_screen(texts::result_block(printed)) + prompt(&answers::again);
}
// The prompts after the first, through the bulk-brass question, and the factory box's two.
const std::string after_the_price = asked(&answers::bullets_per_box, &answers::bulk_brass);
const std::string factory_prompts = asked(&answers::factory_box_cost, &answers::rounds_per_box);
const std::string package_prompts =
    asked(&answers::brass_pkg_cost, &answers::casings_per_pkg, bulk);
// The sample on one line: through the reloads per casing, all that comes before the bulk-brass
// question, and through the rounds per box, all but the reply to Again?.
const std::string through_the_reloads = sample.line_through(&answers::reloads_per_case);
const std::string through_the_rounds = sample.line_through(&answers::rounds_per_box);
// Every number 0.
pass every_entry_zero() {
    pass zero;
    for (const question& q : questions) {
        if (!asks_reply(q)) zero.with(q.field, "0");
    }
    return zero;
}
// The question of field, answered as the sample is.
step answered(const answer_field& field) { return {prompt(field), sample.answer(field)}; }

std::string cannot_read(std::string_view name, std::string_view typed, number_kind kind,
                        bool dropped = false) {
    return message(unreadable_number({name, 0, console_stop_advice}, typed, kind,
                                     reading::malformed, dropped));
}

const std::vector<session> sessions = {
    // One answer typed with its dollar sign and one slip on an answer that came from a line
    // typed earlier.
    {"unreadable_entries",
     {
         {banner, sample.answer(&answers::bullet_box_cost)},
         answered(&answers::bullets_per_box),
         {prompt(&answers::powder_can_cost), "$27.99"},
         // Typed at the prompt: the terminal's echo of the line end already began a new line.
         {cannot_read("powder can cost", "$27.99", number_kind::real) +
              prompt(&answers::powder_can_cost),
          sample.answer(&answers::powder_can_cost)},
         answered(&answers::powder_can_lbs),
         {prompt(&answers::primer_box_cost),
          sample.but(&answers::load_grains, "$24.5")
              .line(&answers::primer_box_cost, &answers::load_grains)},
         // The grains prompt is answered from that line, so the message starts a line of its
         // own.
         {asked(&answers::primers_per_box, &answers::load_grains) + "\r\n" +
              cannot_read("grains/load", "$24.5", number_kind::real) +
              prompt(&answers::load_grains),
          sample.answer(&answers::load_grains)},
         answered(&answers::reloads_per_case),
         {asked(&answers::bulk_brass, &answers::bulk_brass), sample.answer(&answers::bulk_brass)},
         answered(&answers::factory_box_cost),
         answered(&answers::rounds_per_box),
         {estimate("0.465465"), sample.answer(&answers::again)},
     }},
    // A pasted line with an unreadable entry: what to type for it, and that what is dropped
    // with it must be typed again too.
    {"pasted_line",
     {
         {banner,
          sample.but(&answers::powder_can_cost, "$27.99").line_through(&answers::reloads_per_case)},
         {asked(&answers::bullets_per_box, &answers::powder_can_cost) + "\r\n" +
              cannot_read("powder can cost", "$27.99", number_kind::real, true) +
              prompt(&answers::powder_can_cost),
          sample.line(&answers::powder_can_cost, &answers::rounds_per_box)},
         {asked(&answers::powder_can_lbs, &answers::bulk_brass) + factory_prompts +
              estimate("0.465465"),
          "n"},
     }},
    // Thousands typed for a count: the next question is asked and cannot read ",000", then the
    // count is asked again, and its answer makes the estimate.
    {"thousands_asked_again",
     {
         {banner, sample.answer(&answers::bullet_box_cost)},
         {prompt(&answers::bullets_per_box), "1,000"},
         {prompt(&answers::powder_can_cost) + "\r\n" +
              cannot_read("bullets/box", "1,000", number_kind::count) +
              prompt(&answers::bullets_per_box),
          sample.line(&answers::bullets_per_box, &answers::rounds_per_box)},
         {asked(&answers::powder_can_cost, &answers::bulk_brass) + factory_prompts +
              estimate("0.465465"),
          "n"},
     }},
    // Digits typed to the bulk-brass question: the 2 is a no, and the 0 the factory price.
    {"digits_to_the_bulk_question",
     {
         {banner, through_the_reloads},
         {after_the_price, "20"},
         {message(reply_left_for_next({"bulk brass", 0}, "2", false, "0", "factory box cost")) +
              factory_prompts,
          "20"},
         {estimate("0.327965"), "n"},
     }},
    // A second point in a price, a unit after a count, a slash and thousands before Again?:
    // each said as it is read.
    {"cut_short",
     {
         {banner, sample.answer(&answers::bullet_box_cost)},
         answered(&answers::bullets_per_box),
         {prompt(&answers::powder_can_cost), "27..99"},
         {message(left_for_next({"powder can cost", 0}, "27.", ".99", "lbs. of powder")) +
              asked(&answers::powder_can_lbs, &answers::primer_box_cost),
          sample.answer(&answers::primer_box_cost)},
         answered(&answers::primers_per_box),
         answered(&answers::load_grains),
         {prompt(&answers::reloads_per_case), "8lb"},
         // Before a yes/no question, what is glued to a count makes it unreadable.
         {cannot_read("reloads per casing", "8lb", number_kind::count) +
              prompt(&answers::reloads_per_case),
          sample.answer(&answers::reloads_per_case)},
         {asked(&answers::bulk_brass, &answers::bulk_brass), sample.answer(&answers::bulk_brass)},
         answered(&answers::factory_box_cost),
         answered(&answers::rounds_per_box),
         {estimate("0.462955"), "y"},
         {banner,
          sample.but(&answers::powder_can_lbs, "1/2").line_through(&answers::primer_box_cost)},
         {asked(&answers::bullets_per_box, &answers::primer_box_cost) + "\r\n" +
              cannot_read("lbs. of powder", "1/2", number_kind::real, true) +
              prompt(&answers::powder_can_lbs),
          sample.but(&answers::rounds_per_box, "1,000")
              .line(&answers::powder_can_lbs, &answers::rounds_per_box)},
         // Before a yes/no question too: the count is asked again, before the estimate.
         {asked(&answers::primer_box_cost, &answers::bulk_brass) + factory_prompts + "\r\n" +
              cannot_read("rounds/box", "1,000", number_kind::count) +
              prompt(&answers::rounds_per_box),
          "1000"},
         {estimate("0.330715"), "n"},
     }},
    // A yes/no question takes only a reply typed for it: a slip in the number before it is
    // asked again before anything later is written, and an entry after that number on its
    // line that does not start with Y, y, N or n is not taken as the reply.
    {"replies_typed_for_their_question",
     {
         {banner, bulk.but(&answers::brass_pkg_cost, "250").line_through(&answers::brass_pkg_cost)},
         {after_the_price + asked(&answers::brass_pkg_cost, &answers::casings_per_pkg, bulk),
          "1,000"},
         {cannot_read("casings/package", "1,000", number_kind::count) +
              prompt(&answers::casings_per_pkg),
          "1000"},
         {estimate("0.359215"), "y"},
         {banner,
          sample.but(&answers::rounds_per_box, "1 000").line_through(&answers::rounds_per_box)},
         {after_the_price + factory_prompts + "\r\n" +
              message(one_number_with_a_space({"rounds/box", 0}, "1", "000", false)) +
              prompt(&answers::rounds_per_box),
          "1000"},
         {estimate("0.330715"), "y"},
         {banner, through_the_reloads + " " +
                      sample.line(&answers::factory_box_cost, &answers::rounds_per_box)},
         {after_the_price + "\r\n" + message(not_a_reply({"bulk brass", 0}, "22", true)) +
              prompt(&answers::bulk_brass),
          sample.line(&answers::bulk_brass, &answers::rounds_per_box)},
         {factory_prompts + estimate("0.465465"), "y"},
         {banner, sample.but(&answers::bulk_brass, "reloads").line_through(&answers::bulk_brass)},
         {after_the_price + "\r\n" +
              message(unit_after_number({"bulk brass", 0}, "reloads", "reloads per casing", "8",
                                        false)) +
              prompt(&answers::bulk_brass),
          bulk.line(&answers::bulk_brass, &answers::casings_per_pkg)},
         {package_prompts + estimate("0.465465"), "y"},
         {banner,
          sample.but(&answers::rounds_per_box, "0x10").line_through(&answers::rounds_per_box)},
         {after_the_price + factory_prompts + "\r\n" +
              cannot_read("rounds/box", "0x10", number_kind::count) +
              prompt(&answers::rounds_per_box),
          "20"},
         {estimate("0.465465"), "y"},
         // A word at Again? is the reply still, said as what it looks like.
         {banner,
          sample.but(&answers::rounds_per_box, "1000").but(&answers::again, "cases").line()},
         {after_the_price + factory_prompts + estimate("0.330715") + "\r\n" +
              message(unit_taken_as_reply({"again", 0}, "cases", "rounds/box", "1000")),
          std::nullopt},
     }},
    // Replies typed after a number on its line, glued to it or not, answer as typed.
    {"replies_after_a_number",
     {
         {banner, pass(bulk).glued(&answers::bulk_brass).line_through(&answers::casings_per_pkg)},
         {asked(&answers::bullets_per_box, &answers::reloads_per_case) + "\r\n" +
              message(left_for_next({"reloads per casing", 0}, "8", "y", "bulk brass")) +
              asked(&answers::bulk_brass, &answers::bulk_brass) + package_prompts +
              estimate("0.465465"),
          "y"},
         {banner, sample.but(&answers::bulk_brass, "No").line_through(&answers::rounds_per_box)},
         {after_the_price + "\r\n" +
              message(reply_taken_whole({"bulk brass", 0}, "No", false, false)) + factory_prompts +
              estimate("0.465465"),
          "y"},
         {banner, bulk.but(&answers::brass_pkg_cost, "20")
                      .glued(&answers::brass_pkg_cost)
                      .line_through(&answers::casings_per_pkg)},
         {after_the_price + "\r\n" +
              message(
                  reply_left_for_next({"bulk brass", 0}, "y", true, "20", "brass package cost")) +
              package_prompts + estimate("0.452965"),
          "n"},
     }},
    // Keys that edit a line elsewhere: named, not quoted, and a no at a yes/no question. The
    // terminal echoes the escape as "^[".
    {"arrow_keys",
     {
         {banner, "\x1b[A"},
         {message(key_at_number({"bullet box cost", 0}, key_at("\x1b[A"), false)) +
              prompt(&answers::bullet_box_cost),
          through_the_rounds},
         {after_the_price + factory_prompts + estimate("0.465465"), "\x1b[A"},
         {message(key_as_reply({"again", 0}, key_at("\x1b[A"))), std::nullopt},
     }},
    // A word to stop is told the key, and the key stops the run at the first question.
    {"stop_word_then_the_stop_key",
     {
         {banner, "quit"},
         {cannot_read("bullet box cost", "quit", number_kind::real) +
              prompt(&answers::bullet_box_cost),
          "\x04", false},
         {"\r\n", std::nullopt},
     }},
    // Input that ends inside a line: what follows starts on a new line.
    {"input_ends_inside_a_line",
     {
         {banner, "18.5\x04\x04", false},
         {"\r\n" + prompt(&answers::bullets_per_box) + "\r\n" +
              message(input_ended_inside_estimate({"bullets/box", 0}, 1)),
          std::nullopt},
     },
     1},
    // A load file, with prompts and messages on the screen: nothing is echoed, and the line
    // end that ends the run's output closes the prompt, so the messages follow it on lines
    // of their own, with no empty line between them.
    {"load_file_to_the_screen",
     {
         {banner + asked(&answers::bullets_per_box, &answers::powder_can_cost) + "\r\n" +
              message(unreadable_number({"powder can cost", 3}, "$27.99", number_kind::real,
                                        reading::malformed, false)) +
              message(run_ends_at_unreadable_entry(1)),
          std::nullopt},
     },
     1,
     sample.but(&answers::powder_can_cost, "$27.99").typed_through(&answers::powder_can_lbs)},
    // An estimate that is not a number: the advice can be followed from where the person is,
    // at Again?.
    {"zero_bullets_then_again",
     {
         {banner,
          sample.but(&answers::bullets_per_box, "0").line_through(&answers::rounds_per_box)},
         {after_the_price + factory_prompts + "\r\n" +
              message(estimate_not_finite("inf", false, {{"bullets/box", 0}}, true)) +
              estimate("inf"),
          "y"},
         {banner, through_the_rounds},
         {after_the_price + factory_prompts + estimate("0.465465"), "n"},
     }},
    // Every entry 0: the longest message there is, on lines of 80 columns or fewer.
    {"every_entry_zero",
     {
         {banner, every_entry_zero().line_through(&answers::rounds_per_box)},
         {after_the_price + factory_prompts + "\r\n" +
              message(estimate_not_finite("-nan", true,
                                          {{"bullets/box", 0},
                                           {"lbs. of powder", 0},
                                           {"primers/box", 0},
                                           {"rounds/box", 0},
                                           {"reloads per casing", 0}},
                                          true)) +
              estimate("-nan"),
          "n"},
     }},
    // A whole session pasted at once: the terminal echoes it all before the program writes
    // the prompts that it answers, so the message starts a new line after the prompt.
    {"pasted_session",
     {
         {banner + after_the_price + "\r\n" +
              message(reply_taken_whole({"bulk brass", 0}, "yes", true, false)) + package_prompts +
              estimate("0.465465"),
          std::nullopt},
     },
     0,
     std::nullopt,
     pasted},
    // A unit after a number: told as such, with what the number was kept as, and the question
    // whose read failed asked again.
    {"unit_after_a_number",
     {
         {banner,
          sample.but(&answers::powder_can_lbs, "16 oz").line_through(&answers::powder_can_lbs)},
         {asked(&answers::bullets_per_box, &answers::primer_box_cost) + "\r\n" +
              message(
                  unit_after_number({"primer box cost", 0}, "oz", "lbs. of powder", "16", false)) +
              prompt(&answers::primer_box_cost),
          sample.line(&answers::primer_box_cost, &answers::rounds_per_box)},
         {asked(&answers::primers_per_box, &answers::bulk_brass) + factory_prompts +
              estimate("0.373623"),
          "y"},
         {banner,
          sample.but(&answers::powder_can_lbs, "1 lb").line_through(&answers::powder_can_lbs)},
         {asked(&answers::bullets_per_box, &answers::primer_box_cost) + "\r\n" +
              message(
                  unit_after_number({"primer box cost", 0}, "lb", "lbs. of powder", "1", false)) +
              prompt(&answers::primer_box_cost),
          sample.line(&answers::primer_box_cost, &answers::rounds_per_box)},
         {asked(&answers::primers_per_box, &answers::bulk_brass) + factory_prompts +
              estimate("0.465465"),
          "n"},
     }},
    // A thousand typed with a space: noted at once, with how to put the pass right, which
    // then works.
    {"thousands_with_a_space",
     {
         {banner, sample.answer(&answers::bullet_box_cost)},
         {prompt(&answers::bullets_per_box), "1 000"},
         {prompt(&answers::powder_can_cost) + "\r\n" +
              message(two_answers({"bullets/box", 0}, "1", "000")) +
              prompt(&answers::powder_can_lbs),
          sample.line(&answers::powder_can_lbs, &answers::rounds_per_box)},
         {asked(&answers::primer_box_cost, &answers::bulk_brass) + factory_prompts +
              estimate("18.6825"),
          "y"},
         {banner,
          sample.but(&answers::bullets_per_box, "1000").line_through(&answers::rounds_per_box)},
         {after_the_price + factory_prompts + estimate("0.298965"), "nope"},
         // A word at Again? is said as it was taken.
         {message(reply_taken_whole({"again", 0}, "nope", false, true)), std::nullopt},
     }},
};

// What the terminal shows of typed text: a line end as "\r\n", a control character as "^"
// and a letter, Ctrl-D (end of input) not at all.
std::string echoed(const std::string& typed) {
    std::string echo;
    for (const char c : typed) {
        if (c == '\x04') continue;
        if (c == '\n') {
            echo += "\r\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            echo += '^';
            echo += static_cast<char>(c + 0x40);
        } else {
            echo += c;
        }
    }
    return echo;
}

std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// Reads what the terminal shows until it holds, from position at, exactly expected; false
// when something else came, or nothing more within the wait.
bool wait_for(int terminal, std::string& screen, std::size_t& at, const std::string& expected) {
    while (screen.size() - at < expected.size()) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, wait_ms) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) return false;  // the program has gone, and with it the terminal
        screen.append(buffer, static_cast<std::size_t>(got));
    }
    if (screen.compare(at, expected.size(), expected) != 0) return false;
    at += expected.size();
    return true;
}

// Runs the program at a new pseudo-terminal through one session; false, with what was on
// screen, when something else came or the program did not end with status 0.
bool run_session(const char* binary, const session& run) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
        std::perror("pty_session: no pseudo-terminal");
        return false;
    }
    const std::string device = ptsname(terminal);
    std::string screen;
    std::size_t at = 0;
    if (run.typed_ahead) {
        // Its echo is on screen before the program starts: the terminal echoes what is typed
        // whether or not anything reads it.
        const std::string& ahead = *run.typed_ahead;
        if (write(terminal, ahead.data(), ahead.size()) != static_cast<ssize_t>(ahead.size()) ||
            !wait_for(terminal, screen, at, echoed(ahead))) {
            std::perror("pty_session: typing ahead");
            return false;
        }
    }
    int input = -1;
    if (run.input_file) {
        char input_path[] = "/tmp/pty_session_input_XXXXXX";
        input = mkstemp(input_path);
        const std::string& held = *run.input_file;
        if (input < 0 ||
            write(input, held.data(), held.size()) != static_cast<ssize_t>(held.size()) ||
            lseek(input, 0, SEEK_SET) != 0) {
            std::perror("pty_session: input file");
            return false;
        }
        unlink(input_path);
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("pty_session: fork");
        return false;
    }
    if (child == 0) {
        setsid();
        const int side = open(device.c_str(), O_RDWR);
        if (side < 0) _exit(126);
        dup2(input >= 0 ? input : side, 0);
        dup2(side, 1);
        dup2(side, 2);
        close(side);
        close(terminal);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }

    if (input >= 0) close(input);
    std::string echo;  // the terminal echoes each typed line, its line end as "\r\n"
    bool passed = true;
    bool ended_early = false;
    for (const step& s : run.steps) {
        const std::string expected = echo + s.expect;
        if (!wait_for(terminal, screen, at, expected)) {
            std::cout << run.name << ": expected on screen while the program waits:\n"
                      << shown(expected) << "\n--- the screen from the last step on:\n"
                      << shown(screen.substr(at)) << "\n";
            passed = false;
            break;
        }
        echo.clear();
        if (!s.type) {
            ended_early = &s != &run.steps.back();
            break;
        }
        echo = echoed(*s.type) + (s.enter ? "\r\n" : "");
        const std::string line = *s.type + (s.enter ? "\n" : "");
        if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::perror("pty_session: write");
            passed = false;
            break;
        }
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::cout << run.name << ": the program did not end after its last answer\n";
            close(terminal);
            return false;
        }
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            if (got > 0) {
                screen.append(buffer, static_cast<std::size_t>(got));
            } else {
                usleep(10000);
            }
        }
    }
    // What the program wrote after the last step is checked too: nothing but the echo of the
    // last answer typed.
    for (char buffer[4096];;) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0) break;
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        screen.append(buffer, static_cast<std::size_t>(got));
    }
    if (passed && !ended_early && screen.substr(at) != echo) {
        std::cout << run.name << ": after its last step the program wrote:\n"
                  << shown(screen.substr(at)) << "\n--- where only this was expected:\n"
                  << shown(echo) << "\n";
        passed = false;
    }
    // Each message line on screen fits 80 columns as the terminal counts them.
    for (std::size_t start = 0; start < screen.size();) {
        std::size_t end = screen.find("\r\n", start);
        if (end == std::string::npos) end = screen.size();
        const std::string_view line = std::string_view(screen).substr(start, end - start);
        if (must_fit(line) && terminal_columns(line) > message_columns) {
            std::cout << run.name << ": a message line of " << terminal_columns(line)
                      << " columns: " << line << "\n";
            passed = false;
        }
        start = end + 2;
    }
    if (passed && !(WIFEXITED(status) && WEXITSTATUS(status) == run.status)) {
        std::cout << run.name << ": the program ended with status " << status << ", not "
                  << run.status << "\n";
        passed = false;
    }
    close(terminal);
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pty_session BINARY\n";
        return 2;
    }
    int failed = 0;
    for (const session& run : sessions) {
        if (run_session(argv[1], run)) {
            std::cout << run.name << ": passed\n";
        } else {
            failed = 1;
        }
    }
    return failed;
}
