#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "dialogue/dialogue.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <unistd.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Where the C++ library reads standard input through C's stdin, a failed read shows there.
io_failure standard_input_failure() {
    if (std::ferror(stdin) == 0) return {};
    return {true, errno > 0 ? errno : 0};
}

#ifdef _WIN32

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// One console, or one file or pipe: the same file ID (Windows 8 and later; wine gives every
// file and pipe one), or else the same file index of one volume, which disk files have.
bool errors_join_output() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode) && GetConsoleMode(errors, &mode)) return true;
    FILE_ID_INFO output_id{};
    FILE_ID_INFO errors_id{};
    if (GetFileInformationByHandleEx(output, FileIdInfo, &output_id, sizeof output_id) &&
        GetFileInformationByHandleEx(errors, FileIdInfo, &errors_id, sizeof errors_id)) {
        return output_id.VolumeSerialNumber == errors_id.VolumeSerialNumber &&
               std::memcmp(&output_id.FileId, &errors_id.FileId, sizeof output_id.FileId) == 0;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return GetFileType(output) == FILE_TYPE_DISK && GetFileInformationByHandle(output, &a) &&
           GetFileInformationByHandle(errors, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// A Windows console echoes typed text only while the program reads it, after the prompt:
// no line is ever echoed ahead of its prompt, so none counts as waiting.
constexpr bool (*standard_input_line_waiting)() = nullptr;

#elif defined(__EMSCRIPTEN__)

// Under node, whose answers for each descriptor the runtime takes (src/web/node_console.js).
bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

// clang-format off
// The runtime's files do not know the process's descriptors; node does.
EM_JS(int, node_errors_join_output, (), {
    try {
        const fs = require("fs");
        const output = fs.fstatSync(1);
        const errors = fs.fstatSync(2);
        return output.dev === errors.dev && output.ino === errors.ino ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

bool errors_join_output() { return node_errors_join_output() != 0; }

// Node has no way to look at a terminal's waiting line without reading it.
constexpr bool (*standard_input_line_waiting)() = nullptr;

#else

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

// One terminal, file or pipe: 2>&1 makes both descriptors lead to the same one.
bool errors_join_output() {
    struct stat output {};
    struct stat errors {};
    return fstat(STDOUT_FILENO, &output) == 0 && fstat(STDERR_FILENO, &errors) == 0 &&
           output.st_dev == errors.st_dev && output.st_ino == errors.st_ino;
}

// A terminal hands over a line only once it is whole, and echoes it as it is typed.
bool standard_input_line_waiting() {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    return poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

#endif

}  // namespace

int main() {
    // The dialogue flushes where it must; the stdio sync only adds work per character.
    std::ios::sync_with_stdio(false);
    console where;
    where.input_is_terminal = is_terminal(stdin);
    where.output_is_terminal = is_terminal(stdout);
    where.error_is_terminal = is_terminal(stderr);
    where.errors_join_output = errors_join_output();
    where.line_waiting = standard_input_line_waiting;
    where.input_failure = standard_input_failure;
    return run_dialogue(std::cin, std::cout, std::cerr, where);
}
