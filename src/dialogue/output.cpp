// The output side of a session: the dialogue, its messages, and where a line stands open.
#include "dialogue/output.h"

#include <cerrno>
#include <ios>
#include <ostream>
#include <streambuf>

namespace {

// Where the terminal's echo shows on the line that a prompt leaves open.
bool echo_meets_prompts(const session& s) {
    return s.where.input_is_terminal && s.where.output_is_terminal && s.where.errors_join_output;
}

// Whether the line where output and messages meet is open now: the last write left it open,
// and no echo of a line typed since has ended it.
bool line_open_now(const session& s) {
    const bool echo_ended_it =
        echo_meets_prompts(s) && !s.lines_typed_ahead && s.lines_begun > s.lines_begun_at_open;
    return s.line_open && !echo_ended_it;
}

void leave_line_open(session& s, bool open) {
    s.line_open = s.where.errors_join_output && open;
    s.lines_begun_at_open = s.lines_begun;
}

// The dialogue goes into out's buffer itself: an ostream's inserters build a sentry for each
// piece, which costs more than copying a prompt. A write that the buffer takes short, or that
// throws, fails out for the rest of the run, with the system's reason: nothing more is
// written to it, and out is left bad, as the stream itself would leave it. errno is cleared
// before each read's writes (before_answer), so what it holds at a failure was set since.
template <typename Write>
void write_out(session& s, Write write) {
    if (s.write_failure.failed) return;
    std::streambuf* const buffer = s.out.rdbuf();
    bool written = false;
    if (buffer != nullptr) {
        try {
            written = write(*buffer);
        } catch (...) {
            written = false;
        }
    }
    if (written) return;
    s.write_failure = {true, errno};
    s.out.setstate(std::ios_base::badbit);
}

void write_text(session& s, std::string_view text) {
    write_out(s, [text](std::streambuf& buffer) {
        const auto size = static_cast<std::streamsize>(text.size());
        return buffer.sputn(text.data(), size) == size;
    });
}

void flush_out(session& s) {
    write_out(s, [](std::streambuf& buffer) { return buffer.pubsync() != -1; });
}

// A line end of the dialogue: a newline, then a flush.
void write_line_end(session& s) {
    write_out(s, [](std::streambuf& buffer) {
        using traits = std::streambuf::traits_type;
        return !traits::eq_int_type(buffer.sputc('\n'), traits::eof()) && buffer.pubsync() != -1;
    });
}

// At a terminal, input that ended inside a line left the cursor after its echo: the line end
// that ends it goes where messages are seen, after what the dialogue wrote before the read
// that found the end, and before anything more.
void end_typed_line(session& s) {
    if (!s.ended_inside_typed_line) return;
    s.ended_inside_typed_line = false;
    if (s.where.error_is_terminal) {
        flush_out(s);
        s.err << std::endl;
        leave_line_open(s, false);
    }
}

}  // namespace

void show_prompts(session& s) {
    end_typed_line(s);
    flush_out(s);
}

void before_answer(session& s) {
    errno = 0;
    end_typed_line(s);
    // A line already waiting before the prompt goes out was echoed before it: asked before
    // the flush, so that a line typed once the prompt shows is never taken for one. Only a
    // terminal is asked, and only while a prompt's line is open.
    if (line_open_now(s) && echo_meets_prompts(s)) {
        s.lines_typed_ahead = s.where.line_waiting != nullptr && s.where.line_waiting();
    }
    flush_out(s);
}

void prompt(session& s, std::string_view text) {
    end_typed_line(s);
    write_text(s, text);
    leave_line_open(s, true);
}

void print_lines(session& s, std::string_view text) {
    end_typed_line(s);
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        write_text(s, text.substr(0, end));
        write_line_end(s);
        text.remove_prefix(end + 1);
    }
    write_text(s, text);
    leave_line_open(s, !text.empty());
}

void report(session& s, const std::string& message) {
    end_typed_line(s);
    flush_out(s);
    if (line_open_now(s)) s.err << '\n';
    s.err << message << std::endl;
    leave_line_open(s, false);
}

void finish_output(session& s) { end_typed_line(s); }
