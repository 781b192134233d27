// RunSampler: watches a run for its balance report. After every frame it adds up the income
// credited and the time the shopkeeper stood idle, notes the first time each quest and store
// stage is reached, and at every interval of the run clock reads the store into a sample. It
// reads the same values a state dump shows and never changes the game.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/event.h"
#include "platform/ref.h"
#include "report/run_series.h"

namespace grocer {

class CheckOut;
class EconomyManager;
class PlayerMovement;
class PlayerTrigger;
class StoreControl;

class RunSampler {
 public:
  static constexpr float kStillDistance = 0.001f;  ///< world units a still shopkeeper may drift in a frame

  explicit RunSampler(double intervalSeconds = 10);  ///< run-clock seconds between samples
  ~RunSampler();
  RunSampler(const RunSampler&) = delete;
  RunSampler& operator=(const RunSampler&) = delete;

  // After each frame of the run.
  void AfterFrame();
  // The last sample, at the end of the run.
  void Finish();

  const RunSeries& series() const { return series_; }

 private:
  void Attach();
  void Detach();
  bool ShopkeeperIdle();
  RunSample Read() const;

  RunSeries series_;
  double nextSample_ = 0;    ///< run-clock seconds
  double incomeTotal_ = 0;   ///< money units
  double idleSeconds_ = 0;
  double stoppedSeconds_ = 0;
  bool sampledOnce_ = false;

  Ref<EconomyManager> economy_;
  ListenerId incomeListener_ = 0;
  Ref<PlayerMovement> player_;
  Ref<PlayerTrigger> trigger_;
  Ref<StoreControl> store_;
  std::vector<Ref<CheckOut>> tills_;
  glm::vec3 lastPosition_{0};
  bool hasLastPosition_ = false;
};

}  // namespace grocer
