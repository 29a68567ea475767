// The input side of a session: standard input, one entry at a time.
#include "input.h"

#include "dialogue/dialogue.h"

#include <cerrno>
#include <istream>
#include <streambuf>
#include <string>

namespace {

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int end_of_input = std::char_traits<char>::eof();

// broken: a read threw, as a stream buffer does when the system fails a read.
void end_input(session& s, bool broken) {
    s.ended = true;
    if (broken) {
        s.read_failure = {true, errno > 0 ? errno : 0};
    } else if (s.input_failure != nullptr) {
        s.read_failure = s.input_failure();
    }
    s.typed.ended_inside_line = s.typed_input && s.inside_line;
}

// Characters are read from the stream's buffer itself: istream's peek and get each build a
// sentry for every character, which costs more than all the rest of reading an entry. The
// output side flushes the prompts before each read, which the sentry would do through the
// stream tied to the input.
int peek_char(session& s) {
    if (s.ended) return end_of_input;
    std::streambuf* const buffer = s.in.rdbuf();
    int c = end_of_input;
    bool broken = false;
    if (buffer != nullptr) {
        try {
            c = buffer->sgetc();
        } catch (...) {
            broken = true;
        }
    }
    if (c == end_of_input) end_input(s, broken);
    return c;
}

// Takes the character that peek_char showed, which the buffer holds.
void take_char(session& s, int c) {
    s.in.rdbuf()->sbumpc();
    if (!s.inside_line) ++s.typed.begun;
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
        s.unread_from = 0;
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

bool at_next_value(session& s) { return s.unread_from < s.entry.size() || next_entry(s); }

int next_on_line(session& s) {
    if (s.unread_from < s.entry.size()) return static_cast<unsigned char>(s.entry[s.unread_from]);
    // A terminal hands over a line whole, so the rest of it is read without waiting; only
    // where the end-of-input key cut a line short after a blank does this wait for more, as
    // the next read would. (Not every C++ library tells how much its buffer holds.)
    for (;;) {
        if (s.ended) return end_of_input;
        const int c = peek_char(s);
        if (c == end_of_input || c == '\n') return end_of_input;
        if (!is_blank(c)) return c;
        take_char(s, c);
    }
}

bool at_next_value_on_line(session& s) {
    if (next_on_line(s) == end_of_input) return false;
    return s.unread_from < s.entry.size() || next_entry(s);
}

std::string_view unread(const session& s) {
    return std::string_view(s.entry).substr(s.unread_from);
}

void take_unread(session& s, std::size_t length) { s.unread_from += length; }

bool drop_rest_of_line(session& s) {
    s.unread_from = s.entry.size();
    bool more = false;
    int c = 0;
    while (s.inside_line && (c = peek_char(s)) != end_of_input) {
        take_char(s, c);
        if (!is_blank(c)) more = true;
    }
    return more;
}

std::size_t last_input_line(const session& s) {
    return s.inside_line || s.line == 1 ? s.line : s.line - 1;
}
