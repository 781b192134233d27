// RayonWorker: the counter attendant, hired to stand behind the butcher counter. While it is
// awake the counter prepares and hands over meat; after its awake time (the attendant energy
// upgrade) it falls asleep at its post and the counter stops serving until the shopkeeper slaps
// it awake. The counter drives its work animations.
#pragma once

#include "staff/worker.h"

namespace grocer {

class RayonWorker : public Worker {
 public:
  static constexpr int kWorkLayer = 1;  ///< the animator layer of the working pose

  void Start() override;

  void ChangeSleepTime();
  void Sleep();
  void WakeUpKind() override;
  // The hire: shown at its post and counting its awake time from now.
  void Hire();

  // Hired and awake: the counter may serve.
  bool Serving() const;

 private:
  void SetUp();
  bool setUp_ = false;
};

}  // namespace grocer
