#ifndef VANTOREL_SCREEN_H
#define VANTOREL_SCREEN_H

#include <cstddef>
#include <string>
#include <string_view>

#include "dialogue/io_failure.h"

// What the input side has read of the lines typed: at a terminal each line is echoed as it is
// typed, up to its Enter, so a screen can tell from it where its cursor stands.
struct typed_lines {
    // Lines begun: the first character of each has been read.
    std::size_t begun = 0;
    // Input ended inside a line: the cursor stands after that line's echo.
    bool ended_inside_line = false;
};

// A message about what was typed or what happened, whole: its lines, each at most 80 columns,
// without a last line end.
struct message {
    std::string text;
};

// How a run ended, and why: made where it ends.
struct run_outcome {
    enum class end {
        declined,             // the answer to Again? was a no
        input_ended,          // at the start of a pass or at Again?
        input_ended_in_pass,  // inside a pass: no estimate was made
        unreadable_entry,     // from a file or a pipe, where nobody answers again
        input_failed,         // reading failed
    };
    end how = end::declined;
    // The system's reason for a read that failed; and a write that failed, whatever the end.
    io_failure read;
    io_failure write;
    // 0 for a normal end, 1 for any other.
    int status() const {
        const bool normal = how == end::declined || how == end::input_ended;
        return normal && !write.failed ? 0 : 1;
    }
};

// What a front shows of the dialogue. The dialogue tells its screen what happens, in order:
// each question asked, the dialogue's own text, each message, each estimate, and the end of
// the run; the front decides how each is shown. A new front implements one of these.
class screen {
public:
    screen() = default;
    screen(const screen&) = delete;
    screen& operator=(const screen&) = delete;
    virtual ~screen() = default;

    // Told once, before anything else: what the input side reads of the lines typed, kept up
    // to date for the whole run.
    virtual void follow(const typed_lines& typed) { static_cast<void>(typed); }
    // How somebody at this front stops the run, as advice ("to stop, type Ctrl-D"); empty
    // where nobody is there to follow it.
    virtual std::string_view how_to_stop() const { return {}; }

    // The dialogue's text for standard output: lines that end with a line end, and text that
    // leaves its line open.
    virtual void write(std::string_view text) = 0;
    // A question's prompt, which leaves its line open for the answer.
    virtual void prompt(std::string_view text) { write(text); }
    // The question of that row of the table is asked: its prompt is written, and its answer
    // is read next. What was written must be on screen before that read waits.
    virtual void asking(std::size_t row) = 0;
    // The rest of a line already typed is read next: what was written goes on screen.
    virtual void reading_on() = 0;
    // A message, on standard error at a console.
    virtual void tell(const message& said) = 0;
    // The estimate of a pass, as its result block prints it, written just before.
    virtual void estimated(double round_cost, std::string_view printed) {
        static_cast<void>(round_cost);
        static_cast<void>(printed);
    }
    // What failed in writing the dialogue's text, if anything: asked once, at the end.
    virtual io_failure write_failure() const { return {}; }
    // The run has ended so; nothing more is written.
    virtual void ended(const run_outcome& outcome) { static_cast<void>(outcome); }
};

#endif
