// StorePause: the one owner of the store's pauses. Whatever stops the store takes a hold of its
// own (the day's end, a mini-game, a look-around, an offer panel, an advert, a camera fly-to) and
// gives back only that one: game time runs only while nobody stops it, the HUD shows only while
// nobody hides it, and the player's controls work only while nobody has taken them. So a day that
// ends while a mini-game opens is still over, paused and on screen when the mini-game closes.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/field_codec.h"

namespace grocer {

class CanvasGroup;

enum class PauseHolder : std::uint8_t { DayEnd, Minigame, LookAround, OfferPanel, Advert, FlyTo };

namespace StorePause {

// Each call takes (true) or gives back (false) `who`'s hold; taking it twice is one hold.
void StopTime(PauseHolder who, bool stop);
// `hud`: the group that fades out (and stops taking touches) while any holder hides it.
void HideHud(PauseHolder who, CanvasGroup* hud, bool hide);
void TakeControls(PauseHolder who, bool take);

bool TimeStopped();
bool HudHidden();
bool ControlsTaken();
bool TimeStoppedBy(PauseHolder who);
bool HudHiddenBy(PauseHolder who);

// The holders of each kind of pause, by name (the state dump).
nlohmann::json Describe();

}  // namespace StorePause
}  // namespace grocer

GROCER_ENUM_NAMES(grocer::PauseHolder, "DayEnd", "Minigame", "LookAround", "OfferPanel", "Advert", "FlyTo");
