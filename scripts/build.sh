#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [release|sanitize]
#   release  -> build/          optimised, for playing and benchmarks
#   sanitize -> build-sanitize/ address and undefined-behaviour sanitizers, for the tests
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLPOINT_SANITIZE=OFF) ;;
  sanitize) dir="$root/build-sanitize"; flags=(-DCMAKE_BUILD_TYPE=Debug -DBALLPOINT_SANITIZE=ON) ;;
  *) echo "scripts/build.sh: unknown build kind '$kind' (release or sanitize)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
