#ifndef VANTOREL_ENTRY_READING_H
#define VANTOREL_ENTRY_READING_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

// How the dialogue reads a number from the text typed for it. The rules are the program's
// own, so that every C++ library reads an entry alike (their number extraction does not):
// taking starts at the first character of the text and stops, without taking it, at the
// first character that the rules do not take; what was taken must then be a whole number of
// the kind asked for.
//
// A real: a "+" or "-" as the first character; any digit; a "." if none was taken before and
// no exponent mark was; an "e" or "E" if none was taken before and a digit was, with a "+"
// or "-" that follows it directly. It needs a digit, and a digit after an exponent mark.
// A count: a "+" or "-" as the first character, then decimal digits, at least one.

enum class reading {
    read,          // a number, in value
    malformed,     // what was taken is not a whole number of its kind
    out_of_range,  // a number too large for a double, or outside the 32-bit range for a count
};

template <typename Number>
struct taken_number {
    reading result;
    // The characters taken from the start of the text, whether or not they make a number.
    std::size_t length;
    // The number when result is read, and 0 otherwise.
    Number value;
};

// A number too small for a double is read as the double it rounds to (0 or a subnormal).
taken_number<double> take_real(std::string_view text);
taken_number<std::int32_t> take_count(std::string_view text);

// The two kinds of number, and the type each is read into: the one place where the kind, the
// type and the rules above are put together.
enum class number_kind { real, count };

template <typename Number>
constexpr number_kind kind_of =
    std::is_same_v<Number, double> ? number_kind::real : number_kind::count;

template <typename Number>
taken_number<Number> take(std::string_view text) {
    static_assert(std::is_same_v<Number, double> || std::is_same_v<Number, std::int32_t>,
                  "a number is read as a double or a 32-bit count");
    if constexpr (kind_of<Number> == number_kind::real) {
        return take_real(text);
    } else {
        return take_count(text);
    }
}

// Whether text, all of it, is a number of the given kind.
inline bool reads_whole(number_kind kind, std::string_view text) {
    const auto whole = [&](const auto& taken) {
        return taken.result == reading::read && taken.length == text.size();
    };
    return kind == number_kind::real ? whole(take<double>(text)) : whole(take<std::int32_t>(text));
}

#endif
