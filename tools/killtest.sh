#!/usr/bin/env bash
# Sudden death, N times: tools/killtest.sh N
# Plays a busy headless store (earning, buying zones, serving, carrying crates, banking) on one
# save folder, kills the game with SIGKILL at a random moment, and checks the save after each kill:
# it opens without being found damaged, no value is NaN or infinite, the balance is not below
# zero and equals opening + earned - spent, the zones hold every unit paid into them and each
# zone's amount owed fell by what was paid into it, a bought zone is paid in full, and nothing
# saved at the last check is missing or has gone back (tools/check_save.py). The play takes a
# rewarded advert for the second checkout (a zone bought free keeps its price). Two rounds follow
# the kills: a reward round (the advert's zone is bought and its save passes the check), and a
# disk-full round (the save on a small tmpfs, filled mid-run and freed two seconds later: the game
# says saving failed, then works again, exits 0, and the save holds exactly what the game ended
# with); that one needs root to mount the tmpfs and is skipped with a message otherwise. Uses
# build/grocer (GROCER_BUILD_DIR for another build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:?usage: tools/killtest.sh N}
game="${GROCER_BUILD_DIR:-$root/build}/grocer"
[ -x "$game" ] || { echo "killtest: no game at $game; build it first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/grocer-killtest.XXXXXX")
disk="$work/small-disk"
cleanup() {
  if mountpoint -q "$disk" 2>/dev/null; then umount "$disk" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
save="$work/save"

# Developer money, then a walk over the zones that take it: the fruit shelf, the vegetable shelf
# and the first checkout.
earn_and_pay() {
  cat <<'PAY'
key Up
key Up
key Up
walkto Store/Stage0/ShelveZone_Fruit/BuyMark
wait 1
walkto Store/Stage0/ShelveZone_Vegetable/BuyMark
wait 1
walkto Store/Stage0/CheckOutZone_0
wait 1
PAY
}

# The second checkout is bought through a rewarded advert once the first is paid for.
reward() {
  earn_and_pay
  printf 'walkto Store/Stage0/CheckOutZone_1\nwait 9\n'
}

# One round of play, repeated: every round earns, spends what it can and banks what it made.
{
  echo "wait 5.5"
  reward
  for round in $(seq 1 40); do
    earn_and_pay
    cat <<'ROUND'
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

# The values a run ended with (its --dump-state, printed last) are the values its save holds.
same_as_dumped() {
  python3 - "$1" "$2" <<'SAME'
import json, sys
out = open(sys.argv[1], encoding="utf-8").read()
dumped = json.loads(out[out.rindex("\n{") + 1:])["prefs"]
saved = {e["key"]: {"type": e["type"], "value": e["value"]} for e in json.load(open(sys.argv[2]))["keys"]}
differ = sorted(k for k in set(dumped) | set(saved) if dumped.get(k) != saved.get(k))
for key in differ[:5]:
    print(f"{key}: the game ended with {dumped.get(key)}, the save holds {saved.get(key)}")
sys.exit(1 if differ else 0)
SAME
}

# Reward round: a fresh save whose second checkout is bought through the advert.
reward_save="$work/reward-save"
{ echo "wait 5.5"; reward; } >"$work/reward.txt"
if ! "$game" --headless --script "$work/reward.txt" --save-dir "$reward_save" >"$work/run.out" 2>"$work/run.err"; then
  echo "killtest: reward round: the game stopped with an error: $(tail -n 3 "$work/run.err")" >&2
  failures=$((failures + 1))
elif ! "$game" --save-dir "$reward_save" --export-save "$work/reward.json" >/dev/null 2>"$work/export.err"; then
  echo "killtest: reward round: the save does not open: $(cat "$work/export.err")" >&2
  failures=$((failures + 1))
else
  bought=$(python3 -c 'import json,sys; k={e["key"]:e["value"] for e in json.load(open(sys.argv[1]))["keys"]};
print(k.get("CheckOutZone_1Stage0CheckOut", 0), k.get("CheckOutStage0CheckOutZone_1wantedMoney", 0))' "$work/reward.json")
  if [ "${bought%% *}" != 1 ] || [ "${bought##* }" = 0 ]; then
    echo "killtest: reward round: the second checkout was not bought through the advert (bought, owed: $bought)" >&2
    failures=$((failures + 1))
  fi
  if ! python3 "$root/tools/check_save.py" "$work/reward.json" >&2; then failures=$((failures + 1)); fi
  echo "killtest: reward round: the second checkout bought through the advert (bought, owed: $bought)"
fi

# Disk-full round: a save on a small tmpfs that fills up mid-run and is freed two seconds later.
disk_full_round() {
  mkdir -p "$disk"
  if ! mount -t tmpfs -o size=16m tmpfs "$disk" 2>"$work/mount.err"; then
    echo "killtest: disk-full round skipped: cannot mount a tmpfs at $disk (it needs root): $(head -n 1 "$work/mount.err")"
    return 0
  fi
  local full_save="$disk/save"
  "$game" --headless --frames 10 --save-dir "$full_save" >/dev/null 2>&1
  # Full up to a quarter megabyte, which the game's first frames use up.
  dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true
  truncate -s -256K "$disk/filler"
  "$game" --headless --script "$work/play.txt" --save-dir "$full_save" --seed 3 --dump-state \
    >"$work/full.out" 2>"$work/full.err" &
  local pid=$! felt=0
  for _ in $(seq 1 100); do
    if grep -q "failed while" "$work/full.err"; then felt=1; break; fi
    sleep 0.05
  done
  sleep 2
  rm -f "$disk/filler"
  local code=0
  wait "$pid" || code=$?
  if [ "$felt" != 1 ]; then
    echo "killtest: disk-full round: the game never found the disk full: $(grep -v 'Ad event' "$work/full.err" | tail -n 3)" >&2
    failures=$((failures + 1))
  elif [ "$code" != 0 ]; then
    echo "killtest: disk-full round: the game exited $code: $(grep -v 'Ad event' "$work/full.err" | tail -n 3)" >&2
    failures=$((failures + 1))
  elif ! grep -q "works again" "$work/full.err"; then
    echo "killtest: disk-full round: saving never said it works again" >&2
    failures=$((failures + 1))
  elif ! "$game" --save-dir "$full_save" --export-save "$work/full.json" >/dev/null 2>"$work/export.err"; then
    echo "killtest: disk-full round: the save does not open: $(cat "$work/export.err")" >&2
    failures=$((failures + 1))
  elif ! same_as_dumped "$work/full.out" "$work/full.json" >&2 || ! python3 "$root/tools/check_save.py" "$work/full.json" >&2; then
    echo "killtest: disk-full round: the save did not catch up with the game" >&2
    failures=$((failures + 1))
  else
    echo "killtest: disk-full round: saving failed on the full disk, worked again once it was freed, and the save caught up"
  fi
  umount "$disk" || true
}
disk_full_round
[ "$failures" -eq 0 ]
