#include "platform/tween_ease.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/field_codec.h"

namespace grocer {
namespace {

struct EaseCase {
  Ease ease;
  float quarter;  // value at t = 0.25
  float half;     // value at t = 0.5
};

// Worked out by hand from each curve's formula.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(TweenEase, EveryEaseMeetsItsKnownValues) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(EnumName(c.ease));
    // The ends are compared exactly, since a tween has to land on its end value. A raw formula can
    // miss them: 2^(10 * (t - 1)) matches the InExpo row but gives about 0.001 at t = 0.
    EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 2e-6f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 2e-6f);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
  }
}

TEST(TweenEase, TheTableCoversEveryEase) {
  EXPECT_EQ(std::size(kEaseCases), EnumNames<Ease>::names.size());
  // Row i must hold the ease numbered i. Together with the equal counts this rules out a missing,
  // repeated or misplaced row.
  for (size_t i = 0; i < std::size(kEaseCases); ++i) EXPECT_EQ(static_cast<size_t>(kEaseCases[i].ease), i);
}

TEST(TweenEase, BackOvershootShapesTheSwing) {
  // With no overshoot the back ease is a plain cubic.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0), 0.125f, 1e-6f);
  // The out curve mirrors the in curve: 1 - 0.5^3 = 0.875.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6f);
}

TEST(TweenEase, SceneFilesNameEasesByTheirNames) {
  EXPECT_STREQ(EnumName(Ease::OutBack), "OutBack");
  EXPECT_STREQ(EnumName(Ease::InOutSine), "InOutSine");
  EXPECT_STREQ(EnumName(Ease::InOutBounce), "InOutBounce");
  // Starts as a different ease, so a decode that changed nothing would fail.
  Ease e = Ease::Linear;
  LoadContext ctx;
  FieldCodec<Ease>::Decode(e, nlohmann::json("OutBounce"), ctx);
  EXPECT_EQ(e, Ease::OutBounce);
}

}  // namespace
}  // namespace grocer
