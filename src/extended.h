#ifndef VANTOREL_EXTENDED_H
#define VANTOREL_EXTENDED_H

#include <cstdint>

// The cost model carries its intermediates in the x86 80-bit extended format: a 64-bit
// significand, each operation rounded to nearest with ties to even. On x86 that is the
// hardware long double.
using extended = long double;

inline double to_double(extended x) { return static_cast<double>(x); }

#endif
