#ifndef VANTOREL_KEYS_H
#define VANTOREL_KEYS_H

#include <cstddef>
#include <string_view>

// A key whose terminal sends an escape sequence rather than a character: an arrow, Home,
// Delete, a function key or Esc itself. At a line-reading prompt such a key edits nothing;
// its bytes arrive as typed, and a message names the key instead of quoting them.
struct key_press {
    // The bytes of the sequence at the start of the text; 0 when it starts with no escape.
    std::size_t length = 0;
    // "the Up arrow key", "the Delete key", "a function key", ...
    std::string_view name;
    bool arrow = false;
};

// The key whose sequence starts text, which starts with ESC: a lone ESC, or ESC "[" or ESC
// "O" with what completes it.
key_press key_sequence_at(std::string_view text);

// The key whose sequence starts text, if one does. Every entry is asked, and few are keys.
inline key_press key_at(std::string_view text) {
    return !text.empty() && text.front() == '\x1b' ? key_sequence_at(text) : key_press{};
}

#endif
