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
    const char* type;    // then typed, with its line end; nothing when the program ends there
};

// Each session ends with the program's status 0.
struct session {
    const char* name;
    std::vector<step> steps;
};

// A terminal turns each line end the program writes into "\r\n".
const char* const banner =
    "\r\n\r\n================================================================================"
    "\t\t\t\tVantorel\r\n"
    "================================================================================\r\n"
    "Enter cost/box of bullets (projectiles): $";
const char* const advice =
    "With reloading you can sometimes reload shot factory brass\r\n"
    "or you can usually buy brass in bulk.\r\n\r\n"
    "Will you be buying brass in bulk? (Y/N): ";
const char* const estimate_0_465465 =
    "\r\n====================================================\r\n"
    "Estimated cost for this loading is: $0.465465\r\n"
    "====================================================\r\n\r\n"
    "Again? (Y/N): ";

const std::vector<session> sessions = {
    // One answer typed with its dollar sign and one slip on an answer that came from a line
    // typed earlier.
    {"unreadable_entries",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "100"},
         {"Enter cost/can of powder: $", "$27.99"},
         // Typed at the prompt: the terminal's echo of the line end already began a new line.
         {"vantorel: cost/can of powder: cannot read \"$27.99\" as a number; type digits only, "
          "such as 24.99\r\n"
          "Enter cost/can of powder: $",
          "27.99"},
         {"Enter number of lbs. of powder in can: ", "1"},
         {"Enter cost/box of primers: $", "4.5 100 x"},
         // The grains prompt is answered from that line, so the message starts a line of its
         // own.
         {"Enter number of primers/box: Enter grains of powder in the load: \r\n"
          "vantorel: grains of powder in the load: cannot read \"x\" as a number; type digits "
          "only, such as 24.99\r\n"
          "Enter grains of powder in the load: ",
          "24.5"},
         {"Enter average number of reloads you get per casing: ", "8"},
         {advice, "n"},
         {"Enter cost of box of factory rounds: $", "22"},
         {"Enter number of rounds/box: ", "20"},
         {estimate_0_465465, "n"},
     }},
    // A pasted line with an unreadable entry: what is dropped with it is said, and asked for.
    {"pasted_line",
     {
         {banner, "18.5 100 $27.99 1 4.5 100 24.5 8"},
         {"Enter number of bullets/box: Enter cost/can of powder: $\r\n"
          "vantorel: cost/can of powder: cannot read \"$27.99\" as a number; type digits only, "
          "such as 24.99; the rest of its line, \"1 4.5 100 24.5 8\", is dropped and must be "
          "typed again\r\n"
          "Enter cost/can of powder: $",
          "27.99 1 4.5 100 24.5 8 n 22 20"},
         {"Enter number of lbs. of powder in can: Enter cost/box of primers: $"
          "Enter number of primers/box: Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              std::string(advice) + "Enter cost of box of factory rounds: $" +
              "Enter number of rounds/box: " + estimate_0_465465,
          "n"},
     }},
    // Digits typed to the bulk-brass question: the 2 is a no, and the 0 the factory price.
    {"digits_to_the_bulk_question",
     {
         {banner, "18.5 100 27.99 1 4.5 100 24.5 8"},
         {"Enter number of bullets/box: Enter cost/can of powder: $"
          "Enter number of lbs. of powder in can: Enter cost/box of primers: $"
          "Enter number of primers/box: Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              std::string(advice),
          "20"},
         {"vantorel: buying brass in bulk (Y/N): took \"2\" from \"20\" as a no, as only Y or y "
          "is a yes; \"0\" is left to answer the next question, cost of box of factory rounds\r\n"
          "Enter cost of box of factory rounds: $Enter number of rounds/box: ",
          "20"},
         {"\r\n====================================================\r\n"
          "Estimated cost for this loading is: $0.327965\r\n"
          "====================================================\r\n\r\n"
          "Again? (Y/N): ",
          "n"},
     }},
    // A second point in a price, a slash and a unit: each said as it is read.
    {"cut_short",
     {
         {banner, "18.5"},
         {"Enter number of bullets/box: ", "100"},
         {"Enter cost/can of powder: $", "27..99"},
         {"vantorel: cost/can of powder: read \"27.\" from \"27..99\", as a number has one "
          "decimal point, before any exponent; \".99\" is left to answer the next question, "
          "number of lbs. of powder in can\r\n"
          "Enter number of lbs. of powder in can: Enter cost/box of primers: $",
          "4.5"},
         {"Enter number of primers/box: ", "100"},
         {"Enter grains of powder in the load: ", "24.5"},
         {"Enter average number of reloads you get per casing: ", "8lb"},
         {"vantorel: average number of reloads you get per casing: read \"8\" from \"8lb\"; "
          "\"lb\" is left to answer the next question, buying brass in bulk (Y/N)\r\n" +
              std::string(advice) +
              "\r\nvantorel: buying brass in bulk (Y/N): took \"l\" from \"lb\" as a no, as "
              "only Y or y is a yes; the rest, \"b\", is skipped\r\n"
              "Enter cost of box of factory rounds: $",
          "22"},
         {"Enter number of rounds/box: ", "20"},
         {"\r\n====================================================\r\n"
          "Estimated cost for this loading is: $0.462955\r\n"
          "====================================================\r\n\r\n"
          "Again? (Y/N): ",
          "y"},
         {banner, "18.5 100 27.99 1/2 4.5"},
         {"Enter number of bullets/box: Enter cost/can of powder: $"
          "Enter number of lbs. of powder in can: \r\n"
          "vantorel: number of lbs. of powder in can: read \"1\" from \"1/2\"; \"/2\" cannot "
          "answer the next question, cost/box of primers, and is dropped; the rest of its "
          "line, \"4.5\", is dropped and must be typed again\r\n"
          "Enter cost/box of primers: $",
          "4.5 100 24.5 8 n 22 1,000"},
         {"Enter number of primers/box: Enter grains of powder in the load: "
          "Enter average number of reloads you get per casing: " +
              std::string(advice) +
              "Enter cost of box of factory rounds: $Enter number of rounds/box: \r\n"
              "vantorel: number of rounds/box: read \"1\" from \"1,000\", as a \",\" ends a "
              "number (type no thousands separators); \",000\" is left to answer the next "
              "question, again (Y/N)\r\n"
              "\r\n====================================================\r\n"
              "Estimated cost for this loading is: $3.07796\r\n"
              "====================================================\r\n\r\n"
              "Again? (Y/N): \r\n"
              "vantorel: again (Y/N): took \",\" from \",000\" as a no, as only Y or y is a "
              "yes\r\n",
          nullptr},
     }},
};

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
    const pid_t child = fork();
    if (child < 0) {
        std::perror("pty_session: fork");
        return false;
    }
    if (child == 0) {
        setsid();
        const int side = open(device.c_str(), O_RDWR);
        if (side < 0) _exit(126);
        dup2(side, 0);
        dup2(side, 1);
        dup2(side, 2);
        close(side);
        close(terminal);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }

    std::string screen;
    std::size_t at = 0;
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
        echo = std::string(s.type) + "\r\n";
        const std::string line = std::string(s.type) + "\n";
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
    if (passed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::cout << run.name << ": the program ended with status " << status << ", not 0\n";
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
