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
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int wait_ms = 5000;

struct step {
    std::string expect;  // what must come on screen next, after the echo of the last answer
    const char* type;    // then typed; nothing when the program ends there
    // Typed with Enter after it; without, it is typed as it stands (Ctrl-D is "\x04").
    bool enter = true;
};

struct session {
    const char* name;
    std::vector<step> steps;
    int status = 0;                    // the program's exit status
    const char* input_file = nullptr;  // standard input from a file holding this instead
    // Typed, or pasted, before the program starts: the terminal echoes it at once.
    const char* typed_ahead = nullptr;
};

// A terminal turns each line end the program writes into "\r\n".
const std::string banner =
    "\r\n\r\n================================================================================"
    "\t\t\t\tVantorel\r\n"
    "================================================================================\r\n"
    "Enter cost/box of bullets (projectiles): $";
const std::string advice =
    "With reloading you can sometimes reload shot factory brass\r\n"
    "or you can usually buy brass in bulk.\r\n\r\n"
    "Will you be buying brass in bulk? (Y/N): ";
std::string estimate(const std::string& printed) {
    return "\r\n====================================================\r\n"
           "Estimated cost for this loading is: $" +
           printed +
           "\r\n====================================================\r\n\r\n"
           "Again? (Y/N): ";
}
const std::string after_the_price =
    "Enter number of bullets/box: Enter cost/can of powder: $"
    "Enter number of lbs. of powder in can: Enter cost/box of primers: $"
    "Enter number of primers/box: Enter grains of powder in the load: "
    "Enter average number of reloads you get per casing: " +
    advice;
const std::string factory_prompts =
    "Enter cost of box of factory rounds: $Enter number of rounds/box: ";

// The key that ends input here, on a POSIX system.
const std::string stop_key = "Ctrl-D";

const std::vector<session> sessions = {
    // One answer typed with its dollar sign and one slip on an answer that came from a line
    // typed earlier.
    {"unreadable_entries",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "100"},
         {"Enter cost/can of powder: $", "$27.99"},
         // Typed at the prompt: the terminal's echo of the line end already began a new line.
         {"vantorel: powder can cost: cannot read \"$27.99\"; type 27.99\r\n"
          "Enter cost/can of powder: $",
          "27.99"},
         {"Enter number of lbs. of powder in can: ", "1"},
         {"Enter cost/box of primers: $", "4.5 100 $24.5"},
         // The grains prompt is answered from that line, so the message starts a line of its
         // own.
         {"Enter number of primers/box: Enter grains of powder in the load: \r\n"
          "vantorel: grains/load: cannot read \"$24.5\"; type 24.5\r\n"
          "Enter grains of powder in the load: ",
          "24.5"},
         {"Enter average number of reloads you get per casing: ", "8"},
         {advice, "n"},
         {"Enter cost of box of factory rounds: $", "22"},
         {"Enter number of rounds/box: ", "20"},
         {estimate("0.465465"), "n"},
     }},
    // A pasted line with an unreadable entry: what to type for it, and that what is dropped
    // with it must be typed again too.
    {"pasted_line",
     {
         {banner, "18.5 100 $27.99 1 4.5 100 24.5 8"},
         {"Enter number of bullets/box: Enter cost/can of powder: $\r\n"
          "vantorel: powder can cost: cannot read \"$27.99\"; type 27.99;\r\n"
          "vantorel: type the answers after it again\r\n"
          "Enter cost/can of powder: $",
          "27.99 1 4.5 100 24.5 8 n 22 20"},
         {"Enter number of lbs. of powder in can: Enter cost/box of primers: $"
          "Enter number of primers/box: Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              advice + factory_prompts + estimate("0.465465"),
          "n"},
     }},
    // Thousands typed for a count: the next question is asked and cannot read ",000", then the
    // count is asked again, and its answer makes the estimate.
    {"thousands_asked_again",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "1,000"},
         {"Enter cost/can of powder: $\r\n"
          "vantorel: bullets/box: cannot read \"1,000\"; type 1000\r\n"
          "Enter number of bullets/box: ",
          "100"},
         {"Enter cost/can of powder: $", "27.99"},
         {"Enter number of lbs. of powder in can: ", "1"},
         {"Enter cost/box of primers: $", "4.5"},
         {"Enter number of primers/box: ", "100"},
         {"Enter grains of powder in the load: ", "24.5"},
         {"Enter average number of reloads you get per casing: ", "8"},
         {advice, "n"},
         {"Enter cost of box of factory rounds: $", "22"},
         {"Enter number of rounds/box: ", "20"},
         {estimate("0.465465"), "n"},
     }},
    // Digits typed to the bulk-brass question: the 2 is a no, and the 0 the factory price.
    {"digits_to_the_bulk_question",
     {
         {banner, "18.5 100 27.99 1 4.5 100 24.5 8"},
         {after_the_price, "20"},
         {"vantorel: bulk brass: took \"2\" as a no; \"0\" goes to factory box cost\r\n" +
              factory_prompts,
          "20"},
         {estimate("0.327965"), "n"},
     }},
    // A second point in a price, a slash and a unit: each said as it is read.
    {"cut_short",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "100"},
         {"Enter cost/can of powder: $", "27..99"},
         {"vantorel: powder can cost: took \"27.\"; \".99\" goes to lbs. of powder\r\n"
          "Enter number of lbs. of powder in can: Enter cost/box of primers: $",
          "4.5"},
         {"Enter number of primers/box: ", "100"},
         {"Enter grains of powder in the load: ", "24.5"},
         {"Enter average number of reloads you get per casing: ", "8lb"},
         {"vantorel: reloads per casing: took \"8\"; \"lb\" goes to bulk brass\r\n" + advice +
              "\r\nvantorel: bulk brass: \"lb\" is taken as a no; only Y or y is a yes\r\n"
              "Enter cost of box of factory rounds: $",
          "22"},
         {"Enter number of rounds/box: ", "20"},
         {estimate("0.462955"), "y"},
         {banner, "18.5 100 27.99 1/2 4.5"},
         {"Enter number of bullets/box: Enter cost/can of powder: $"
          "Enter number of lbs. of powder in can: Enter cost/box of primers: $\r\n"
          "vantorel: lbs. of powder: cannot read \"1/2\"; use digits and one \".\";\r\n"
          "vantorel: type the answers after it again\r\n"
          "Enter number of lbs. of powder in can: ",
          "1 4.5 100 24.5 8 n 22 1,000"},
         {"Enter cost/box of primers: $Enter number of primers/box: "
          "Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              advice + factory_prompts +
              "\r\nvantorel: rounds/box: took \"1\"; \",000\" goes to again\r\n" +
              estimate("3.07796") +
              "\r\nvantorel: again: \",000\" is taken as a no; only Y or y is a yes\r\n",
          nullptr},
     }},
    // Keys that edit a line elsewhere: named, not quoted, and a no at a yes/no question. The
    // terminal echoes the escape as "^[".
    {"arrow_keys",
     {
         {banner, "\x1b[A"},
         {"vantorel: bullet box cost: arrow keys do not recall or edit entries here\r\n"
          "Enter cost/box of bullets (projectiles): $",
          "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20"},
         {after_the_price + factory_prompts + estimate("0.465465"), "\x1b[A"},
         {"vantorel: again: took the Up arrow key as a no\r\n", nullptr},
     }},
    // A word to stop is told the key, and the key stops the run at the first question.
    {"stop_word_then_the_stop_key",
     {
         {banner, "quit"},
         {"vantorel: bullet box cost: cannot read \"quit\"; to stop, type " + stop_key +
              "\r\n"
              "Enter cost/box of bullets (projectiles): $",
          "\x04", false},
         {"\r\n", nullptr},
     }},
    // Input that ends inside a line: what follows starts on a new line.
    {"input_ends_inside_a_line",
     {
         {banner, "18.5\x04\x04", false},
         {"\r\nEnter number of bullets/box: \r\n"
          "vantorel: input ended at bullets/box, before the last entry;\r\n"
          "vantorel: no estimate was made\r\n",
          nullptr},
     },
     1},
    // A load file, with prompts and messages on the screen: nothing is echoed, and the line
    // end that ends the run's output closes the prompt, so the messages follow it on lines
    // of their own, with no empty line between them.
    {"load_file_to_the_screen",
     {
         {banner + "Enter number of bullets/box: Enter cost/can of powder: $\r\n"
                   "vantorel: line 3: powder can cost: cannot read \"$27.99\"; type 27.99\r\n"
                   "vantorel: the run ends here, as input is not a terminal; no estimate was "
                   "made\r\n",
          nullptr},
     },
     1,
     "18.5\n100\n$27.99\n1\n"},
    // An estimate that is not a number: the advice can be followed from where the person is,
    // at Again?.
    {"zero_bullets_then_again",
     {
         {banner, "18.5 0 27.99 1 4.5 100 24.5 8 n 22 20"},
         {after_the_price + factory_prompts +
              "\r\nvantorel: the estimate is inf (infinite), as bullets/box is 0;\r\n"
              "vantorel: answer y to Again? and give it a number above 0\r\n" +
              estimate("inf"),
          "y"},
         {banner, "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20"},
         {after_the_price + factory_prompts + estimate("0.465465"), "n"},
     }},
    // Every entry 0: the longest message there is, on lines of 80 columns or fewer.
    {"every_entry_zero",
     {
         {banner, "0 0 0 0 0 0 0 0 n 0 0"},
         {after_the_price + factory_prompts +
              "\r\nvantorel: the estimate is -nan (not a number), as bullets/box, lbs. of "
              "powder,\r\n"
              "vantorel: primers/box, rounds/box and reloads per casing are 0;\r\n"
              "vantorel: answer y to Again? and give them numbers above 0\r\n" +
              estimate("-nan"),
          "n"},
     }},
    // A whole session pasted at once: the terminal echoes it all before the program writes
    // the prompts that it answers, so the message starts a new line after the prompt.
    {"pasted_session",
     {
         {"18.5\r\n100\r\n27.99\r\n1\r\n4.5\r\n100\r\n24.5\r\n8\r\nyes\r\n22\r\n20\r\nn\r\n" +
              banner + after_the_price +
              "\r\nvantorel: bulk brass: \"yes\" is taken as a yes\r\n"
              "Enter cost of package of brass: $Enter number of casings/package: " +
              estimate("0.465465"),
          nullptr},
     },
     0,
     nullptr,
     "18.5\n100\n27.99\n1\n4.5\n100\n24.5\n8\nyes\n22\n20\nn\n"},
    // A unit after a number: told as such, and the question whose read failed asked again.
    {"unit_after_a_number",
     {
         {banner, "18.5 100 27.99 1 lb"},
         {"Enter number of bullets/box: Enter cost/can of powder: $"
          "Enter number of lbs. of powder in can: Enter cost/box of primers: $\r\n"
          "vantorel: primer box cost: cannot read \"lb\", which looks like a unit typed after\r\n"
          "vantorel: lbs. of powder; numbers are typed without units\r\n"
          "Enter cost/box of primers: $",
          "4.5 100 24.5 8 n 22 20"},
         {"Enter number of primers/box: Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              advice + factory_prompts + estimate("0.465465"),
          "n"},
     }},
    // A thousand typed with a space: noted at once, with how to put the pass right, which
    // then works.
    {"thousands_with_a_space",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "1 000"},
         {"Enter cost/can of powder: $\r\n"
          "vantorel: bullets/box: \"1\" and \"000\" were taken as two answers;\r\n"
          "vantorel: for 1000, type it with no space;\r\n"
          "vantorel: to put this pass right, finish it and answer y to Again?\r\n"
          "Enter number of lbs. of powder in can: ",
          "1 4.5 100 24.5 8 n 22 20"},
         {"Enter cost/box of primers: $Enter number of primers/box: "
          "Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              advice + factory_prompts + estimate("18.6825"),
          "y"},
         {banner, "18.5 1000 27.99 1 4.5 100 24.5 8 n 22 20"},
         {after_the_price + factory_prompts + estimate("0.298965"), "nope"},
         // A word at Again? is said as it was taken.
         {"vantorel: again: \"nope\" is taken as a no\r\n", nullptr},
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
    if (run.typed_ahead != nullptr) {
        const std::size_t size = std::strlen(run.typed_ahead);
        if (write(terminal, run.typed_ahead, size) != static_cast<ssize_t>(size)) {
            std::perror("pty_session: typing ahead");
            return false;
        }
    }
    int input = -1;
    if (run.input_file != nullptr) {
        char input_path[] = "/tmp/pty_session_input_XXXXXX";
        input = mkstemp(input_path);
        const std::size_t size = std::strlen(run.input_file);
        if (input < 0 || write(input, run.input_file, size) != static_cast<ssize_t>(size) ||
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

    std::string screen;
    std::size_t at = 0;
    if (input >= 0) close(input);
    std::string echo;  // the terminal echoes each typed line, its line end as "\r\n"
    bool passed = true;
    for (const step& s : run.steps) {
        const std::string expected = echo + s.expect;
        if (!wait_for(terminal, screen, at, expected)) {
            std::cout << run.name << ": expected on screen while the program waits:\n"
                      << shown(expected) << "\n--- the screen from the last step on:\n"
                      << shown(screen.substr(at)) << "\n";
            passed = false;
            break;
        }
        if (s.type == nullptr) break;
        echo = echoed(s.type) + (s.enter ? "\r\n" : "");
        const std::string line = std::string(s.type) + (s.enter ? "\n" : "");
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
        char buffer[4096];
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 50) > 0 && read(terminal, buffer, sizeof buffer) <= 0) {
            usleep(10000);
        }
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
