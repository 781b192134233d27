#!/usr/bin/env bash
# Every screen of the game at every screen size, for people to look at: tools/screens.sh OUT
# Renders the states the layout check covers (the fresh HUD, each upgrade tab on a quest, the
# settings, the offers, the day's end, the advert warning, each mini-game, the banner, an
# interstitial, a rewarded video, larger text) at 540x960, 1170x2532 (with a phone's notch and
# home bar cut off), 1280x720 and 2048x1536 into OUT/<state>_<size>.png, each from a fresh save.
# Uses build/grocer (GROCER_BUILD_DIR for another build); runs the shots six at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/screens.sh OUT}
game="${GROCER_BUILD_DIR:-$root/build}/grocer"
[ -x "$game" ] || { echo "screens: no game at $game; build it first" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)  # the game writes its pictures under this folder
work=$(mktemp -d "${TMPDIR:-/tmp}/grocer-screens.XXXXXX")
trap 'rm -rf "$work"' EXIT

upgrades="--set-int UpgradeBtnUpgradesButton=1"
staff="$upgrades --set-int ContentUnlockCashier=1 --set-int ContentUnlockHauler=1 --set-int ContentUnlockButcher=1"
for card in CashierSpeed CashierEnergy HaulerSpeed HaulerEnergy HaulerCapacity AttendantSpeed AttendantEnergy; do
  staff="$staff --set-int UpgradeBtn${card}Button=1"
done
panel='wait 6\nclick HUD/UpgradesButton\nwait 0.6\nclick HUD/UpgradePanel/Tabs/TABTab\nwait 0.4\n'

# name | script (printf format, \n between commands) | options
states=(
  "fresh|wait 7\n|"
  "player-tab|${panel//TAB/Player}|$upgrades"
  "products-tab|${panel//TAB/Products}|$upgrades"
  "staff-tab|${panel//TAB/Staff}|$staff"
  "settings|wait 6\nclick HUD/Settings/Gear\nwait 0.5\n|$upgrades"
  "skateboard-offer|wait 6\nshow HUD/OfferPanels/SkatePanel\nwait 0.3\n|"
  "cash-offer|wait 6\nshow HUD/OfferPanels/MoneyPanel\nwait 0.3\n|"
  "day-end|wait 6\nshow HUD/DayEnd\nwait 0.3\n|$upgrades"
  "advert-warning|wait 6\nshow HUD/AdWarning\nwait 0.3\n|$staff --set-int PopularityOpen=1"
  "sort|wait 5.2\nwalkto Store/Stage0/MinigameSpots/SortSpot\nwait 3.5\n|"
  "till|wait 5.2\nwalkto Store/Stage0/TillArea/MinigameSpot\nwait 3.5\n|--set-int CheckOutZone_0Stage0CheckOut=1"
  "shelf|wait 5.2\nwalkto Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot\nwait 3.5\n|--set-int ShelveZone_VegetableStage0Shelves=1"
  "vacuum|wait 5.2\nwalkto Store/Stage0/MinigameSpots/VacuumSpot\nwait 3.5\n|"
  "banner|wait 7\n|$upgrades --set-int InterReady=1"
  "interstitial|wait 9\n|$upgrades --set-int InterReady=1 --set-float InterstitialTimeRemain=1"
  "rewarded|wait 6\nclick HUD/Megaphone\nwait 1\n|$upgrades"
  "larger-text|wait 7\n|$upgrades --set-int LargeText=1"
  "larger-text-staff-tab|${panel//TAB/Staff}|$staff --set-int LargeText=1"
)
sizes=("540x960|0,0,0,0" "1170x2532|0,141,0,102" "1280x720|0,0,0,0" "2048x1536|0,0,0,0")

shoot() {  # name script options size safe
  local name=$1 script=$2 options=$3 size=$4 safe=$5
  local file="$work/$name-$size"
  printf "${script}screenshot %s\n" "${name}_${size}.png" > "$file.txt"
  # shellcheck disable=SC2086
  if ! "$game" --headless --script "$file.txt" --save-dir "$file.save" --screenshot-dir "$out" --overwrite --width "${size%x*}" --height "${size#*x}" \
       --safe-area "$safe" $options > "$file.log" 2>&1; then
    echo "screens: $name at $size failed:" >&2
    tail -5 "$file.log" >&2
    return 1
  fi
}

failed=0
running=0
for state in "${states[@]}"; do
  IFS='|' read -r name script options <<< "$state"
  for entry in "${sizes[@]}"; do
    IFS='|' read -r size safe <<< "$entry"
    shoot "$name" "$script" "$options" "$size" "$safe" &
    running=$((running + 1))
    if [ "$running" -ge 6 ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
count=$(find "$out" -name '*.png' | wc -l)
echo "screens: $count pictures in $out"
exit "$failed"
