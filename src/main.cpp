#include <cstdio>
#include <iostream>

#include "dialogue.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main() {
    // The dialogue flushes where it must; the stdio sync only adds work per character.
    std::ios::sync_with_stdio(false);
    console where;
    // Somebody can answer a question asked again only at a terminal, a pseudo-terminal too.
    where.input_is_terminal = isatty(fileno(stdin)) != 0;
    // Prompts and messages share a screen only when both streams are a terminal.
    where.err_on_screen = isatty(fileno(stdout)) != 0 && isatty(fileno(stderr)) != 0;
    return run_dialogue(std::cin, std::cout, std::cerr, where);
}
