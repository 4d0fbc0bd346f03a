#!/usr/bin/env bash
# Runs the scene-file fuzzer of a fuzz build (see fuzz/CMakeLists.txt) for a while.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]. New inputs go to BUILD_DIR/fuzz-corpus and findings to
# BUILD_DIR; the seeds are fuzz/corpus and the scene files of content/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-60}"
fuzzer="$build/fuzz/scene_file_fuzzer"
[[ -x "$fuzzer" ]] || fuzzer="$build/scene_file_fuzzer"
mkdir -p "$build/fuzz-corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$build/" \
  -dict="$root/fuzz/scene.dict" "$build/fuzz-corpus" "$root/fuzz/corpus" "$root/content/scenes"
