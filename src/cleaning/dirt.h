// Dirt: one dirt spot on the store floor. Customers' shopping darkens it while it collects dirt;
// once dirty enough it may be mopped: its cleaning mask is active and the mop paints over it, and
// when enough is painted the spot is clean again, popularity rises and the cleaning quest hears
// of it. Its level (0..1) is saved under the spot's name and its place in the controller's list.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class PaintableMask;
class ParticleSystem;
class Renderer;

class Dirt : public Component {
 public:
  static constexpr float kCleanPopularity = 1.2f;  ///< popularity gained per spot cleaned

  Ref<ParticleSystem> happyParticle;  ///< played on cleaning once popularity is introduced
  Ref<ParticleSystem> cleanSpark;     ///< played on every cleaning
  bool dirty = false;                 ///< shows dirt that may be cleaned
  bool cleanable = false;             ///< accepts cleaning: its mask is active

  // The saved level, 0..1. A write decides cleanability by the level stored before it (see
  // CleanableAfterWrite), shows the written value and stores it capped to 0..1.
  float NormalizeDirtyValue() const;
  void SetNormalizeDirtyValue(float value);
  void AddTransparent(float dirtValue);
  // The mask is painted enough: the spot is clean.
  void CleanGround();

  // This spot's saved key; empty while the spot is in no controller's list.
  std::string Key() const;
  PaintableMask* Mask() const { return mask_.Get(); }

  void Awake() override;
  void Start() override;
  void Describe(nlohmann::json& out) const override;

 private:
  void SetAlpha(float alpha);
  Ref<Renderer> renderer_;
  Ref<PaintableMask> mask_;
};

}  // namespace grocer
