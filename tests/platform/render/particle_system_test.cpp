// Particles: a burst comes out at once, a rate comes out over time, a one-shot effect ends by
// itself, Stop lets the particles already out live on, and effects set to real time play while
// the store is paused.
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Effect loads a scene holding one emitter at (1, 2, 3). The fields are pasted after a comma
// inside the component's JSON object, so they must be a non-empty list of pairs without braces.
// The reference it returns is good until the scene is next reset or loaded.
class Particles : public testing::EngineTest {
 protected:
  ParticleSystem& Effect(const std::string& fields) {
    Load(R"({"objects": [{"name": "Puff", "position": [1, 2, 3], "components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
    return *Obj("Puff").GetComponent<ParticleSystem>();
  }
};

TEST_F(Particles, EmissionCountsFollowTheRateAndTheBurstOverTime) {
  // A lifetime of 100 s keeps everything emitted alive, so the count equals the emission. With
  // bursts of 3 and a duration of 1, cycles start at 0, 1 and 2 s, giving 9 by 2.5 s. At 100 a
  // second the cap of 20 decides.
  struct Case {
    const char* fields;
    double seconds;
    int expected;
  } cases[] = {
      {R"("emissionRate": 10, "startLifetime": 100)", 1, 10},
      {R"("emissionRate": 10, "startLifetime": 100)", 2.5, 25},
      {R"("emissionRate": 0, "burstCount": 7, "startLifetime": 100)", 1, 7},
      {R"("emissionRate": 0, "burstCount": 3, "duration": 1, "startLifetime": 100)", 2.5, 9},  // a burst per started cycle
      {R"("emissionRate": 10, "looping": false, "duration": 1, "startLifetime": 100)", 3, 10},
      {R"("emissionRate": 10, "startLifetime": 0.5)", 2, 5},  // only the last half second is alive
      {R"("emissionRate": 100, "maxParticles": 20, "startLifetime": 100)", 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Each case starts from a fresh engine, so no particles or elapsed time carry over from the
    // one before.
    Engine::Instance().Reset();
    ParticleSystem& p = Effect(c.fields);
    StepSeconds(c.seconds);
    // One particle of slack covers an emission or a death that falls on the last frame's boundary.
    EXPECT_NEAR(p.particleCount(), c.expected, 1);
  }
}

TEST_F(Particles, AOneShotEffectStopsPlayingOnceItsLastParticleIsGone) {
  ParticleSystem& p = Effect(R"("looping": false, "duration": 0.5, "emissionRate": 0, "burstCount": 5, "startLifetime": 1)");
  EXPECT_TRUE(p.isPlaying());
  // The burst is out as soon as the scene is loaded, before any frame has run.
  EXPECT_EQ(p.particleCount(), 5);
  // 0.75 s is past the 0.5 s duration but short of the 1 s lifetime, the stretch where emission is
  // over and the effect still counts as playing.
  StepSeconds(0.75);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying()) << "its particles are still out";
  StepSeconds(0.5);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  p.Play();
  EXPECT_EQ(p.particleCount(), 5) << "played again, it bursts again";
}

TEST_F(Particles, StopEndsEmissionButLetsParticlesLiveAndClearRemovesThem) {
  ParticleSystem& p = Effect(R"("emissionRate": 20, "startLifetime": 1)");
  StepSeconds(0.5);
  int out = p.particleCount();
  // About 10 are expected from 20 a second over half a second; too few would make the comparisons
  // after Stop meaningless.
  ASSERT_GT(out, 5);
  p.Stop();
  // After Stop the effect counts as not playing at once, even with particles out, unlike a
  // one-shot that runs down by itself.
  EXPECT_FALSE(p.isPlaying());
  Step();
  EXPECT_EQ(p.particleCount(), out) << "nothing new, nothing gone yet";
  StepSeconds(1);
  EXPECT_EQ(p.particleCount(), 0);
  p.Play();
  StepSeconds(0.5);
  p.Clear();
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_TRUE(p.isPlaying()) << "Clear leaves it playing";
}

TEST_F(Particles, WithoutPlayOnAwakeNothingComesUntilAScenePlayCall) {
  ParticleSystem& p = Effect(R"("playOnAwake": false, "emissionRate": 0, "burstCount": 4)");
  Step(10);
  EXPECT_EQ(p.particleCount(), 0);
  // Play is looked up by name in the component's type information and invoked without an argument,
  // so it must stay registered under that name.
  const MethodInfo* play = p.type->FindMethod("Play");
  ASSERT_NE(play, nullptr);
  play->invoke(p, nullptr);
  EXPECT_EQ(p.particleCount(), 4);
  EXPECT_NE(p.type->FindMethod("Stop"), nullptr);
}

TEST_F(Particles, OnRealTimeAnEffectPlaysWhileTheStoreIsPaused) {
  ParticleSystem& gameTime = Effect(R"("emissionRate": 10, "startLifetime": 100)");
  Time::timeScale = 0;
  StepSeconds(1);
  EXPECT_EQ(gameTime.particleCount(), 0);
  // The switch is made on the running effect. A count near 10 and not 20 shows that the paused
  // second was not made up afterwards.
  gameTime.useUnscaledTime = true;
  StepSeconds(1);
  EXPECT_NEAR(gameTime.particleCount(), 10, 1);
}

TEST_F(Particles, ParticlesStartAtTheEmitterAndFallWithGravity) {
  ParticleSystem& p = Effect(R"("emissionRate": 0, "burstCount": 10, "startSpeed": 0, "radius": 0, "gravity": 1, "startLifetime": 5)");
  // With no speed and no radius, all ten start exactly at the emitter's world position; this is
  // checked before any frame moves them.
  for (const auto& particle : p.particles()) EXPECT_EQ(particle.position, glm::vec3(1, 2, 3));
  StepSeconds(1);
  // A gravity of 1 means 9.81 units per second squared, so the fall after 1 s is about 4.9, from y
  // = 2 to -2.9. The tolerance allows for moving in frame-sized steps.
  for (const auto& particle : p.particles()) EXPECT_NEAR(particle.position.y, 2 - 9.81f * 1.0f * 0.5f, 0.2f);
}

TEST_F(Particles, DeactivatingTheObjectClearsTheEffectAndActivatingReplaysIt) {
  ParticleSystem& p = Effect(R"("emissionRate": 0, "burstCount": 6)");
  // No frame runs between these calls and the checks: clearing and replaying happen within
  // SetActive itself.
  Obj("Puff").SetActive(false);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  Obj("Puff").SetActive(true);
  EXPECT_EQ(p.particleCount(), 6) << "a pooled dust puff plays each time it is taken out";
}

}  // namespace
}  // namespace grocer
