#include "dialogue/messages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <locale>
#include <numeric>
#include <string>

#include "dialogue/quoting.h"
#include "unicode_tables.h"

namespace {

constexpr std::string_view program = "vantorel: ";
// The start of a message's further lines: two blanks more than its first line's, so that a
// line that goes on a message is not read as a message of its own.
constexpr std::string_view continued = "vantorel:   ";

// A blank that fitted() does not break a line at, as inside an entry's name. quote() spells
// every control byte typed, so none of them stands in a message as itself.
constexpr char unbroken_blank = '\x1f';

std::string unbroken(std::string_view words) {
    std::string kept(words);
    std::replace(kept.begin(), kept.end(), ' ', unbroken_blank);
    return kept;
}

std::string about(const entry_place& place) {
    std::string start(program);
    if (place.line > 0) start += "line " + std::to_string(place.line) + ": ";
    return start.append(unbroken(place.name)).append(": ");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <std::size_t size>
bool listed(const unicode_tables::range (&table)[size], char32_t c) {
    const unicode_tables::range* const end = table + size;
    const unicode_tables::range* const after = std::upper_bound(
        table, end, c,
        [](char32_t value, const unicode_tables::range& r) { return value < r.first; });
    return after != table && c <= (after - 1)->last;
}

// The character that starts at text[at], and how many bytes it takes. What is not
// well-formed UTF-8 counts as one byte of its own.
struct character {
    char32_t code = 0;
    std::size_t length = 1;
};
character character_at(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte < 0xc0 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
    if (length == 1 || at + length > text.size()) return {byte, 1};
    char32_t code = byte & (0x7fU >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0U) != 0x80) return {byte, 1};
        code = (code << 6) | (next & 0x3fU);
    }
    return {code, length};
}

// The bytes of a currency sign that text starts with: one of Unicode's ("$", "€", "£"), or
// the letters of a country before a dollar sign ("US$", "C$"). 0 when it starts with none.
std::size_t currency_before(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && letters < 3 && text[letters] >= 'A' && text[letters] <= 'Z') {
        ++letters;
    }
    if (letters > 0 && letters < text.size() && text[letters] == '$') return letters + 1;
    if (text.empty()) return 0;
    const character c = character_at(text, 0);
    return listed(unicode_tables::currency, c.code) ? c.length : 0;
}

// The bytes of a currency sign that text ends with ("25€", "25$").
std::size_t currency_after(std::string_view text) {
    std::size_t at = text.size();
    // Back over the bytes that go on a character, to the one that starts it.
    while (at > 0 && text.size() - at < 4 &&
           (static_cast<unsigned char>(text[at - 1]) & 0xc0U) == 0x80) {
        --at;
    }
    if (at == 0) return 0;
    const character c = character_at(text, at - 1);
    const bool last = at - 1 + c.length == text.size();
    return last && listed(unicode_tables::currency, c.code) ? c.length : 0;
}

std::size_t digits_from(const std::string& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - from;
}

// What somebody who typed text most likely meant, when that can be told: the number without
// a dollar sign, without thousands separators, with a decimal point for a decimal comma in a
// price ("24,99"), or a count without the point it ends with. Empty when no such number reads.
std::string likely_meant(std::string_view typed, number_kind kind) {
    std::string text(typed);
    text.erase(0, currency_before(text));
    text.erase(text.size() - currency_after(text));
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos && comma > 0 && is_digit(text[comma - 1])) {
        const std::size_t after = digits_from(text, comma + 1);
        const bool decimal_comma = kind == number_kind::real && (after == 1 || after == 2) &&
                                   comma + 1 + after == text.size() &&
                                   text.find('.') == std::string::npos;
        if (decimal_comma) {
            text[comma] = '.';
        } else {
            // Separators between groups of three digits, or one that ends the number.
            std::string joined;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const bool separates = text[i] == ',' && i > 0 && is_digit(text[i - 1]) &&
                                       (i + 1 == text.size() || digits_from(text, i + 1) == 3);
                if (!separates) joined += text[i];
            }
            text = joined;
        }
    }
    if (kind == number_kind::count && !text.empty() && text.back() == '.') text.pop_back();
    if (text.empty() || text == typed || !reads_whole(kind, text)) return {};
    return text;
}

// At a terminal the answers typed after a dropped entry on its line are dropped with it.
std::string answers_after(bool rest_dropped) {
    return rest_dropped ? "; type the answers after it again" : "";
}

// The columns a character takes on a terminal: none for a mark that combines with the one
// before it, two for the wide characters of East Asian scripts and for emoji, one for the
// others that quote() lets stand.
std::size_t columns_of(char32_t c) {
    if (listed(unicode_tables::zero_width, c)) return 0;
    return listed(unicode_tables::wide, c) ? 2 : 1;
}

}  // namespace

// A variation selector 16 shows the emoji before it as a picture, two columns wide.
std::size_t terminal_columns(std::string_view text) {
    constexpr char32_t emoji_selector = 0xfe0f;
    std::size_t columns = 0;
    bool narrow_emoji_before = false;
    for (std::size_t i = 0; i < text.size();) {
        const character c = character_at(text, i);
        const std::size_t width =
            c.code == emoji_selector && narrow_emoji_before ? 1 : columns_of(c.code);
        narrow_emoji_before = width == 1 && listed(unicode_tables::emoji, c.code);
        columns += width;
        i += c.length;
    }
    return columns;
}

namespace {

// What to type instead of an entry that cannot be read, after its quote: its limit, the key
// that stops (at a terminal, where somebody can press it), the number most likely meant, or
// what a number may hold.
std::string what_to_type(const entry_place& place, std::string_view typed, number_kind kind,
                         reading why) {
    const bool negative = !typed.empty() && typed.front() == '-';
    if (why == reading::out_of_range) {
        if (kind == number_kind::real) {
            return negative ? "; it is below -1.8e308" : "; it is over 1.8e308";
        }
        return negative ? "; the least is -2147483648" : "; the most is 2147483647";
    }
    if (!place.stop.empty() && looks_like_leaving(typed)) return "; " + std::string(place.stop);
    if (const std::string meant = likely_meant(typed, kind); !meant.empty()) {
        return "; type " + meant;
    }
    return kind == number_kind::real ? "; use digits and one \".\"" : "; use digits only";
}

// A message as lines of at most message_columns each, each line after the first starting
// with "vantorel:   ". It breaks between its clauses (each ends in ";") where they fit, and
// between words where one clause is longer than a line, never inside a quote, a name, or
// before or inside brackets. A word longer than a line, which only a long quote makes, stands
// on a line of its own.
std::string fitted(const std::string& message) {
    struct word {
        std::string_view text;
        std::size_t columns;
    };
    std::vector<std::vector<word>> clauses(1);
    const std::string_view text = std::string_view(message).substr(program.size());
    bool quoted = false;
    bool bracketed = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i < text.size() && !quoted && (text[i] == '(' || text[i] == ')')) {
            bracketed = text[i] == '(';
        }
        // What stands in brackets stays with the word before it: "c (line 6)".
        const bool brackets_follow = i + 1 < text.size() && text[i + 1] == '(';
        if (i < text.size() && (text[i] != ' ' || quoted || bracketed || brackets_follow)) {
            continue;
        }
        if (i > start) {
            const std::string_view w = text.substr(start, i - start);
            clauses.back().push_back({w, terminal_columns(w)});
            if (w.back() == ';') clauses.emplace_back();
        }
        start = i + 1;
    }
    std::string lines(program);
    std::size_t columns = program.size();
    bool line_empty = true;
    const auto break_line = [&] {
        lines.append("\n").append(continued);
        columns = continued.size();
        line_empty = true;
    };
    const auto add = [&](const word& w) {
        if (!line_empty && columns + 1 + w.columns > message_columns) break_line();
        if (!line_empty) {
            lines += ' ';
            ++columns;
        }
        for (const char c : w.text) lines += c == unbroken_blank ? ' ' : c;
        columns += w.columns;
        line_empty = false;
    };
    for (const std::vector<word>& clause : clauses) {
        if (clause.empty()) continue;
        // Its words and the blanks between them.
        const std::size_t width =
            std::accumulate(clause.begin(), clause.end(), clause.size() - 1,
                            [](std::size_t sum, const word& w) { return sum + w.columns; });
        // A clause that fits on a line of its own, and not after what stands, starts one.
        const bool fits_alone = continued.size() + width <= message_columns;
        if (!line_empty && fits_alone && columns + 1 + width > message_columns) break_line();
        for (const word& w : clause) add(w);
    }
    return lines;
}

// Where a number's answer was kept though it may have been meant otherwise: the pass can be
// typed again.
constexpr std::string_view put_pass_right =
    "; to put this pass right, finish it and answer y to Again?";

// A word of letters after a number, and what the number was kept as.
std::string unit_kept(std::string_view number_name,  // NOLINT(bugprone-easily-swappable-parameters)
                      std::string_view number) {
    const std::string name = unbroken(number_name);
    return "; it looks like a unit typed after " + name + "; " + quote(number) + " was kept as " +
           name;
}

std::string pass_named(std::size_t pass) {
    return pass > 1 ? " for pass " + std::to_string(pass) : "";
}

}  // namespace

bool looks_like_leaving(std::string_view typed) {
    std::string word(typed);
    for (char& c : word) c = std::tolower(c, std::locale::classic());
    return word == "q" || word == "quit" || word == "exit";
}

std::string unreadable_number(const entry_place& place, std::string_view typed, number_kind kind,
                              reading why, bool rest_dropped) {
    return fitted(about(place) + "cannot read " + quote(typed) +
                  what_to_type(place, typed, kind, why) + answers_after(rest_dropped));
}

std::string unit_after_number(const entry_place& place, std::string_view typed,
                              std::string_view number_name, std::string_view number,
                              bool rest_dropped) {
    std::string message =
        about(place) + "cannot read " + quote(typed) + unit_kept(number_name, number);
    if (place.line == 0) message += put_pass_right;
    return fitted(message + answers_after(rest_dropped));
}

std::string unit_taken_as_reply(const entry_place& place, std::string_view typed,
                                std::string_view number_name, std::string_view number) {
    return fitted(about(place) + quote(typed) + " is taken as a no" +
                  unit_kept(number_name, number));
}

std::string not_a_reply(const entry_place& place, std::string_view typed, bool rest_dropped) {
    return fitted(about(place) + "cannot take " + quote(typed) + " as a reply; type y or n" +
                  answers_after(rest_dropped));
}

std::string key_at_number(const entry_place& place, const key_press& key, bool rest_dropped) {
    const std::string what = key.arrow ? "arrow keys do not recall or edit entries here"
                                       : unbroken(key.name) + " does not edit entries here";
    return fitted(about(place) + what + answers_after(rest_dropped));
}

std::string entry_too_long(const entry_place& place, bool rest_dropped) {
    return fitted(about(place) + "cannot read an entry over 1 MiB long" +
                  answers_after(rest_dropped));
}

std::string input_is_utf16(std::size_t line) {
    std::string message(program);
    if (line > 0) message += "line " + std::to_string(line) + ": ";
    return fitted(message + "the input is UTF-16; save it as UTF-8 or plain text");
}

std::string left_for_next(const entry_place& place, std::string_view taken, std::string_view left,
                          std::string_view next_name) {
    return fitted(about(place) + "took " + quote(taken) + "; " + quote(left) + " goes to " +
                  unbroken(next_name));
}

std::string two_answers(const entry_place& place, std::string_view number, std::string_view group) {
    std::string message = about(place) + quote(number) + " and " + quote(group) +
                          " were taken as two answers; for " + std::string(number) +
                          std::string(group) + ", type it with no space";
    if (place.line == 0) message += put_pass_right;
    return fitted(message);
}

std::string one_number_with_a_space(const entry_place& place, std::string_view number,
                                    std::string_view group, bool rest_dropped) {
    return fitted(about(place) + quote(number) + " and " + quote(group) +
                  " look like one number typed with a space; for " + std::string(number) +
                  std::string(group) + ", type it with no space" + answers_after(rest_dropped));
}

std::string below_zero(const entry_place& place, std::string_view taken) {
    return fitted(about(place) + quote(taken) + " is below 0; it is taken as typed");
}

std::string reply_taken_whole(const entry_place& place, std::string_view typed, bool yes,
                              bool ends_run) {
    std::string message =
        about(place) + quote(typed) + (yes ? " is taken as a yes" : " is taken as a no");
    if (!ends_run && !place.stop.empty() && looks_like_leaving(typed)) {
        return fitted(message + "; " + std::string(place.stop));
    }
    const char first = typed.empty() ? ' ' : typed.front();
    const bool plain = std::strchr("YyNn", first) != nullptr;
    return fitted(plain ? message : message + "; only Y or y is a yes");
}

std::string reply_left_for_next(const entry_place& place, std::string_view first, bool yes,
                                std::string_view left, std::string_view next_name) {
    return fitted(about(place) + "took " + quote(first) + (yes ? " as a yes; " : " as a no; ") +
                  quote(left) + " goes to " + unbroken(next_name));
}

std::string key_as_reply(const entry_place& place, const key_press& key) {
    return fitted(about(place) + "took " + unbroken(key.name) + " as a no");
}

std::string estimate_not_finite(std::string_view printed, bool not_a_number,
                                const std::vector<entry_place>& zero_divisors, bool at_terminal) {
    std::string message(program);
    // One entry from a file names its line as every message about an entry does; several
    // name theirs each.
    const bool one_line = zero_divisors.size() == 1 && zero_divisors.front().line > 0;
    if (one_line) message += "line " + std::to_string(zero_divisors.front().line) + ": ";
    message += "the estimate is " + std::string(printed) +
               (not_a_number ? " (not a number), as " : " (infinite), as ");
    if (zero_divisors.empty()) {
        message += "the entries are too large";
        if (at_terminal) message += "; answer y to Again? and type smaller ones";
        return fitted(message);
    }
    for (std::size_t i = 0; i < zero_divisors.size(); ++i) {
        if (i > 0) message += i + 1 == zero_divisors.size() ? " and " : ", ";
        message += unbroken(zero_divisors[i].name);
        if (!one_line && zero_divisors[i].line > 0) {
            message += " (line " + std::to_string(zero_divisors[i].line) + ")";
        }
    }
    const bool one = zero_divisors.size() == 1;
    message += one ? " is 0" : " are 0";
    if (at_terminal) {
        message += one ? "; answer y to Again? and give it a number above 0"
                       : "; answer y to Again? and give them numbers above 0";
    }
    return fitted(message);
}

std::string input_ended_inside_estimate(const entry_place& place, std::size_t pass) {
    std::string message(program);
    if (place.line > 0) message += "line " + std::to_string(place.line) + ": ";
    return fitted(message + "input ended at " + unbroken(place.name) +
                  ", before the last entry; no estimate was made" + pass_named(pass));
}

std::string run_ends_at_unreadable_entry(std::size_t pass) {
    return fitted(std::string(program) +
                  "the run ends here, as input is not a terminal; no estimate was made" +
                  pass_named(pass));
}

std::string cannot_read_input(const io_failure& failure) {
    std::string message = std::string(program) + "cannot read standard input";
    if (failure.reason > 0) message += std::string(": ") + std::strerror(failure.reason);
    return fitted(message);
}

std::string cannot_write_output(const io_failure& failure) {
    std::string message = std::string(program) + "cannot write to standard output";
    if (failure.reason > 0) message += std::string(": ") + std::strerror(failure.reason);
    return fitted(message);
}
