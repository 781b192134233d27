// A fresh engine for tween tests, with helpers to make objects and step whole frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "platform/tween.h"
#include "platform/tween_manager.h"

namespace grocer {

// Base of the tween test suites. The engine is one shared instance, so it is reset both before and
// after a test; otherwise objects and running tweens could reach the next one.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Engine::Instance().Reset(); }

  Scene& scene() { return Engine::Instance().scene(); }

  // The scene holds the object, so the reference is good until the object is destroyed or the
  // engine is reset.
  GameObject& Make(const std::string& name, glm::vec3 position = glm::vec3(0)) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    return object;
  }

  // Headless frames of 1/60 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Instance().Frame(Time::kFixedStep);
  }
  // Rounds to the nearest frame, since a product may fall just below a whole number and a plain
  // cast would then lose a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace grocer
