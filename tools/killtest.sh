#!/usr/bin/env bash
# Sudden death, N times: tools/killtest.sh N
# Plays a busy headless store (earning, buying zones, serving, carrying crates, banking) on one
# save folder, kills the game with SIGKILL at a random moment, and checks the save after each kill:
# it opens without being found damaged, no value is NaN or infinite, the balance is not below
# zero and equals opening + earned - spent, the zones hold every unit paid into them and each
# zone's amount owed fell by what was paid into it, a bought zone is paid in full, and nothing
# saved at the last check is missing or has gone back (tools/check_save.py). Uses build/grocer
# (GROCER_BUILD_DIR for another build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:?usage: tools/killtest.sh N}
game="${GROCER_BUILD_DIR:-$root/build}/grocer"
[ -x "$game" ] || { echo "killtest: no game at $game; build it first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/grocer-killtest.XXXXXX")
trap 'rm -rf "$work"' EXIT
save="$work/save"

# One round of play, repeated: every round earns, spends what it can and banks what it made.
{
  echo "wait 5.5"
  for round in $(seq 1 40); do
    cat <<'ROUND'
key Up
key Up
key Up
walkto Store/Stage0/ShelveZone_Fruit/BuyMark
wait 1
walkto Store/Stage0/ShelveZone_Vegetable/BuyMark
wait 1
walkto Store/Stage0/CheckOutZone_0
wait 1
walkto Store/Stage0/TillArea/PlayerPoint
wait 6
walkto Store/Delivery/Spots/Pos
joystick 0 1
wait 0.7
release
walkto Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone
wait 1
walkto Store/Stage0/TillArea/MoneyArea
wait 2
ROUND
  done
} >"$work/play.txt"

before=""
kills=0 completed=0 failures=0
start=$(date +%s)
for i in $(seq 1 "$runs"); do
  "$game" --headless --script "$work/play.txt" --save-dir "$save" --seed "$i" >"$work/run.out" 2>"$work/run.err" &
  pid=$!
  # Somewhere from the loading scene to deep in the round; headless play runs faster than real time.
  sleep "$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.3f", 0.05 + rand() * 2.5 }')"
  if kill -KILL "$pid" 2>/dev/null; then
    kills=$((kills + 1))
    wait "$pid" 2>/dev/null || true
  else
    completed=$((completed + 1))
    # A game that ended on its own must have ended well: a broken start is no kill test.
    if ! wait "$pid"; then
      echo "killtest: run $i: the game stopped with an error: $(tail -n 3 "$work/run.err")" >&2
      failures=$((failures + 1))
    fi
  fi

  now="$work/check-$i.json"
  if ! "$game" --save-dir "$save" --export-save "$now" >"$work/export.out" 2>"$work/export.err"; then
    echo "killtest: run $i: the save does not open: $(cat "$work/export.err")" >&2
    failures=$((failures + 1))
    continue
  fi
  if grep -q "damaged" "$work/export.err" || ls "$save" | grep -q "damaged-"; then
    echo "killtest: run $i: the save was found damaged: $(grep damaged "$work/export.err")" >&2
    failures=$((failures + 1))
  fi
  if ! python3 "$root/tools/check_save.py" "$now" $before >&2; then failures=$((failures + 1)); fi
  [ -n "$before" ] && rm -f "$before"
  before="$now"
done
keys=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["keys"]))' "$before")
echo "killtest: $runs runs, $kills killed, $completed finished before the kill, $failures failed checks," \
  "$keys saved keys at the end, $(( $(date +%s) - start )) s"
[ "$failures" -eq 0 ]
