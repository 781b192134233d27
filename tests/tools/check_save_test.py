#!/usr/bin/env python3
"""tools/check_save.py on small exports: what a healthy save looks like passes, each broken rule
is named. Run by ctest (CheckSave.Rules)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_save.py")
BILLION = 1_000_000_000


def save(**keys):
    """An export: ints as ints, floats as floats."""
    return {"grocer save": 1,
            "keys": [{"key": k, "type": "float" if isinstance(v, float) else "int", "value": v} for k, v in keys.items()]}


def books(balance, opening, earned, spent, **more):
    def split(prefix, units):
        return {prefix: int(abs(units) % BILLION) * (1 if units >= 0 else -1),
                prefix + "Billions": int(abs(units) // BILLION) * (1 if units >= 0 else -1)}
    keys = {"Currency": float(balance)}
    keys.update(split("MoneyOpening", opening))
    keys.update(split("MoneyEarned", earned))
    keys.update(split("MoneySpent", spent))
    keys.update(more)
    return save(**keys)


ZONE = "CheckOutStage0CheckOutZone_1"


def zone(owed, paid, bought):
    return {ZONE + "wantedMoney": owed, ZONE + "paidMoney": paid, "CheckOutZone_1Stage0CheckOut": bought,
            "MoneyPaidIntoZones": paid}


# (what, now, before, problem): problem is None when the save must pass, else part of the line.
CASES = [
    ("a zone bought through a rewarded advert keeps its price", books(10, 10, 0, 0, **zone(240, 0, 1)), None, None),
    ("a zone bought while payments still owe", books(10, 210, 0, 200, **zone(40, 200, 1)), None, "still owed"),
    ("a zone paid in full", books(10, 250, 0, 240, **zone(0, 240, 1)), None, None),
    ("books exact across the billions", books(15.5, 0, 3 * BILLION + 5, 2 * BILLION + 999_999_990), None, None),
    ("books a unit off", books(14.5, 0, 3 * BILLION + 5, 2 * BILLION + 999_999_990), None, "is not opening"),
    ("a fraction of a unit is no unit", books(87654.99, 0, 187654, 100000), None, None),
    ("an older save's float books within their drift",
     save(Currency=39.4, MoneyOpening=75.0, MoneyEarned=4.0, MoneySpent=40.0), None, None),
    ("the earned book's units pass a billion", books(5, 0, BILLION + 3, BILLION - 2),
     books(5, 0, BILLION - 1, BILLION - 6), None),
    ("the earned book went back", books(5, 0, BILLION - 1, BILLION - 6), books(5, 0, BILLION + 3, BILLION - 2),
     "MoneyEarned: went back"),
]


class CheckSaveRules(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, now, before, problem in CASES:
                with self.subTest(what):
                    files = []
                    for name, document in (("now.json", now), ("before.json", before)):
                        if document is None:
                            continue
                        path = os.path.join(folder, name)
                        with open(path, "w", encoding="utf-8") as f:
                            json.dump(document, f)
                        files.append(path)
                    run = subprocess.run([sys.executable, CHECKER] + files, capture_output=True, text=True)
                    if problem is None:
                        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    else:
                        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                        self.assertIn(problem, run.stdout)


if __name__ == "__main__":
    unittest.main()
