#!/usr/bin/env python3
"""Checks one exported save (grocer --export-save) against the rules every save must keep, and,
given the previous check's export, that nothing committed then has gone missing since.

  tools/check_save.py NOW.json [BEFORE.json]

Prints one line per broken rule and exits 1 if any."""
import json
import math
import re
import sys

# Progress that only ever grows during play: levels, stages, quests, bought zones and buttons.
GROWING = re.compile(r"(level|Level)$|^(NavmeshLevel|QuestLevel)$|Stage\d+(Shelves|CheckOut|Hire|Area|Butcher)")
# Written for the current session only (deleted when the game quits).
SESSION_ONLY = {"InterstitialTimeRemain"}


def load(path):
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    return {entry["key"]: entry for entry in document["keys"]}


def problems(now, before):
    found = []
    for key, entry in now.items():
        value = entry["value"]
        if entry["type"] == "float" and not math.isfinite(value):
            found.append(f"{key}: {value} is not a finite number")
    currency = now.get("Currency")
    if currency and currency["value"] < 0:
        found.append(f"Currency: the balance {currency['value']} is below zero")
    for key, entry in now.items():
        # A zone bought is paid in full: its amount still owed is 0 once its flag is 1.
        m = re.match(r"^(?P<type>[A-Za-z]+)(?P<stage>Stage\d+)(?P<zone>.+)wantedMoney$", key)
        if m:
            bought = now.get(m["zone"] + m["stage"] + m["type"])
            if bought and bought["value"] == 1 and entry["value"] != 0:
                found.append(f"{key}: zone bought but {entry['value']} still owed")
            if entry["value"] < 0:
                found.append(f"{key}: {entry['value']} owed is below zero")
    if before:
        for key, entry in before.items():
            if key in SESSION_ONLY:
                continue
            if key not in now:
                found.append(f"{key}: saved before, missing now")
            elif GROWING.search(key) and now[key]["value"] < entry["value"]:
                found.append(f"{key}: went back from {entry['value']} to {now[key]['value']}")
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    now = load(sys.argv[1])
    before = load(sys.argv[2]) if len(sys.argv) == 3 else None
    found = problems(now, before)
    for line in found:
        print(f"{sys.argv[1]}: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
