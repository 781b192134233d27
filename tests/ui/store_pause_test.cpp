// The store's one pause owner: each holder gives back only its own hold, so game time runs, the HUD
// shows and the controls work again only when the last holder has let go.
#include "ui/store_pause.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class StorePauseOwner : public testing::EngineTest {};

struct Hold {
  PauseHolder who;
  bool take;
  float timeScaleAfter;
};

TEST_F(StorePauseOwner, TimeRunsOnlyWhenNoHolderStopsIt) {
  const std::vector<std::vector<Hold>> cases = {
      // A day that ends inside a mini-game: closing the mini-game leaves the day's pause.
      {{PauseHolder::Minigame, true, 0},
       {PauseHolder::DayEnd, true, 0},
       {PauseHolder::Minigame, false, 0},
       {PauseHolder::DayEnd, false, 1}},
      // An advert over an offer panel: the advert's end leaves the panel's pause.
      {{PauseHolder::OfferPanel, true, 0},
       {PauseHolder::Advert, true, 0},
       {PauseHolder::Advert, false, 0},
       {PauseHolder::OfferPanel, false, 1}},
      // Taking a hold twice is one hold; giving back one never held changes nothing.
      {{PauseHolder::Advert, true, 0},
       {PauseHolder::Advert, true, 0},
       {PauseHolder::DayEnd, false, 0},
       {PauseHolder::Advert, false, 1}},
  };
  for (size_t c = 0; c < cases.size(); ++c)
    for (size_t i = 0; i < cases[c].size(); ++i) {
      const Hold& h = cases[c][i];
      StorePause::StopTime(h.who, h.take);
      EXPECT_EQ(Time::timeScale, h.timeScaleAfter) << "case " << c << " step " << i;
    }
  EXPECT_FALSE(StorePause::TimeStopped());
}

TEST_F(StorePauseOwner, TheHudComesBackAsItWasWhenItsLastHiderLetsGo) {
  GameObject& hud = scene().CreateObject("HUD");
  CanvasGroup& group = hud.AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);  // a HUD that lets touches through keeps doing so
  StorePause::HideHud(PauseHolder::LookAround, &group, true);
  StorePause::HideHud(PauseHolder::Minigame, &group, true);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.interactable) << "hidden buttons take no taps";
  StorePause::HideHud(PauseHolder::LookAround, &group, false);
  EXPECT_EQ(group.alpha, 0) << "the mini-game still hides it";
  EXPECT_TRUE(StorePause::HudHiddenBy(PauseHolder::Minigame));
  StorePause::HideHud(PauseHolder::Minigame, &group, false);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_TRUE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_FALSE(StorePause::HudHidden());
}

}  // namespace
}  // namespace grocer
