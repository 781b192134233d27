#!/usr/bin/env bash
# Every source file of the game compiles on its own: without the batches, which let a file lean
# on the includes of the files before it, and without the precompiled header, which hands every
# file the standard and JSON headers. Only the front end runs (-fsyntax-only), in parallel, from
# the compile commands of a dev-preset configuration (build-dev, or GROCER_DEV_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dev="${GROCER_DEV_BUILD_DIR:-$root/build-dev}"
jobs="${GROCER_JOBS:-$(nproc)}"
cmake --preset dev -S "$root" -B "$dev" >/dev/null
python3 - "$dev/compile_commands.json" "$root/src/" <<'PY' | tr '\n' '\0' | xargs -0 -P "$jobs" -n 1 sh -c
import json, re, shlex, sys
commands, sources = sys.argv[1], sys.argv[2]
for entry in json.load(open(commands)):
    if not entry["file"].startswith(sources):
        continue
    command = re.sub(r" -o \S+", " ", entry["command"]).replace(" -c ", " -fsyntax-only -w ")
    print(f"cd {shlex.quote(entry['directory'])} && {command} || {{ echo 'does not compile on its own: {entry['file']}'; exit 255; }}")
PY
echo "every source file compiles on its own"
