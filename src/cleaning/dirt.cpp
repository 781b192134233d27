/*
 * Keeps one dirt spot's level in the saved preferences and mirrors it in the material's alpha. The
 * level has no copy in memory: it is read back through its key whenever it is needed. Awake()
 * repairs and applies the saved level, and the mask's threshold event later runs CleanGround(),
 * which brings the spot back to zero.
 */
#include "cleaning/dirt.h"

#include <nlohmann/json.hpp>

#include "cleaning/dirt_controller.h"
#include "cleaning/dirt_level.h"
#include "core/saved_keys.h"
#include "customers/popularity_control.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/paint/paintable_mask.h"
#include "platform/player_prefs.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace grocer {

// Empty when there is no controller or it does not list this spot; the level then reads 0 and is
// not stored. The index goes into the key, so reordering the controller's spots changes which
// saved level each one reads.
std::string Dirt::Key() const {
  DirtController* controller = DirtController::Instance();
  const int index = controller ? controller->IndexOf(this) : -1;
  return index < 0 ? std::string() : SavedKeys::DirtyValue(gameObject().name, index);
}

float Dirt::NormalizeDirtyValue() const {
  const std::string key = Key();
  return key.empty() ? 0 : PlayerPrefs::GetFloat(key, 0);
}

void Dirt::SetNormalizeDirtyValue(float value) {
  // Tests the level saved before this call, not the new value, so the write further down must stay
  // after it.
  if (CleanableAfterWrite(NormalizeDirtyValue())) {
    if (mask_) mask_->Activate();
    cleanable = true;
    if (DirtController* controller = DirtController::Instance()) controller->SelectDirt();
    dirty = true;
  } else {
    if (mask_) mask_->Deactivate();
    cleanable = false;
  }
  SetAlpha(value);
  const std::string key = Key();
  if (!key.empty()) PlayerPrefs::SetFloat(key, StoredDirtLevel(value));
}

void Dirt::AddTransparent(float dirtValue) {
  SetNormalizeDirtyValue(NormalizeDirtyValue() + dirtValue);
  // Shows the level as stored, which can differ from the raw sum that the call above drew.
  SetAlpha(NormalizeDirtyValue());
}

void Dirt::SetAlpha(float alpha) {
  if (!renderer_) return;
  Color c = renderer_->material().color();
  c.a = alpha;
  renderer_->material().SetColor(c);
}

void Dirt::Awake() {
  // Each renderer owns its material, so this spot's alpha is its own already.
  renderer_ = GetComponent<Renderer>();
  mask_ = GetComponent<PaintableMask>();
  SetAlpha(1);
  if (mask_) mask_->Deactivate();
  // A damaged save (a hand-edited or corrupted level) is repaired here, once, before the level
  // decides anything.
  const std::string key = Key();
  if (!key.empty() && PlayerPrefs::HasKey(key)) {
    bool damaged = false;
    const float saved = PlayerPrefs::GetFloat(key, 0);
    const float restored = RestoredDirtLevel(saved, damaged);
    if (damaged) {
      Log::Warning("Dirt spot '" + gameObject().name + "': saved level " + std::to_string(saved) + " under \"" + key +
                   "\" is outside 0..1; using " + std::to_string(restored));
      PlayerPrefs::SetFloat(key, restored);
    }
  }
  SetNormalizeDirtyValue(NormalizeDirtyValue());
}

void Dirt::Start() {
  if (mask_) mask_->insideThreshold.Add(this, &Dirt::CleanGround);
}

void Dirt::CleanGround() {
  if (cleanSpark) cleanSpark->Play();
  SetAlpha(0);
  // This call judges the old level and may switch the mask and cleanable on again, so the resets
  // at the end have to follow it.
  SetNormalizeDirtyValue(0);
  PopularityControl* popularity = PopularityControl::Instance();
  if (happyParticle && !happyParticle->isPlaying() && popularity && popularity->IsOpen()) happyParticle->Play();
  if (popularity) popularity->AddPopularity(kCleanPopularity);
  // Listeners run before dirty and cleanable are reset below.
  if (DirtController* controller = DirtController::Instance()) controller->clean.Invoke();
  dirty = false;
  cleanable = false;
  if (mask_) {
    mask_->Clear();
    mask_->Deactivate();
  }
}

void Dirt::Describe(nlohmann::json& out) const {
  out["dirt"] = {{"level", NormalizeDirtyValue()}, {"dirty", dirty}, {"cleanable", cleanable}};
}

}  // namespace grocer

using grocer::Dirt;
GROCER_COMPONENT(Dirt, t) {
  t.Field("happyParticle", &Dirt::happyParticle);
  t.Field("cleanSpark", &Dirt::cleanSpark);
  t.Method("CleanGround", &Dirt::CleanGround);
}
