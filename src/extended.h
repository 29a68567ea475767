#ifndef VANTOREL_EXTENDED_H
#define VANTOREL_EXTENDED_H

#include <cfloat>

#include "soft_extended.h"

// The cost model carries its intermediates in the x86 80-bit extended format: a 64-bit
// significand, each operation rounded to nearest with ties to even. Where long double is
// that format it is used as it is; elsewhere (64-bit ARM, MSVC) the software layer stands
// in, so that every platform prints the same estimates.
#if defined(VANTOREL_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
using extended = soft_extended;
#else
using extended = long double;
#endif

inline double to_double(long double x) { return static_cast<double>(x); }

#endif
