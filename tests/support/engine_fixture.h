// EngineTest: a fresh engine with an in-memory save for every test, and helpers to load an inline
// scene and step frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/time.h"

namespace grocer::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    PlayerPrefs::Detach();
    Engine::Instance().Reset();
  }
  void TearDown() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
  }

  Scene& scene() { return Engine::Instance().scene(); }
  void Load(const std::string& json) { SceneLoader::LoadString(scene(), json, "test.json"); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Frame(Time::kFixedStep);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  GameObject& Obj(const std::string& path) {
    GameObject* o = scene().Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
};

}  // namespace grocer::testing
