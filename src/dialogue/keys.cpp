#include "dialogue/keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// What a sequence's last part says, in xterm's and the Linux console's spelling alike.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> named_keys{{
    {"A", "the Up arrow key"},
    {"B", "the Down arrow key"},
    {"C", "the Right arrow key"},
    {"D", "the Left arrow key"},
    {"H", "the Home key"},
    {"F", "the End key"},
    {"1~", "the Home key"},
    {"4~", "the End key"},
    {"2~", "the Insert key"},
    {"3~", "the Delete key"},
    {"5~", "the Page Up key"},
    {"6~", "the Page Down key"},
}};

}  // namespace

key_press key_sequence_at(std::string_view text) {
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
    const std::string_view body = text.substr(2, length - 2);
    const bool numbered = body.back() == '~';
    const std::string_view which =
        numbered ? body.substr(0, body.find_first_of(";~")) : body.substr(body.size() - 1);
    const std::string final = std::string(which) + (numbered ? "~" : "");
    const auto named = std::find_if(named_keys.begin(), named_keys.end(),
                                    [&](const auto& key) { return key.first == final; });
    if (named != named_keys.end()) {
        return {length, named->second, !numbered && final >= "A" && final <= "D"};
    }
    return {length, "a function key", false};
}
