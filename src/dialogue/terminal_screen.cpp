// The console's screen: the dialogue and its messages, and where a line stands open.
#include "dialogue/terminal_screen.h"

#include <cerrno>
#include <ios>
#include <locale>
#include <ostream>
#include <streambuf>

// The two streams are the dialogue's and its messages', in the order of run_dialogue's.
terminal_screen::terminal_screen(std::ostream& out,  // NOLINT(bugprone-easily-swappable-parameters)
                                 std::ostream& err, const console& where, std::string_view stop)
    : out_(out), err_(err), where_(where), stop_(stop) {
    out_.imbue(std::locale::classic());
    err_.imbue(std::locale::classic());
}

// Where the terminal's echo shows on the line that a prompt leaves open.
bool terminal_screen::echo_meets_prompts() const {
    return where_.input_is_terminal && where_.output_is_terminal && where_.errors_join_output;
}

// Whether the line where output and messages meet is open now: the last write left it open,
// and no echo of a line typed since has ended it.
bool terminal_screen::line_open_now() const {
    const std::size_t begun = typed_ != nullptr ? typed_->begun : 0;
    const bool echo_ended_it =
        echo_meets_prompts() && !lines_typed_ahead_ && begun > lines_begun_at_open_;
    return line_open_ && !echo_ended_it;
}

void terminal_screen::leave_line_open(bool open) {
    line_open_ = where_.errors_join_output && open;
    lines_begun_at_open_ = typed_ != nullptr ? typed_->begun : 0;
}

// The dialogue goes into out's buffer itself: an ostream's inserters build a sentry for each
// piece, which costs more than copying a prompt. A write that the buffer takes short, or that
// throws, fails out for the rest of the run, with the system's reason: nothing more is
// written to it, and out is left bad, as the stream itself would leave it. errno is cleared
// before each read's writes (asking), so what it holds at a failure was set since.
template <typename Write>
void terminal_screen::write_out(Write write) {
    if (write_failure_.failed) return;
    std::streambuf* const buffer = out_.rdbuf();
    bool written = false;
    if (buffer != nullptr) {
        try {
            written = write(*buffer);
        } catch (...) {
            written = false;
        }
    }
    if (written) return;
    write_failure_ = {true, errno};
    out_.setstate(std::ios_base::badbit);
}

void terminal_screen::write_text(std::string_view text) {
    write_out([text](std::streambuf& buffer) {
        const auto size = static_cast<std::streamsize>(text.size());
        return buffer.sputn(text.data(), size) == size;
    });
}

void terminal_screen::flush_out() {
    write_out([](std::streambuf& buffer) { return buffer.pubsync() != -1; });
}

// A line end of the dialogue: a newline, then a flush.
void terminal_screen::write_line_end() {
    write_out([](std::streambuf& buffer) {
        using traits = std::streambuf::traits_type;
        return !traits::eq_int_type(buffer.sputc('\n'), traits::eof()) && buffer.pubsync() != -1;
    });
}

// At a terminal, input that ended inside a line left the cursor after its echo: the line end
// that ends it goes where messages are seen, after what the dialogue wrote before the read
// that found the end, and before anything more.
void terminal_screen::end_typed_line() {
    if (typed_line_ended_ || typed_ == nullptr || !typed_->ended_inside_line) return;
    typed_line_ended_ = true;
    if (!where_.input_is_terminal || !where_.error_is_terminal) return;
    flush_out();
    err_ << std::endl;
    leave_line_open(false);
}

void terminal_screen::write(std::string_view text) {
    end_typed_line();
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        write_text(text.substr(0, end));
        write_line_end();
        text.remove_prefix(end + 1);
    }
    write_text(text);
    leave_line_open(!text.empty());
}

void terminal_screen::prompt(std::string_view text) {
    end_typed_line();
    write_text(text);
    leave_line_open(true);
}

void terminal_screen::asking(std::size_t /*row*/) {
    errno = 0;
    end_typed_line();
    // A line already waiting before the prompt goes out was echoed before it: asked before
    // the flush, so that a line typed once the prompt shows is never taken for one. Only a
    // terminal is asked, and only while a prompt's line is open.
    if (line_open_now() && echo_meets_prompts()) {
        lines_typed_ahead_ = where_.line_waiting != nullptr && where_.line_waiting();
    }
    flush_out();
}

void terminal_screen::reading_on() {
    end_typed_line();
    flush_out();
}

void terminal_screen::tell(const message& said) {
    end_typed_line();
    flush_out();
    if (line_open_now()) err_ << '\n';
    err_ << said.text << std::endl;
    leave_line_open(false);
}

void terminal_screen::ended(const run_outcome& /*outcome*/) { end_typed_line(); }
