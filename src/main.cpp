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
    // Prompts and messages share a screen only when both streams are a terminal.
    const bool err_on_screen = isatty(fileno(stdout)) != 0 && isatty(fileno(stderr)) != 0;
    return run_dialogue(std::cin, std::cout, std::cerr, err_on_screen);
}
