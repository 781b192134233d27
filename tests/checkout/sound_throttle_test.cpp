// The rising clink of money notes.
#include "checkout/sound_throttle.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

// 400 events give 200 clinks of 0.005, which lifts the pitch from 2 to 3. Another 1000 clinks
// would reach 8 without the limit; the tolerance leaves room for one step past 4.
TEST(SoundThrottle, EverySecondEventSoundsAndThePitchClimbsToFour) {
  SoundThrottle s;
  float pitch = 0;
  int sounded = 0;
  for (int i = 0; i < 400; ++i)
    if (s.Step(pitch)) ++sounded;
  EXPECT_EQ(sounded, 200);
  EXPECT_NEAR(pitch, 1 + 1 + 200 * 0.005f, 1e-3) << "200 clinks from the default pitch offset of 1";
  for (int i = 0; i < 2000; ++i) s.Step(pitch);
  EXPECT_NEAR(pitch, 4, 0.006) << "stops climbing near 4";
}

TEST(SoundThrottle, TheFirstEventIsSilent) {
  SoundThrottle s;
  float pitch = -1;
  EXPECT_FALSE(s.Step(pitch));
  EXPECT_TRUE(s.Step(pitch));
  EXPECT_FLOAT_EQ(pitch, 2.005f);
}

}  // namespace
}  // namespace grocer
