#!/usr/bin/env bash
# Checks that the lines a change touched are laid out as .clang-format says; lines nobody touched
# keep their layout. The change is everything since BASE (default: the commit before HEAD, so CI
# checks the newest commit or merge). With --fix the touched lines are reformatted in place.
#   tools/check_format.sh [--fix] [BASE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
base="${1:-${GROCER_FORMAT_BASE:-HEAD~1}}"
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  echo "check_format: no commit '$base' to compare with; nothing checked"
  exit 0
fi
formatter=(git clang-format-14 --binary clang-format-14 --extensions cpp,h,hpp)
if [ "$fix" = 1 ]; then
  "${formatter[@]}" "$base" -- src tests bench fuzz
  exit 0
fi
changes=$("${formatter[@]}" --diff "$base" -- src tests bench fuzz || true)
if grep -q '^diff --git' <<<"$changes"; then
  echo "$changes"
  echo "check_format: the lines above, changed since $base, are not laid out as .clang-format says; run tools/check_format.sh --fix $base"
  exit 1
fi
echo "check_format: the lines changed since $base are formatted"
