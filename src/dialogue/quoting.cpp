#include "dialogue/quoting.h"

#include <iomanip>
#include <ios>
#include <sstream>

namespace {

// Characters that show nothing, or reorder the text around them, where they stand: a
// quoted entry holding them would not look like what was typed.
bool is_invisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9f) ||      // C1 controls
           c == 0xad ||                     // soft hyphen
           c == 0x61c ||                    // Arabic letter mark
           c == 0x180e ||                   // Mongolian vowel separator
           (c >= 0x200b && c <= 0x200f) ||  // zero-width spaces and joiners, direction marks
           (c >= 0x2028 && c <= 0x202e) ||  // line and paragraph separators, embeddings
           (c >= 0x2060 && c <= 0x206f) ||  // word joiner, invisible operators, isolates
           c == 0xfeff ||                   // zero-width no-break space
           (c >= 0xfff9 && c <= 0xfffb) ||  // interlinear annotation
           (c >= 0xe0000 && c <= 0xe007f);  // tags
}

// The bytes of the character at the start of text when it may stand as typed: printable
// ASCII, or the well-formed UTF-8 of a visible character. 0 when its first byte is spelled.
std::size_t printable_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) {
        const bool printable = first >= 0x20 && first < 0x7f && first != '"' && first != '\\';
        return printable ? 1 : 0;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;  // below it, the sequence is an overlong spelling
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
        c = first & 0x1fU;
        least = 0x80;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        c = first & 0x0fU;
        least = 0x800;
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        c = first & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0U) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3fU);
    }
    const bool surrogate = c >= 0xd800 && c <= 0xdfff;
    if (c < least || c > 0x10ffff || surrogate || is_invisible(c)) return 0;
    return length;
}

}  // namespace

std::string quote(std::string_view typed) {
    std::ostringstream shown;
    shown << '"' << std::hex << std::setfill('0');
    std::size_t at = 0;
    while (at < typed.size()) {
        const std::size_t length = printable_length(typed.substr(at));
        if (at + (length == 0 ? 1 : length) > quote_limit) break;
        if (length == 0) {
            shown << "\\x" << std::setw(2)
                  << static_cast<int>(static_cast<unsigned char>(typed[at]));
            ++at;
        } else {
            shown << typed.substr(at, length);
            at += length;
        }
    }
    if (at < typed.size()) shown << "...";
    shown << '"';
    return shown.str();
}
