// What glibc's single-precision maths (sysdeps/ieee754/flt-32, from Debian's glibc source package)
// needs of glibc's own internal headers, to be compiled on its own for the web build
// (tools/web-setup.sh). The functions keep their standard names, so they take the place of the
// web C library's: both builds of the game then compute sinf, cosf, atan2f, asinf, acosf,
// atanf, tanf and cbrtf with the same code.
#pragma once

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#define GET_FLOAT_WORD(i, d) do { float f_ = (d); uint32_t w_; memcpy(&w_, &f_, 4); (i) = w_; } while (0)
#define SET_FLOAT_WORD(d, i) do { uint32_t w_ = (i); float f_; memcpy(&f_, &w_, 4); (d) = f_; } while (0)

#define __sinf sinf
#define __cosf cosf
#define __sincosf sincosf
#define __atanf atanf
#define __tanf tanf
#define __cbrtf cbrtf
#define __frexpf frexpf
#define __ldexpf ldexpf
#define __ieee754_atan2f atan2f
#define __ieee754_asinf asinf
#define __ieee754_acosf acosf
#define __ieee754_sqrtf sqrtf
#define __fabsf fabsf

float __kernel_tanf(float x, float y, int iy);

#define __set_errno(e) (errno = (e))
#define __glibc_likely(c) __builtin_expect((c), 1)
#define __glibc_unlikely(c) __builtin_expect((c), 0)
#define attribute_hidden
#define math_narrow_eval(x) (x)
#define math_force_eval(x) do { volatile __typeof(x) force_ = (x); (void)force_; } while (0)
#define math_check_force_underflow(x) do {} while (0)
#define math_check_force_underflow_nonneg(x) do {} while (0)
#define libm_alias_float(from, to)
#define libm_alias_finite(from, to)
#define TOINT_INTRINSICS 0
