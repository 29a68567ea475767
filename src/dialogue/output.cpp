// The output side of a session: the dialogue, its messages, and where a line stands open.
#include "dialogue/output.h"

#include <cerrno>
#include <ostream>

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

// Keeps the reason of the first failed write to out. errno is cleared after each look, so
// what it holds at the next one was set by the writes in between.
void note_write_failure(session& s) {
    if (!s.out && !s.write_failure.failed) s.write_failure = {true, errno};
    errno = 0;
}

// At a terminal, input that ended inside a line left the cursor after its echo: the line end
// that ends it goes where messages are seen, before anything more is written.
void end_typed_line(session& s) {
    if (!s.ended_inside_typed_line) return;
    s.ended_inside_typed_line = false;
    if (s.where.error_is_terminal) {
        s.err << std::endl;
        leave_line_open(s, false);
    }
}

}  // namespace

void before_read(session& s) {
    end_typed_line(s);
    note_write_failure(s);
    // A line already waiting before the prompt goes out was echoed before it: asked before
    // the flush, so that a line typed once the prompt shows is never taken for one. Only a
    // terminal is asked, and only while a prompt's line is open.
    if (line_open_now(s) && echo_meets_prompts(s)) {
        s.lines_typed_ahead = s.where.line_waiting != nullptr && s.where.line_waiting();
    }
    s.out.flush();
    note_write_failure(s);
}

void prompt(session& s, std::string_view text) {
    end_typed_line(s);
    s.out << text;
    leave_line_open(s, true);
}

void print_lines(session& s, std::string_view text) {
    end_typed_line(s);
    // Each line end flushes, as the dialogue defines it.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        s.out << text.substr(0, end) << std::endl;
        text.remove_prefix(end + 1);
    }
    s.out << text;
    leave_line_open(s, !text.empty());
}

void report(session& s, const std::string& message) {
    end_typed_line(s);
    s.out.flush();
    note_write_failure(s);
    if (line_open_now(s)) s.err << '\n';
    s.err << message << std::endl;
    leave_line_open(s, false);
}

void finish_output(session& s) {
    end_typed_line(s);
    note_write_failure(s);
}
