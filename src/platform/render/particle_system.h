// ParticleSystem: the little puffs and sparkles of the store (dust where a crate lands, the happy
// burst after a refill, confetti when a puzzle ends, zzz over a sleeping worker). Simulated on the
// CPU in world space and drawn as soft camera-facing sprites. A cone emits around the object's
// up axis (+Y); a sphere emits in every direction.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <random>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/field_names.h"

namespace grocer {

struct InstanceData;
struct ViewInfo;

enum class ParticleShape { Cone, Sphere };

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;      ///< starts when the object becomes active
  bool looping = true;
  float duration = 5;           ///< seconds per cycle [Limit: > 0]
  int burstCount = 0;           ///< particles at the start of each cycle
  float emissionRate = 10;      ///< particles per second while emitting
  float startLifetime = 1;      ///< seconds
  float startSpeed = 2;         ///< world units per second
  float speedRandomness = 0.3f; ///< 0..1: share of the speed that varies per particle
  float startSize = 0.25f;      ///< world units across
  float endSizeScale = 1;       ///< size at the end of a life, relative to startSize
  Color startColor = Color::White();
  bool fadeOut = true;          ///< alpha falls to 0 over a particle's life
  float gravity = 0;            ///< times 9.81 world units per second squared, downwards
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25;             ///< degrees: the cone's half-angle
  float radius = 0.1f;          ///< world units: the emitter's size
  int maxParticles = 200;
  bool useUnscaledTime = false; ///< runs on real time (mini-games run while the store is paused)

  // Play starts a new cycle unless already playing; Stop ends emission (particles already out
  // live on); Clear removes the particles.
  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Advances emission and particles by `seconds` (the frame does this in Update).
  void Simulate(float seconds);

  void Update() override;
  void Describe(nlohmann::json& out) const override;  ///< "particlesPlaying"
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

  struct Particle {
    glm::vec3 position, velocity;
    float age, lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  // The sprites of every enabled system, facing `view`.
  static void CollectSprites(const ViewInfo& view, std::vector<InstanceData>& out);

 private:
  void EmitOne();
  float Uniform();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;   // seconds into the current cycle
  float emitDebt_ = 0;    // fractional particles owed by the rate
  std::minstd_rand rng_{0x9E3779B9u};
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::ParticleShape, "Cone", "Sphere");
