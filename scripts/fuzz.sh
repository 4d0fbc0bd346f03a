#!/usr/bin/env bash
# Sets up clang, builds the fuzz targets (build-fuzz/) and runs each for a while on its corpus.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 600 seconds each, every target; see
# fuzz/run.sh). Long runs: scripts/fuzz.sh 3600. Findings land in build-fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift $(($# > 0 ? 1 : 0))
"$root/scripts/setup.sh" --fuzz
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLPOINT_FUZZ=ON -DBALLPOINT_SANITIZE=ON -DBALLPOINT_TESTS=OFF \
  -DBALLPOINT_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-fuzz" --parallel "$(nproc)" --target fuzzers
# The loaders write their files in the temporary folder; memory is faster than a disk for that.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR="${TMPDIR:-/dev/shm}"
exec "$root/fuzz/run.sh" "$root/build-fuzz" "$seconds" "$@"
