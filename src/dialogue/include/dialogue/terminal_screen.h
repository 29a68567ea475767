#ifndef VANTOREL_TERMINAL_SCREEN_H
#define VANTOREL_TERMINAL_SCREEN_H

#include <iosfwd>
#include <string_view>

#include "dialogue/console.h"
#include "dialogue/screen.h"

// How a console's user ends input: the key that a terminal reads as its end, typed at the
// start of a line.
#ifdef _WIN32
constexpr std::string_view console_stop_advice = "to stop, type Ctrl-Z, Enter";
#else
constexpr std::string_view console_stop_advice = "to stop, type Ctrl-D";
#endif

// The console's screen: the dialogue's text on out and its messages on err, as a terminal and
// a log of both streams show them. A message starts a line of its own wherever the two
// streams meet, after a prompt or after the echo of a line typed ahead of it; where input
// ended inside a typed line, that line is ended before anything more. A write that fails
// fails out for the rest of the run, with the system's reason.
class terminal_screen : public screen {
public:
    terminal_screen(std::ostream& out, std::ostream& err, const console& where,
                    std::string_view stop = console_stop_advice);

    void follow(const typed_lines& typed) override { typed_ = &typed; }
    std::string_view how_to_stop() const override { return where_.input_is_terminal ? stop_ : ""; }
    void write(std::string_view text) override;
    void prompt(std::string_view text) override;
    void asking(std::size_t row) override;
    void reading_on() override;
    void tell(const message& said) override;
    io_failure write_failure() const override { return write_failure_; }
    void ended(const run_outcome& outcome) override;

private:
    bool echo_meets_prompts() const;
    bool line_open_now() const;
    void leave_line_open(bool open);
    void end_typed_line();
    template <typename Write>
    void write_out(Write write);
    void write_text(std::string_view text);
    void flush_out();
    void write_line_end();

    std::ostream& out_;
    std::ostream& err_;
    console where_;
    std::string_view stop_;
    const typed_lines* typed_ = nullptr;
    // Where standard output and standard error meet (see console), the last write there left
    // its line open: a prompt stands on it. The echo of a line typed after it, begun once the
    // lines begun passed lines_begun_at_open_, closes it, unless the lines of the read were
    // waiting, whole, before its prompt went out: their echo then stands before it.
    bool line_open_ = false;
    std::size_t lines_begun_at_open_ = 0;
    bool lines_typed_ahead_ = false;
    // The typed line that input ended inside has been ended on screen.
    bool typed_line_ended_ = false;
    io_failure write_failure_;
};

#endif
