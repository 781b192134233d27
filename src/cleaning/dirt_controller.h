// DirtController: knows every dirt spot of the store and which one collects the dirt of
// customers' shopping. Once the dirt feature is switched on (a scene event, or the developer key
// D), every item taken darkens the selected spot; a spot dirty enough to mop hands the job on to a
// clean spot chosen at random. `clean` tells the cleaning quest of every spot mopped clean.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace grocer {

class Dirt;

class DirtController : public Singleton<DirtController> {
 public:
  std::vector<Ref<Dirt>> dirts;  ///< every spot; its place in this list is part of its saved key
  int selectedDirt = 0;          ///< index of the spot collecting dirt
  Event<> clean;                 ///< a spot was mopped clean
  Ref<Dirt> targetDirt;          ///< the spot the last FindClean drew (null: none qualified)

  int Select() const { return selectedDirt; }
  void SetSelect(int index);     ///< saves "SelectedArea"

  bool DirtUnlocked() const;
  // An item was taken from a shelf: the collecting spot darkens, if the feature is on.
  void SetDirt();
  void UnlockDirt();
  // Hands the collecting on to a clean spot, when one qualifies; otherwise the selection stays.
  void SelectDirt();
  // Draws a clean spot (below 0.3, active, not cleanable) into `targetDirt`.
  void FindClean();

  int IndexOf(const Dirt* spot) const;  ///< -1 when not listed
  Dirt* Selected() const;

  void Start() override;
  void Update() override;
  void Describe(nlohmann::json& out) const override;

 private:
  bool Collects(const Dirt* spot) const;
};

}  // namespace grocer
