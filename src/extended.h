#ifndef VANTOREL_EXTENDED_H
#define VANTOREL_EXTENDED_H

#include <cfloat>

#include "soft_extended.h"

// The cost model carries its intermediates in the x86 80-bit extended format: a 64-bit
// significand, each operation rounded to nearest with ties to even. Where long double is
// that format (x86 and x86-64 with g++ or clang, mingw-w64 included) it is used as it is;
// elsewhere (ARM, s390x, MSVC, ...) the software layer stands in, so that every platform
// computes the same estimates.
#if defined(VANTOREL_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
using extended = soft_extended;
#define VANTOREL_X87 0
#else
using extended = long double;
// long double of this format is the x87 unit's, whose precision control the estimate sets.
#define VANTOREL_X87 1
#endif

inline double to_double(long double x) { return static_cast<double>(x); }

#endif
