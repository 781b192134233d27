// The SSE matrix product must give glm's bits exactly: world matrices feed the physics shapes and
// the navigation agents, and the game's fixed-seed runs are compared byte for byte. Checked over
// matrices like the store's (turns, scales, translations) and over the awkward floats: signed
// zeros (a sum of zeros keeps or loses its sign by the order of the additions), tiny and huge
// values that round differently in another order, infinities and not-a-number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/matrix_product.h"

namespace grocer {
namespace {

using Lanes = std::function<float(std::mt19937&)>;

struct ValueKind {
  std::string name;
  Lanes value;
};

void PrintTo(const ValueKind& kind, std::ostream* os) { *os << kind.name; }

float Pick(std::mt19937& rng, std::initializer_list<float> values) {
  std::uniform_int_distribution<size_t> at(0, values.size() - 1);
  return *(values.begin() + at(rng));
}

const std::vector<ValueKind> kKinds = {
    {"StoreRange", [](std::mt19937& rng) { return std::uniform_real_distribution<float>(-40, 40)(rng); }},
    {"MixedMagnitudes",
     [](std::mt19937& rng) {
       float mantissa = std::uniform_real_distribution<float>(-1, 1)(rng);
       return std::ldexp(mantissa, std::uniform_int_distribution<int>(-30, 30)(rng));
     }},
    {"SignedZerosAndOnes", [](std::mt19937& rng) { return Pick(rng, {0.0f, -0.0f, 1.0f, -1.0f}); }},
    {"TinyAndHuge",
     [](std::mt19937& rng) {
       return Pick(rng, {1e-40f, -1e-40f, 1e-38f, 3e38f, -3e38f, 1.0f, 0.0f, -0.0f, 1e-7f, 16777217.0f});
     }},
    {"InfinitiesAndNaN",
     [](std::mt19937& rng) {
       constexpr float inf = std::numeric_limits<float>::infinity();
       return Pick(rng, {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 2.5f});
     }},
};

glm::mat4 RandomMatrix(std::mt19937& rng, const Lanes& value) {
  glm::mat4 m;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[c][r] = value(rng);
  return m;
}

// Bit for bit; any two not-a-numbers count as equal (which one an operation passes on is not
// something the game reads).
void ExpectSameBits(const glm::mat4& expected, const glm::mat4& actual) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float e = expected[c][r], a = actual[c][r];
      if (std::isnan(e) && std::isnan(a)) continue;
      uint32_t eb, ab;
      std::memcpy(&eb, &e, 4);
      std::memcpy(&ab, &a, 4);
      ASSERT_EQ(eb, ab) << "column " << c << " row " << r << ": glm " << e << ", ours " << a;
    }
}

class MatrixProductBits : public ::testing::TestWithParam<ValueKind> {};

TEST_P(MatrixProductBits, SameAsGlm) {
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    glm::mat4 a = RandomMatrix(rng, GetParam().value), b = RandomMatrix(rng, GetParam().value);
    ExpectSameBits(a * b, MatrixProduct(a, b));
  }
}

INSTANTIATE_TEST_SUITE_P(Values, MatrixProductBits, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<ValueKind>& info) { return info.param.name; });

// The product as a transform builds it: translation, turn, scale, then under a parent.
TEST(MatrixProductChain, SameAsGlmForTransformChains) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> spot(-30, 30), angle(-3.2f, 3.2f), size(0.2f, 3);
  for (int i = 0; i < 2000; ++i) {
    glm::vec3 p(spot(rng), spot(rng) * 0.1f, spot(rng));
    if (i % 5 == 0) p.y = -0.0f;
    glm::quat q = glm::normalize(glm::quat(glm::vec3(0, angle(rng), i % 3 ? 0 : angle(rng))));
    glm::vec3 s(size(rng), i % 4 ? 1.0f : size(rng), size(rng));
    glm::mat4 t = glm::translate(glm::mat4(1), p), r = glm::mat4_cast(q), sc = glm::scale(glm::mat4(1), s);
    glm::mat4 local = t * r * sc;
    ExpectSameBits(local, MatrixProduct(MatrixProduct(t, r), sc));
    glm::mat4 parent = RandomMatrix(rng, kKinds[0].value);
    ExpectSameBits(parent * local, MatrixProduct(parent, local));
  }
}

}  // namespace
}  // namespace grocer
