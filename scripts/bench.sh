#!/usr/bin/env bash
# Sets up, builds optimised and runs every benchmark; each prints its figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
find "$root/build/bench" -type f -executable -name '*_bench' | sort | while read -r bench; do
  echo "== $(basename "$bench")"
  "$bench"
done
