// MatrixProduct: the 4x4 matrix product every transform's world matrix is built from, on SSE.
// It gives the very bits glm's operator* gives: glm works out each column of the result as
// ((a0*b0 + a1*b1) + a2*b2) + a3*b3, one float lane after another; the same multiplications and
// additions in the same order, four lanes at once, round the same way (x86-64 floats are SSE
// floats either way). About a third of glm's instructions.
#pragma once

#include <glm/mat4x4.hpp>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace grocer {

inline glm::mat4 MatrixProduct(const glm::mat4& a, const glm::mat4& b) {
#if defined(__SSE2__)
  const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]);
  const __m128 a2 = _mm_loadu_ps(&a[2][0]), a3 = _mm_loadu_ps(&a[3][0]);
  glm::mat4 result;
  for (int j = 0; j < 4; ++j) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[j][0])), _mm_mul_ps(a1, _mm_set1_ps(b[j][1])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(b[j][2])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(b[j][3])));
    _mm_storeu_ps(&result[j][0], sum);
  }
  return result;
#else
  return a * b;
#endif
}

}  // namespace grocer
