// PlayTill: the next move at the till mini-game, from what its views show. A customer at the
// counter holds out a card or money: a tap takes it. With the card in the terminal the amount due
// is typed on the keypad (a wrong digit is taken back with C) and confirmed with OK; while the
// tutorial hand stands over a key, that key is the one pressed. With the drawer open the change is
// counted out largest piece first, and a piece too many is given back. Every tap goes where the
// key, bill or coin shows through the game's camera.
#pragma once

#include "autoplay/goal.h"
#include "autoplay/world_view.h"

namespace grocer::autoplay {

Goal PlayTill(const WorldView& world, float settle);

}  // namespace grocer::autoplay
