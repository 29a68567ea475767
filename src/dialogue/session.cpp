#include "dialogue/session.h"

#include <cerrno>
#include <istream>
#include <ostream>
#include <string>

session::session(std::istream& input, std::ostream& output, std::ostream& errors,
                 const console& screen)
    : in(input), out(output), err(errors), where(screen) {}

namespace {

// Where the terminal's echo shows on the line that a prompt leaves open.
bool echo_meets_prompts(const session& s) {
    return s.where.input_is_terminal && s.where.output_is_terminal && s.where.errors_join_output;
}

}  // namespace

void note_write_error(session& s) {
    // errno is cleared after each look, so what it holds at the next one was set by the
    // writes in between.
    if (!s.out && s.write_error < 0) s.write_error = errno;
    errno = 0;
}

void prompt(session& s, std::string_view text) {
    s.out << text;
    if (s.where.errors_join_output) s.line_open = true;
}

void print_lines(session& s, std::string_view text) {
    // Each line end flushes, as the dialogue defines it.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        s.out << text.substr(0, end) << std::endl;
        text.remove_prefix(end + 1);
    }
    s.out << text;
    if (s.where.errors_join_output) s.line_open = !text.empty();
}

void report(session& s, const std::string& message) {
    s.out.flush();
    note_write_error(s);
    if (s.line_open) s.err << '\n';
    s.err << message << std::endl;
    s.line_open = false;
}

namespace {

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int end_of_input = std::char_traits<char>::eof();

void end_input(session& s) {
    s.ended = true;
    if (s.in.bad()) {
        s.read_error = errno > 0 ? errno : -1;
    } else if (s.where.input_error != nullptr) {
        s.read_error = s.where.input_error();
    }
    // At a terminal, input that ends inside a line leaves the cursor after its echo; the
    // line end that ends it goes where messages are seen.
    if (s.where.input_is_terminal && s.inside_line && s.where.error_is_terminal) {
        s.err << std::endl;
        s.line_open = false;
    }
}

int peek_char(session& s) {
    if (s.ended) return end_of_input;
    const int c = s.in.peek();
    if (c == end_of_input) end_input(s);
    return c;
}

// Takes the character that peek_char showed. At a terminal, the first character of a line
// means that the line was typed and ended with Enter, which the terminal echoed: after the
// prompt, closing its line, unless the line was typed ahead.
void take_char(session& s, int c) {
    s.in.get();
    if (!s.inside_line && echo_meets_prompts(s) && !s.line_typed_ahead) s.line_open = false;
    s.read_any = true;
    s.inside_line = c != '\n';
    if (c == '\n') ++s.line;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Text saved as UTF-16 has a NUL byte beside each digit.
bool looks_like_utf16(std::string_view entry) {
    for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
        const bool digit_first = entry[i] >= '0' && entry[i] <= '9';
        const bool digit_second = entry[i + 1] >= '0' && entry[i + 1] <= '9';
        if ((digit_first && entry[i + 1] == '\0') || (entry[i] == '\0' && digit_second)) {
            return true;
        }
    }
    return false;
}

// Skips white space to the next entry and holds it; false when input ends first.
bool next_entry(session& s) {
    for (;;) {
        s.entry.clear();
        s.at = 0;
        s.entry_too_long = false;
        int c = peek_char(s);
        for (; c != end_of_input && is_blank(c); c = peek_char(s)) take_char(s, c);
        if (c == end_of_input) return false;
        const bool first_of_input = !s.read_any;
        s.entry_line = s.line;
        for (; c != end_of_input && !is_blank(c); c = peek_char(s)) {
            take_char(s, c);
            if (s.entry.size() < max_entry_bytes) {
                s.entry += static_cast<char>(c);
            } else {
                s.entry_too_long = true;
            }
        }
        // Editors on Windows start a UTF-8 file with a byte order mark.
        if (first_of_input && starts_with(s.entry, "\xef\xbb\xbf")) {
            s.entry.erase(0, 3);
            if (s.entry.empty()) continue;
        }
        s.entry_utf16 = (first_of_input &&
                         (starts_with(s.entry, "\xff\xfe") || starts_with(s.entry, "\xfe\xff"))) ||
                        looks_like_utf16(s.entry);
        return true;
    }
}

}  // namespace

bool at_next_value(session& s) {
    note_write_error(s);
    // A line already waiting before the prompt goes out was echoed before it: asked before
    // the flush, so that a line typed once the prompt shows is never taken for one. Only a
    // terminal is asked, and only while a prompt's line is open.
    if (s.line_open && echo_meets_prompts(s)) {
        s.line_typed_ahead = s.where.line_waiting != nullptr && s.where.line_waiting();
    }
    s.out.flush();
    note_write_error(s);
    return s.at < s.entry.size() || next_entry(s);
}

std::size_t last_input_line(const session& s) {
    return s.inside_line || s.line == 1 ? s.line : s.line - 1;
}

std::string_view unread(const session& s) { return std::string_view(s.entry).substr(s.at); }

bool drop_rest_of_line(session& s) {
    s.at = s.entry.size();
    bool more = false;
    int c = 0;
    while (s.inside_line && (c = peek_char(s)) != end_of_input) {
        take_char(s, c);
        if (!is_blank(c)) more = true;
    }
    return more;
}
