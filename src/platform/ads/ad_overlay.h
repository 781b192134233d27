// AdOverlay: the local advert network's full-screen advert on the screen: a countdown on real time
// (game time is stopped underneath) and a close button. An interstitial's close button works once
// its countdown is over; a rewarded video ends by itself when its countdown is over, and closing
// it before that ends it unwatched.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class Button;
class Text;

class AdOverlay : public Component {
 public:
  bool rewarded = false;    ///< a rewarded video; otherwise an interstitial
  float seconds = 3;        ///< real seconds of the countdown [Limit: >= 0]
  Ref<Text> countdownText;
  Ref<Button> closeButton;
  // (watched to the end); called once, when the advert ends either way.
  std::function<void(bool)> finished;

  void Start() override;
  void Update() override;
  void CloseClicked();
  float remaining() const { return remaining_; }

  // The countdown's caption for `remaining` real seconds.
  static std::string Caption(bool rewarded, float remaining);

 private:
  void Finish(bool watchedToEnd);

  float remaining_ = 0;
  bool done_ = false;
};

}  // namespace grocer
