#include "dialogue/entry_reading.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

taken_number<double> take_real(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && is_sign(text[at])) ++at;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    bool exponent_digits = false;
    while (at < text.size()) {
        const char c = text[at];
        if (is_digit(c)) {
            digits = true;
            exponent_digits = exponent;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && digits) {
            exponent = true;
            if (at + 1 < text.size() && is_sign(text[at + 1])) ++at;
        } else {
            break;
        }
        ++at;
    }
    if (!digits || (exponent && !exponent_digits)) return {reading::malformed, at, 0};

    // What was taken is a decimal number, which strtod converts correctly rounded. The
    // program never changes the C library's locale from "C", whose decimal point is ".".
    // strtod needs the taken text alone: it would read on into what follows ("0x1p3").
    const std::string taken(text.substr(0, at));
    const int callers_errno = errno;
    const double value = std::strtod(taken.c_str(), nullptr);
    errno = callers_errno;
    if (std::isinf(value)) return {reading::out_of_range, at, 0};
    return {reading::read, at, value};
}

taken_number<std::int32_t> take_count(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && is_sign(text[at])) ++at;
    const std::size_t first_digit = at;
    while (at < text.size() && is_digit(text[at])) ++at;
    if (at == first_digit) return {reading::malformed, at, 0};

    // from_chars takes a "-" but not a "+".
    const std::size_t from = text[0] == '+' ? 1 : 0;
    std::int32_t value = 0;
    const auto converted = std::from_chars(text.data() + from, text.data() + at, value);
    if (converted.ec == std::errc::result_out_of_range) return {reading::out_of_range, at, 0};
    return {reading::read, at, value};
}
