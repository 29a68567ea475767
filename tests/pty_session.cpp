// Runs the program at a pseudo-terminal, as a person at a keyboard would: each answer is
// typed only once its prompt is on screen, so a prompt left in a buffer while the program
// waits for input makes the session time out. It also shows where messages start at a
// terminal.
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
    const char* expect;  // what must come on screen next, after the echo of the last answer
    const char* type;    // then typed, with its line end
};

// A pass with one answer typed with its dollar sign and one slip on an answer that came
// from a line typed earlier. A terminal turns each line end the program writes into "\r\n".
const std::vector<step> session = {
    {"\r\n\r\n================================================================================"
     "\t\t\t\tVantorel\r\n"
     "================================================================================\r\n"
     "Enter cost/box of bullets (projectiles): $",
     "18.5"},
    {"Enter number of bullets/box: ", "100"},
    {"Enter cost/can of powder: $", "$27.99"},
    // Typed at the prompt: the terminal's echo of the line end already began a new line.
    {"vantorel: cannot read \"$27.99\" as a number; type digits only, such as 24.99\r\n"
     "Enter cost/can of powder: $",
     "27.99"},
    {"Enter number of lbs. of powder in can: ", "1"},
    {"Enter cost/box of primers: $", "4.5 100 x"},
    // The grains prompt is answered from that line, so the message starts a line of its own.
    {"Enter number of primers/box: Enter grains of powder in the load: \r\n"
     "vantorel: cannot read \"x\" as a number; type digits only, such as 24.99\r\n"
     "Enter grains of powder in the load: ",
     "24.5"},
    {"Enter average number of reloads you get per casing: ", "8"},
    {"With reloading you can sometimes reload shot factory brass\r\n"
     "or you can usually buy brass in bulk.\r\n\r\n"
     "Will you be buying brass in bulk? (Y/N): ",
     "n"},
    {"Enter cost of box of factory rounds: $", "22"},
    {"Enter number of rounds/box: ", "20"},
    {"\r\n====================================================\r\n"
     "Estimated cost for this loading is: $0.465465\r\n"
     "====================================================\r\n\r\n"
     "Again? (Y/N): ",
     "n"},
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pty_session BINARY\n";
        return 2;
    }
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
        std::perror("pty_session: no pseudo-terminal");
        return 1;
    }
    const std::string device = ptsname(terminal);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("pty_session: fork");
        return 1;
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
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }

    std::string screen;
    std::size_t at = 0;
    std::string echo;  // the terminal echoes each typed line, its line end as "\r\n"
    int failed = 0;
    for (const step& s : session) {
        const std::string expected = echo + s.expect;
        if (!wait_for(terminal, screen, at, expected)) {
            std::cout << "expected on screen while the program waits:\n"
                      << shown(expected) << "\n--- the screen from the last step on:\n"
                      << shown(screen.substr(at)) << "\n";
            failed = 1;
            break;
        }
        echo = std::string(s.type) + "\r\n";
        const std::string line = std::string(s.type) + "\n";
        if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::perror("pty_session: write");
            failed = 1;
            break;
        }
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::cout << "the program did not end after its last answer\n";
            return 1;
        }
        char buffer[4096];
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 50) > 0 && read(terminal, buffer, sizeof buffer) <= 0) {
            usleep(10000);
        }
    }
    if (failed == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::cout << "the program ended with status " << status << ", not 0\n";
        failed = 1;
    }
    close(terminal);
    return failed;
}
