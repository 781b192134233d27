/*
 * Switches its object off on the first frame its particle system is missing or no longer alive.
 */
#include "core/pooled_effect.h"

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/render/particle_system.h"

namespace grocer {

void PooledEffect::Update() {
  ParticleSystem* effect = GetComponent<ParticleSystem>();
  if (!effect || !effect->IsAlive()) gameObject().SetActive(false);
}

}  // namespace grocer

using grocer::PooledEffect;
GROCER_COMPONENT(PooledEffect, t) {}
