#!/usr/bin/env python3
"""Keeps scene files (assets/scenes/**/*.json) in the layout people read and edit.

Two-space indents, one key per line; a list or object of plain values (a vector, a colour, a short
number list, a small call) stays on one line when it fits in the line width. Keys keep their order
and numbers keep their spelling (1 stays a whole number, 1.0 stays a float): the loader tells them
apart.

  tools/format_scene.py FILE...          rewrite the files in place
  tools/format_scene.py --check FILE...  list the files that are not laid out so; exit 1 if any
With no FILE, every .json below assets/scenes is meant.
"""
import argparse
import json
import pathlib
import sys

WIDTH = 110        # characters per line, indent included
MAX_INLINE_KEYS = 4  # an object of plain values longer than this is spread out anyway


def is_plain(value):
    return not isinstance(value, (dict, list))


def one_line(value):
    if isinstance(value, list):
        return "[" + ", ".join(one_line(v) for v in value) + "]"
    if isinstance(value, dict):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + one_line(v) for k, v in value.items()) + "}"
    return json.dumps(value, ensure_ascii=False)


def fits_on_one_line(value, used):
    if isinstance(value, list):
        ok = all(is_plain(v) for v in value)
    elif isinstance(value, dict):
        ok = len(value) <= MAX_INLINE_KEYS and all(is_plain(v) for v in value.values())
    else:
        return True
    return ok and used + len(one_line(value)) <= WIDTH


def layout(value, indent, used):
    """`used`: characters already on the line before this value (indent and key)."""
    if not value or fits_on_one_line(value, used):
        return one_line(value)
    inner = " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + layout(v, indent + 2, len(inner)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for key, v in value.items():
        head = inner + json.dumps(key, ensure_ascii=False) + ": "
        items.append(head + layout(v, indent + 2, len(head)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def parse(text):
    # A key written twice in one object is a mistake (the game would keep the last silently): stop.
    def no_duplicates(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                raise ValueError("key '%s' appears twice in one object" % key)
            seen[key] = value
        return seen

    return json.loads(text, object_pairs_hook=no_duplicates)


def formatted(text):
    return layout(parse(text), 0, 0) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="report files that would change; change nothing")
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    files = args.files or sorted((pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes").rglob("*.json"))
    untidy = []
    for path in files:
        text = path.read_text(encoding="utf-8")
        try:
            tidy = formatted(text)
        except ValueError as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            return 2
        if tidy != text:
            untidy.append(path)
            if not args.check:
                path.write_text(tidy, encoding="utf-8")
    for path in untidy:
        print(("not formatted: %s" if args.check else "formatted %s") % path)
    return 1 if args.check and untidy else 0


if __name__ == "__main__":
    sys.exit(main())
