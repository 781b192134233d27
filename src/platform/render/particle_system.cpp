#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/component_type.h"
#include "platform/render/draw_list.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/uniform_draw.h"

namespace grocer {

GROCER_COMPONENT(ParticleSystem, t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("emissionRate", &ParticleSystem::emissionRate);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("speedRandomness", &ParticleSystem::speedRandomness);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("endSizeScale", &ParticleSystem::endSizeScale);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("fadeOut", &ParticleSystem::fadeOut);
  t.Field("gravity", &ParticleSystem::gravity);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("angle", &ParticleSystem::angle);
  t.Field("radius", &ParticleSystem::radius);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Clear", &ParticleSystem::Clear);
}

namespace {
std::vector<ParticleSystem*>& EnabledParticleSystems() {
  static std::vector<ParticleSystem*> list;
  return list;
}
// Steps a shared generator, so systems enabled together get different random streams. Setting the
// lowest bit keeps the seed from being zero.
uint32_t NextSeed() {
  static uint32_t seed = 12345;
  seed = seed * 1664525u + 1013904223u;
  return seed | 1u;
}
}  // namespace

void ParticleSystem::OnEnable() {
  EnabledParticleSystems().push_back(this);
  rng_.seed(NextSeed());
  if (playOnAwake) Play();
}

// Particles go at once here, unlike in Stop, so none reappear frozen when the system is enabled
// again.
void ParticleSystem::OnDisable() {
  std::erase(EnabledParticleSystems(), this);
  Stop();
  Clear();
}

// The list holds raw pointers, so a destroyed system must leave it; erasing one already gone does
// nothing.
ParticleSystem::~ParticleSystem() { std::erase(EnabledParticleSystems(), this); }

void ParticleSystem::Play() {
  // A one-shot still counts as playing while its last particles live, so Play is ignored until
  // they are gone or Stop is called.
  if (playing_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = emitting_ = false;
  emitDebt_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Uniform() { return UniformUnitFloat(rng_); }

void ParticleSystem::EmitOne() {
  // Particles over the limit are dropped, not postponed: Simulate has already taken them off the
  // debt.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  const Transform& t = transform();
  glm::vec3 direction, offset;
  if (shape == ParticleShape::Sphere) {
    // Equal slices of height hold equal areas of a sphere, so a uniform z gives uniform
    // directions.
    float z = Uniform() * 2 - 1, a = Uniform() * glm::two_pi<float>();
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    direction = {s * std::cos(a), z, s * std::sin(a)};
    // The cube root fills the ball evenly: a draw of 0.125 lands at half the radius.
    offset = direction * radius * std::cbrt(Uniform());
  } else {
    // Uniform over the spherical cap of the cone's half-angle, around local +Y.
    float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 90.0f)));
    // At an angle of 60, cosMax is 0.5 and y falls between 0.5 and 1; at 0 everything goes
    // straight up.
    float y = 1 - Uniform() * (1 - cosMax), a = Uniform() * glm::two_pi<float>();
    float s = std::sqrt(std::max(0.0f, 1 - y * y));
    glm::vec3 local(s * std::cos(a), y, s * std::sin(a));
    // The square root fills the disc evenly: a draw of 0.25 lands at half the radius.
    float r = radius * std::sqrt(Uniform()), b = Uniform() * glm::two_pi<float>();
    direction = t.TransformDirection(local);
    offset = t.TransformDirection(glm::vec3(r * std::cos(b), 0, r * std::sin(b)));
  }
  // With speed 2 and randomness 0.3 the result lies between 1.4 and 2.
  float speed = startSpeed * (1 - speedRandomness * Uniform());
  // The lifetime floor keeps CollectSprites from dividing by zero.
  particles_.push_back({t.position() + offset, direction * speed, 0, std::max(startLifetime, 1e-3f)});
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Most systems sit idle (a shopper's mood puffs): nothing to age, nothing to emit.
  if (particles_.empty() && !emitting_) {
    playing_ = false;
    return;
  }
  // Particles first, so one born this step starts at age 0.
  glm::vec3 fall(0, -9.81f * gravity * seconds, 0);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += fall;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // Without the floor, a looping system of zero duration would take zero-length steps and never
    // leave the loop below.
    float cycle = std::max(duration, 1e-3f);
    float left = seconds;
    // Splits a long step at cycle ends, so no burst is missed: at 4.9 s of a 5 s cycle, 0.3 s runs
    // as 0.1, a burst, then 0.2.
    while (left > 0 && emitting_) {
      float step = std::min(left, cycle - cycleTime_);
      // Fractions carry over: 10 per second at 0.016 s adds 0.16 a step, so the seventh step emits
      // one and keeps 0.12.
      emitDebt_ += std::max(emissionRate, 0.0f) * step;
      int whole = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(whole);
      Emit(whole);
      cycleTime_ += step;
      left -= step;
      if (cycleTime_ >= cycle - 1e-6f) {
        if (looping) {
          cycleTime_ = 0;
          Emit(burstCount);
        } else {
          emitting_ = false;
        }
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Describe(nlohmann::json& out) const { out["particlesPlaying"] = playing_; }

void ParticleSystem::Update() {
  // A stopped system with nothing alive has nothing to step (Simulate would change nothing).
  if (!playing_ && !emitting_ && particles_.empty()) return;
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::CollectSprites(const ViewInfo& view, std::vector<InstanceData>& out) {
  for (const ParticleSystem* s : EnabledParticleSystems()) {
    glm::vec4 color = s->startColor.ToVec4();
    for (const Particle& p : s->particles_) {
      float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      float size = s->startSize * (1 + (s->endSizeScale - 1) * life);
      // Fades in from a fifth of the alpha to full within 0.048 s, so particles do not pop into
      // view.
      float alpha = color.w * std::min(1.0f, p.age / 0.06f + 0.2f);
      if (s->fadeOut) alpha *= 1 - life * life;
      InstanceData d;
      d.model = glm::mat4(glm::vec4(view.right * size, 0), glm::vec4(view.up * size, 0), glm::vec4(view.forward, 0),
                          glm::vec4(p.position, 1));
      d.color = glm::vec4(glm::vec3(color), alpha);
      out.push_back(d);
    }
  }
}

}  // namespace grocer
