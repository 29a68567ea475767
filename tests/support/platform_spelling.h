#ifndef VANTOREL_TESTS_PLATFORM_SPELLING_H
#define VANTOREL_TESTS_PLATFORM_SPELLING_H

// A not-a-number with its sign bit set (what 0 / 0 gives), as the platform's number
// formatting spells it: the C library of Windows leaves the sign out.
#ifdef _WIN32
#define NEGATIVE_NAN "nan"
#else
#define NEGATIVE_NAN "-nan"
#endif

// The key that ends input at the start of a line.
#ifdef _WIN32
#define STOP_KEY "Ctrl-Z, Enter"
#else
#define STOP_KEY "Ctrl-D"
#endif

#endif
