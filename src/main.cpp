#include <iostream>

#include "dialogue.h"

int main() {
    // The dialogue flushes where it must; the stdio sync only adds work per character.
    std::ios::sync_with_stdio(false);
    return run_dialogue(std::cin, std::cout, std::cerr);
}
