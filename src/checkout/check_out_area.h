// CheckOutArea and CallTrigger: two small zones that fill up while something stands in them and
// act once full, without money. CheckOutArea then opens the piece it guards; CallTrigger opens
// the product order board.
#pragma once

#include "platform/component.h"

namespace grocer {

class Image;

// The shared fill: up by `fillSpeed` per second while something stays in the zone, back to 0
// when it leaves; true once full.
class FillZone : public Component {
 public:
  float fillSpeed = 1;        ///< fill per second [Limit: > 0]
  Ref<Image> filledImage;
  Ref<GameObject> buyImage;   ///< hidden once the zone is full

  float fill = 0;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  virtual void Filled() = 0;
  void SetFill(float value);
};

class CheckOutArea : public FillZone {
 public:
  Ref<GameObject> myChectOutArea;  ///< activated once full

 protected:
  void Filled() override;
};

class CallTrigger : public FillZone {
 protected:
  void Filled() override;
};

}  // namespace grocer
