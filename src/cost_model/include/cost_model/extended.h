#ifndef VANTOREL_EXTENDED_H
#define VANTOREL_EXTENDED_H

#include <cfloat>

#include "cost_model/soft_extended.h"

// The cost model carries its intermediates in the x86 80-bit extended format: a 64-bit
// significand, each operation rounded to nearest with ties to even.
//
// long double is that format on x86 and x86-64 alone, and only with a 64-bit significand
// (-mlong-double-64 makes it a double); an 80-bit type elsewhere, such as m68k's, has no x87
// control word to set. The compiler must reach that word through GNU inline assembly: g++,
// clang and mingw-w64 do.
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__) && LDBL_MANT_DIG == 64
#define VANTOREL_LONG_DOUBLE_IS_X87 1
#else
#define VANTOREL_LONG_DOUBLE_IS_X87 0
#endif

// There the hardware's type is used as it is, and the estimate sets the x87 unit's
// precision; elsewhere (ARM, s390x, MSVC, ...), or when VANTOREL_SOFT_EXTENDED forces it,
// the software layer stands in, so that every platform computes the same estimates.
#if VANTOREL_LONG_DOUBLE_IS_X87 && !defined(VANTOREL_SOFT_EXTENDED)
using extended = long double;
#define VANTOREL_X87 1
#else
using extended = soft_extended;
#define VANTOREL_X87 0
#endif

inline double to_double(long double x) { return static_cast<double>(x); }

#if VANTOREL_X87
// The x87 unit's control word. Bits 0-5 mask the exceptions, 8-9 are the precision (11: 64
// bits), 10-11 the rounding (00: to nearest, ties to even).
inline unsigned short x87_control() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
// The memory clobber keeps what the program does around it on its own side.
inline void set_x87_control(unsigned short word) {
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}
#endif

#endif
