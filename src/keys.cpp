#include "keys.h"

#include <array>

namespace {

constexpr char escape = '\x1b';

struct named_final {
    std::string_view final;
    std::string_view name;
    bool arrow;
};

// What a sequence's last part says, in xterm's and the Linux console's spelling alike.
constexpr std::array<named_final, 12> named_keys{{
    {"A", "the Up arrow key", true},
    {"B", "the Down arrow key", true},
    {"C", "the Right arrow key", true},
    {"D", "the Left arrow key", true},
    {"H", "the Home key", false},
    {"F", "the End key", false},
    {"1~", "the Home key", false},
    {"4~", "the End key", false},
    {"2~", "the Insert key", false},
    {"3~", "the Delete key", false},
    {"5~", "the Page Up key", false},
    {"6~", "the Page Down key", false},
}};

}  // namespace

key_press key_at(std::string_view text) {
    if (text.empty() || text.front() != escape) return {};
    if (text.size() < 2 || (text[1] != '[' && text[1] != 'O')) return {1, "the Esc key", false};
    // ESC "O" takes one final character; a CSI takes parameter bytes, then one final byte.
    std::size_t at = 2;
    if (text[1] == '[') {
        while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x3f) ++at;
    }
    if (at >= text.size() || text[at] < 0x40 || text[at] > 0x7e) {
        return {at, "a function key", false};  // cut short: its bytes so far are the key
    }
    const std::size_t length = at + 1;
    // Modifiers do not change which key it is: "1;5A" is Ctrl-Up, "3;5~" Ctrl-Delete.
    std::string_view body = text.substr(2, length - 2);
    if (body.back() == '~') {
        body = body.substr(0, body.find_first_of(";~"));
    } else {
        body = body.substr(body.size() - 1);
    }
    for (const named_final& key : named_keys) {
        if (key.final.back() == '~' ? key.final.substr(0, key.final.size() - 1) == body
                                    : key.final == body) {
            return {length, key.name, key.arrow};
        }
    }
    return {length, "a function key", false};
}
