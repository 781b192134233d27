#!/usr/bin/env python3
"""Checks one exported save (grocer --export-save) against the rules every save must keep, and,
given the previous check's export, that nothing committed then has gone missing since. The money
books prove that every change of the balance was saved with it: balance = opening + earned -
spent, the zones hold every unit paid into them, and between two checks a zone's amount owed
fell by exactly what was paid into it.

  tools/check_save.py NOW.json [BEFORE.json]

Prints one line per broken rule and exits 1 if any."""
import json
import math
import re
import sys

# Progress that only ever grows during play: levels, stages, quests, bought zones and buttons.
GROWING = re.compile(r"(level|Level)$|^(NavmeshLevel|QuestLevel)$|Stage\d+(Shelves|CheckOut|Hire|Area|Butcher)"
                     r"|^Money(Earned|Spent|PaidIntoZones)$|paidMoney$")
ZONE_OWED = re.compile(r"^(?P<type>[A-Za-z]+)(?P<stage>Stage\d+)(?P<zone>.+)wantedMoney$")
# Written for the current session only (deleted when the game quits).
SESSION_ONLY = {"InterstitialTimeRemain"}


def load(path):
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    return {entry["key"]: entry for entry in document["keys"]}


def books_agree(balance, opening, earned, spent):
    # The same rule as the game's: float sums drift a little from the balance's own.
    through = abs(opening) + abs(earned) + abs(spent)
    return abs(opening + earned - spent - balance) <= max(0.5, 1e-6 * through)


def value(save, key, default=0):
    entry = save.get(key)
    return entry["value"] if entry else default


def money_problems(now, before):
    found = []
    if "MoneyOpening" in now:
        balance, opening = value(now, "Currency"), value(now, "MoneyOpening")
        earned, spent = value(now, "MoneyEarned"), value(now, "MoneySpent")
        if not books_agree(balance, opening, earned, spent):
            found.append(f"Currency: the balance {balance} is not opening {opening} + earned {earned} - spent {spent}")
        into_zones = value(now, "MoneyPaidIntoZones")
        held = sum(entry["value"] for key, entry in now.items() if key.endswith("paidMoney"))
        if into_zones != held:
            found.append(f"MoneyPaidIntoZones: {into_zones} paid from the balance, the zones hold {held}")
        if into_zones > spent + 0.5:
            found.append(f"MoneyPaidIntoZones: {into_zones} paid into zones is more than the {spent} spent")
    if before:
        for key, entry in now.items():
            m = ZONE_OWED.match(key)
            if not m or key not in before:
                continue
            paid_key = f"{m['type']}{m['stage']}{m['zone']}paidMoney"
            paid = value(now, paid_key) - value(before, paid_key)
            fell = before[key]["value"] - entry["value"]
            bought = value(now, m["zone"] + m["stage"] + m["type"]) == 1
            # A zone bought free (a reward) is owed nothing without being paid.
            if (fell != paid and not bought) or paid > fell:
                found.append(f"{key}: fell by {fell} since the last check while {paid} was paid into it")
    return found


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
    found += money_problems(now, before)
    if before:
        for key, entry in before.items():
            if key in SESSION_ONLY:
                continue
            if key not in now:
                found.append(f"{key}: saved before, missing now")
            # An amount owed falls as the zone is paid, whatever its name looks like.
            elif GROWING.search(key) and not ZONE_OWED.match(key) and now[key]["value"] < entry["value"]:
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
