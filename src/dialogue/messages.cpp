#include "messages.h"

#include <cctype>
#include <cstring>
#include <locale>
#include <string>

#include "quoting.h"

namespace {

// The key that ends input, the way out that the dialogue itself offers besides "Again?".
#ifdef _WIN32
constexpr std::string_view stop_key = "Ctrl-Z, Enter";
#else
constexpr std::string_view stop_key = "Ctrl-D";
#endif

std::string about(const entry_place& at) {
    std::string start = "vantorel: ";
    if (at.line > 0) start += "line " + std::to_string(at.line) + ": ";
    return start.append(at.name).append(": ");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_from(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - at;
}

// What somebody who typed text most likely meant, when that can be told: the number without
// a dollar sign, without thousands separators, with a decimal point for a decimal comma in a
// price ("24,99"), or a count without the point it ends with. Empty when no such number reads.
std::string likely_meant(std::string_view typed, number_kind kind) {
    std::string text(typed);
    if (!text.empty() && text.front() == '$') text.erase(0, 1);
    if (!text.empty() && text.back() == '$') text.pop_back();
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

// An entry that says what somebody who wants to stop would type.
bool looks_like_leaving(std::string_view typed) {
    std::string word(typed);
    for (char& c : word) c = std::tolower(c, std::locale::classic());
    return word == "q" || word == "quit" || word == "exit";
}

std::string how_to_stop() { return "to stop, type " + std::string(stop_key); }

constexpr std::string_view retype_rest = "; retype it and the rest";

}  // namespace

std::string unreadable_number(const entry_place& at, std::string_view typed, number_kind kind,
                              reading why, bool rest_dropped) {
    std::string message = about(at) + "cannot read " + quote(typed);
    // What followed on the line matters more than why: the question waits for all of it.
    if (rest_dropped) return message + std::string(retype_rest);
    const bool negative = !typed.empty() && typed.front() == '-';
    if (why == reading::out_of_range) {
        if (kind == number_kind::real) {
            return message + (negative ? "; it is below -1.8e308" : "; it is over 1.8e308");
        }
        return message + (negative ? "; the least is -2147483648" : "; the most is 2147483647");
    }
    if (looks_like_leaving(typed)) return message + "; " + how_to_stop();
    if (const std::string meant = likely_meant(typed, kind); !meant.empty()) {
        return message + "; type " + meant;
    }
    return message +
           (kind == number_kind::real ? "; use digits and one \".\"" : "; use digits only");
}

std::string key_at_number(const entry_place& at, const key_press& key, bool rest_dropped) {
    if (rest_dropped) {
        return about(at) + (key.arrow ? "arrow keys" : "keys") +
               " edit nothing here; retype the rest";
    }
    if (key.arrow) return about(at) + "arrow keys do not recall or edit entries here";
    return about(at) + std::string(key.name) + " does not edit entries here";
}

std::string entry_too_long(const entry_place& at, bool rest_dropped) {
    return about(at) + "cannot read an entry over 1 MiB long" +
           (rest_dropped ? "; retype the rest" : "");
}

std::string input_is_utf16(std::size_t line) {
    std::string message = "vantorel: ";
    if (line > 0) message += "line " + std::to_string(line) + ": ";
    return message + "the input is UTF-16; save it as UTF-8 or plain text";
}

std::string left_for_next(const entry_place& at, std::string_view taken, std::string_view left,
                          std::string_view next_name) {
    return about(at) + "took " + quote(taken) + "; " + quote(left) + " goes to " +
           std::string(next_name);
}

std::string below_zero(const entry_place& at, std::string_view taken) {
    return about(at) + quote(taken) + " is below 0; it is taken as typed";
}

std::string reply_taken_whole(const entry_place& at, std::string_view typed, bool yes,
                              bool ends_run) {
    std::string message =
        about(at) + quote(typed) + (yes ? " is taken as a yes" : " is taken as a no");
    if (!ends_run && looks_like_leaving(typed)) return message + "; " + how_to_stop();
    const char first = typed.empty() ? ' ' : typed.front();
    const bool plain = std::strchr("YyNn", first) != nullptr;
    return plain ? message : message + "; only Y or y is a yes";
}

std::string reply_left_for_next(const entry_place& at, std::string_view first, bool yes,
                                std::string_view left, std::string_view next_name) {
    return about(at) + "took " + quote(first) + (yes ? " as a yes; " : " as a no; ") + quote(left) +
           " goes to " + std::string(next_name);
}

std::string key_as_reply(const entry_place& at, const key_press& key) {
    return about(at) + "took " + std::string(key.name) + " as a no";
}

std::string estimate_not_finite(std::string_view printed, bool not_a_number,
                                const std::vector<std::string_view>& zero_divisors) {
    std::string message = "vantorel: the estimate is " + std::string(printed) +
                          (not_a_number ? " (not a number), as " : " (infinite), as ");
    if (zero_divisors.empty()) return message + "the entries are too large; type smaller ones";
    for (std::size_t i = 0; i < zero_divisors.size(); ++i) {
        if (i > 0) message += i + 1 == zero_divisors.size() ? " and " : ", ";
        message += zero_divisors[i];
    }
    return message + (zero_divisors.size() == 1 ? " is 0; type a number above 0"
                                                : " are 0; type numbers above 0");
}

std::string input_ended_inside_estimate() {
    return "vantorel: input ended before the last entry; no estimate was made";
}

std::string run_ends_at_unreadable_entry() {
    return "vantorel: the run ends here, as input is not a terminal; no estimate was made";
}

std::string cannot_read_input(int error) {
    std::string message = "vantorel: cannot read standard input";
    return error > 0 ? message + ": " + std::strerror(error) : message;
}

std::string cannot_write_output(int error) {
    std::string message = "vantorel: cannot write to standard output";
    return error > 0 ? message + ": " + std::strerror(error) : message;
}
