// The page's screen for the dialogue: a terminal's, over the page's screen and its typed lines
// or chosen file (page.js), which it also tells the question asked, each message and each
// estimate as values, and which gives its own way to stop.
#include <emscripten.h>

#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/questions.h"
#include "dialogue/terminal_screen.h"

// The columns that text takes on a terminal, as dialogue/messages.h declares it (the header
// itself brings in the whole of entry reading, which the page has no use for).
std::size_t terminal_columns(std::string_view text);

// The bodies are JavaScript.
// clang-format off

// Waits for what the page has for standard input: a line typed (the terminal's read returns one
// line), or a piece of the chosen file. 0 at the end of input.
EM_ASYNC_JS(int, page_read, (char* buffer, int size), {
    const bytes = await Module.readInput(size);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// Whether a whole line typed is already waiting to be read.
EM_JS(int, page_line_waiting, (), {
    return Module.lineWaiting() ? 1 : 0;
});

// fd 1 or 2: both are shown on the one screen.
EM_JS(void, page_write, (int fd, const char* data, int size), {
    Module.writeOutput(fd, HEAPU8.slice(data, data + size));
});

EM_JS(void, page_asking, (const char* prompt, int prompt_size, int reply, int row), {
    Module.asking(UTF8ToString(prompt, prompt_size), reply != 0, row);
});

// A message, and an estimate as printed, for the page to show beside the screen as well.
EM_JS(void, page_message, (const char* text, int size), {
    if (Module.message) Module.message(UTF8ToString(text, size));
});
EM_JS(void, page_estimated, (const char* printed, int size), {
    if (Module.estimated) Module.estimated(UTF8ToString(printed, size));
});

// clang-format on

namespace {

class page_input : public std::streambuf {
public:
    // How many bytes of input the dialogue has taken from the buffer so far.
    std::size_t taken() const { return given_ - static_cast<std::size_t>(egptr() - gptr()); }

private:
    char buffer_[4096] = {};
    std::size_t given_ = 0;

    int_type underflow() override {
        const int got = page_read(buffer_, static_cast<int>(sizeof buffer_));
        if (got <= 0) return traits_type::eof();
        given_ += static_cast<std::size_t>(got);
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(buffer_[0]);
    }
};

// The input of the dialogue under way, for page_input_taken.
const page_input* current_input = nullptr;

// Holds what is written until a flush, as the dialogue flushes before each read and at each
// line end.
class page_output : public std::streambuf {
public:
    explicit page_output(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

private:
    int fd_;
    char buffer_[1024] = {};

    int_type overflow(int_type c) override {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        if (pptr() > pbase()) page_write(fd_, pbase(), static_cast<int>(pptr() - pbase()));
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }
};

bool typed_line_queued() { return page_line_waiting() != 0; }

// Both streams are one terminal on the page's screen. The page echoes each line as it sends
// it: a line already queued was echoed before the prompt that it answers.
console page_console(bool typed) {
    console where;
    where.input_is_terminal = typed;
    where.output_is_terminal = true;
    where.error_is_terminal = true;
    where.errors_join_output = true;
    where.line_waiting = typed_line_queued;
    return where;
}

class page_screen : public terminal_screen {
public:
    page_screen(std::ostream& out, std::ostream& err, bool typed)
        : terminal_screen(out, err, page_console(typed), "to stop, press Stop") {}

    // The page learns the kind of answer due from the table: a yes/no question's field is a
    // one-character reply. The row tells it which answer of a pass comes next.
    void asking(std::size_t row) override {
        const question& q = questions[row];
        page_asking(q.prompt.data(), static_cast<int>(q.prompt.size()), asks_reply(q) ? 1 : 0,
                    static_cast<int>(row));
        terminal_screen::asking(row);
    }
    void tell(const message& said) override {
        terminal_screen::tell(said);
        page_message(said.text.data(), static_cast<int>(said.text.size()));
    }
    void estimated(double /*round_cost*/, std::string_view printed) override {
        page_estimated(printed.data(), static_cast<int>(printed.size()));
    }
};

void append_utf8(std::string& text, unsigned c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        text += static_cast<char>(0xc0 | (c >> 6));
    } else {
        if (c < 0x10000) {
            text += static_cast<char>(0xe0 | (c >> 12));
        } else {
            text += static_cast<char>(0xf0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        }
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    }
    text += static_cast<char>(0x80 | (c & 0x3f));
}

}  // namespace

// One dialogue, with typed lines (a terminal) or a file as standard input; standard output and
// standard error are the page's screen, one terminal. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int run_page_dialogue(int typed) {
    page_input input;
    current_input = &input;
    page_output output(1);
    page_output errors(2);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    page_screen shown(out, err, typed != 0);
    const int status = run_dialogue({in, typed != 0}, shown).status();
    out.flush();
    err.flush();
    current_input = nullptr;
    return status;
}

// How many bytes of its input the dialogue has taken: asked as a question is about to be
// read, it tells the page where that question's answer starts.
extern "C" EMSCRIPTEN_KEEPALIVE double page_input_taken() {
    return current_input != nullptr ? static_cast<double>(current_input->taken()) : 0;
}

// The columns that a character, given by its code point, adds on a terminal after the one
// before it (0 for none), counted as the console's messages count them: a variation selector
// widens the emoji before it. The page's screen breaks its lines by them.
extern "C" EMSCRIPTEN_KEEPALIVE int page_columns(unsigned before, unsigned code_point) {
    std::string text;
    if (before != 0) append_utf8(text, before);
    const std::size_t first = terminal_columns(text);
    append_utf8(text, code_point);
    return static_cast<int>(terminal_columns(text) - first);
}

// The table of questions, for the page's list of the answers of a pass: how many rows it has,
// each row's short name, whether it asks for a reply, and the row after it (past the last for
// none).
extern "C" EMSCRIPTEN_KEEPALIVE int page_question_count() {
    return static_cast<int>(questions.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* page_question_name(int row) {
    static std::string name;
    name = questions[static_cast<std::size_t>(row)].name;
    return name.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int page_asks_reply(int row) {
    return asks_reply(questions[static_cast<std::size_t>(row)]) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int page_row_after(int row, int yes) {
    return static_cast<int>(row_after(static_cast<std::size_t>(row), yes != 0));
}
