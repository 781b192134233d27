#!/usr/bin/env python3
"""Checks one exported save (grocer --export-save) against the rules every save must keep, and,
given the previous check's export, that nothing committed then has gone missing since. The money
books prove that every change of the balance was saved with it: the balance's whole units =
opening + earned - spent exactly (each book an int of units below a billion beside an int of
billions, "MoneyEarned" and "MoneyEarnedBillions"; older saves hold floats, checked within their
drift), the zones hold every unit paid into them, and between two checks a zone's amount owed
fell by exactly what was paid into it. A zone bought free (a rewarded advert) may still show what
it would have cost, as long as nothing was paid into it.

  tools/check_save.py NOW.json [BEFORE.json]

Prints one line per broken rule and exits 1 if any."""
import json
import math
import re
import sys

# Progress that only ever grows during play: levels, stages, quests, bought zones and buttons.
GROWING = re.compile(r"(level|Level)$|^(NavmeshLevel|QuestLevel)$|Stage\d+(Shelves|CheckOut|Hire|Area|Butcher)"
                     r"|^MoneyPaidIntoZones$|paidMoney$")
# The books that only grow, each read whole (its units and its billions).
GROWING_BOOKS = ("MoneyEarned", "MoneySpent")
BILLION = 1_000_000_000
ZONE_OWED = re.compile(r"^(?P<type>[A-Za-z]+)(?P<stage>Stage\d+)(?P<zone>.+)wantedMoney$")
# Written for the current session only (deleted when the game quits).
SESSION_ONLY = {"InterstitialTimeRemain"}


def load(path):
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    return {entry["key"]: entry for entry in document["keys"]}


def value(save, key, default=0):
    entry = save.get(key)
    return entry["value"] if entry else default


def book(save, key):
    """One money book in whole units: an int beside its billions, or an older save's float."""
    entry = save.get(key)
    if entry and entry["type"] == "float":
        return entry["value"]
    return value(save, key) + BILLION * value(save, key + "Billions")


def books_agree(save, balance, opening, earned, spent):
    if save.get("MoneyOpening", {}).get("type") == "float":
        # Float books drift a little from the balance's own.
        through = abs(opening) + abs(earned) + abs(spent)
        return abs(opening + earned - spent - balance) <= max(0.5, 1e-6 * through)
    return math.floor(balance) == opening + earned - spent


def money_problems(now, before):
    found = []
    if "MoneyOpening" in now:
        balance, opening = value(now, "Currency"), book(now, "MoneyOpening")
        earned, spent = book(now, "MoneyEarned"), book(now, "MoneySpent")
        if not books_agree(now, balance, opening, earned, spent):
            found.append(f"Currency: the balance {balance} is not opening {opening} + earned {earned} - spent {spent}")
        into_zones = value(now, "MoneyPaidIntoZones")
        held = sum(entry["value"] for key, entry in now.items() if key.endswith("paidMoney"))
        if into_zones != held:
            found.append(f"MoneyPaidIntoZones: {into_zones} paid from the balance, the zones hold {held}")
        if into_zones > spent:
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
        if entry["type"] == "float" and not math.isfinite(entry["value"]):
            found.append(f"{key}: {entry['value']} is not a finite number")
    currency = now.get("Currency")
    if currency and currency["value"] < 0:
        found.append(f"Currency: the balance {currency['value']} is below zero")
    for key, entry in now.items():
        # A zone bought is paid in full: its amount still owed is 0 once its flag is 1.
        # One bought free (a rewarded advert) keeps its price and was paid nothing.
        m = ZONE_OWED.match(key)
        if m:
            bought = now.get(m["zone"] + m["stage"] + m["type"])
            paid = value(now, f"{m['type']}{m['stage']}{m['zone']}paidMoney")
            if bought and bought["value"] == 1 and entry["value"] != 0 and paid != 0:
                found.append(f"{key}: zone bought but {entry['value']} still owed after {paid} paid")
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
        for key in GROWING_BOOKS:
            if key in before and key in now and book(now, key) < book(before, key):
                found.append(f"{key}: went back from {book(before, key)} to {book(now, key)}")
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
