// TrashBin: where the shopkeeper gets rid of crates nobody needs. While the player stands at the
// bin carrying crates, the lid opens and the top crate is thrown in every `deleteTime` seconds
// until the stack is empty. The bin stays hidden until it is unlocked (saved as "Trash"); the
// crates thrown in stay inside it, shrunk.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace grocer {

class PlayerTrigger;
class Transform;

class TrashBin : public Component {
 public:
  static constexpr float kLidSeconds = 0.25f;     ///< the lid opening or closing
  static constexpr float kThrowSeconds = 1;       ///< a crate's flight into the bin
  static constexpr float kThrowHeight = 2;        ///< world units
  static constexpr float kMarkerPulse = 0.1f;     ///< relative scale of the floor marker
  static constexpr float kMarkerSeconds = 0.25f;

  float deleteTime = 0.5f;           ///< seconds between two throws [Limit: > 0.25, the lid's time]
  float currentTime = 0;             ///< seconds since the last throw
  Ref<PlayerTrigger> playerTrigger;  ///< the player standing at the bin with crates
  Ref<Transform> trashCover;         ///< the lid
  glm::vec3 trashCoverRot{0};        ///< the lid's open local rotation, degrees
  Ref<Transform> uiArea;             ///< the bin's floor marker
  int unlocked = 0;                  ///< mirror of the saved flag
  Ref<GameObject> mainTrash;         ///< the bin itself, shown once unlocked
  Tween uiTween;                     ///< the marker's grow

  int TrashUnlocked() const;
  void SetTrashUnlocked(int value);
  void UnlockTrash();
  void TransferTrash();
  bool Shown() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  int Thrown() const { return thrown_; }  ///< crates thrown in this session

  void Describe(nlohmann::json& out) const override;

 private:
  void Forget();
  bool markerGrown_ = false;  // the marker grew on entering and shrinks on leaving
  int thrown_ = 0;  // crates thrown in (the state dump)
};

}  // namespace grocer
