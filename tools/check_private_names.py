#!/usr/bin/env python3
"""Names private to a file must differ between files.

The build compiles the sources in batches (one translation unit for several .cpp files of one
target), so two files of a target that each declare `kPi` in an anonymous namespace build only
while they land in different batches. This scan lists what each file declares at the top level
of its anonymous namespaces (variables, types and aliases by name, functions by name and
parameters, since overloads may share a name) and fails when two files of one target declare the
same, naming the files.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
APP_FOLDERS = {"app", "autoplay", "report"}


def target_of(path):
    """The batched target a source file is compiled in (fuzz targets are one file each)."""
    parts = path.relative_to(ROOT).parts
    if parts[0] != "src":
        return parts[0]
    if parts[1] == "platform":
        return "engine"
    return "app" if parts[1] in APP_FOLDERS else "game"

DECLARATION = re.compile(
    r"^\s*(?:template\s*<[^>]*>\s*)?"
    r"(?:(?:static|constexpr|const|inline|thread_local|extern)\s+)*"
    r"(?:(?:struct|class|enum(?:\s+class)?|union)\s+(?P<type>[A-Za-z_]\w*)"
    r"|using\s+(?P<alias>[A-Za-z_]\w*)\s*="
    r"|namespace\s+(?P<space>[A-Za-z_]\w*)\s*="
    r"|[A-Za-z_][\w:<>,\s\*&]*?[\s\*&](?P<name>[A-Za-z_]\w*)\s*(?P<call>\((?P<params>[^()]*(?:\([^()]*\)[^()]*)*)\))?\s*(?:const\s*)?(?:->[^={;]*)?(?:=|\{|\[|;|$))")
KEYWORDS = {"return", "if", "for", "while", "switch", "operator", "namespace", "else", "case", "delete", "new"}


def strip_comments_and_strings(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)


def private_names(text):
    """Names declared directly inside `namespace {` blocks, at that block's own depth."""
    names = set()
    depth = 0
    anonymous_depths = []  # brace depth just inside each open anonymous namespace
    statement = ""
    for token in re.split(r"([{};])", strip_comments_and_strings(text)):
        if token == "{":
            if re.search(r"\bnamespace\s*$", statement):
                anonymous_depths.append(depth + 1)
            elif anonymous_depths and depth == anonymous_depths[-1]:
                collect(statement, names)
            depth += 1
            statement = ""
        elif token == "}":
            if anonymous_depths and depth == anonymous_depths[-1]:
                anonymous_depths.pop()
            depth -= 1
            statement = ""
        elif token == ";":
            if anonymous_depths and depth == anonymous_depths[-1]:
                collect(statement + ";", names)
            statement = ""
        else:
            statement += token
    return names


def collect(statement, names):
    statement = " ".join(statement.split())
    match = DECLARATION.match(statement)
    if not match:
        return
    if statement.startswith("using namespace"):
        return
    if match.group("space"):
        return  # the same alias for the same namespace may be said twice
    name = match.group("type") or match.group("alias") or match.group("name")
    if not name or name in KEYWORDS:
        return
    if match.group("call") is not None:
        params = ",".join(p.rsplit("=", 1)[0].strip() for p in match.group("params").split(","))
        name += "(" + re.sub(r"\s*([,*&<>])\s*", r"\1", params) + ")"
    names.add(name)


def main():
    owners = defaultdict(list)
    for folder in ["src", "tests", "bench"]:
        for path in sorted((ROOT / folder).rglob("*.cpp")):
            for name in private_names(path.read_text(encoding="utf-8")):
                owners[(target_of(path), name)].append(path.relative_to(ROOT).as_posix())
    repeated = {name: files for name, files in owners.items() if len(files) > 1}
    for (target, name), files in sorted(repeated.items()):
        print(f"'{name}' is private to more than one file of the {target} build: {', '.join(files)}; rename all but one")
    if repeated:
        return 1
    print("private names are unique across files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
