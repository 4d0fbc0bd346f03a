#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (see fuzz/CMakeLists.txt), one after another.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_EACH] [TARGET...]   (targets: scene_file, services_definitions,
#   services_file, settings_file, mesh, image, sound, command_line, recording_reader; default all)
# Seeds are fuzz/corpus/TARGET (and the matching content files); new inputs go to
# BUILD_DIR/fuzz-corpus/TARGET, findings to BUILD_DIR/findings/TARGET-*. Extra libFuzzer options may
# come in FUZZ_OPTIONS (e.g. FUZZ_OPTIONS=-runs=1000000). The status is non-zero after a finding.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS_EACH] [TARGET...]}"
seconds="${2:-60}"
shift $(($# >= 2 ? 2 : $#))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(scene_file services_definitions services_file settings_file mesh image sound command_line recording_reader)

extra_seeds() {
  case "$1" in
    scene_file) echo "$root/content/scenes" ;;
    mesh) echo "$root/content/meshes" ;;
    image) echo "$root/content/textures" ;;
    recording_reader) echo "$root/content/replays" ;;
  esac
}

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  fuzzer="$build/fuzz/${target}_fuzzer"
  [[ -x "$fuzzer" ]] || { echo "fuzz/run.sh: no $fuzzer (build the 'fuzzers' target)" >&2; exit 2; }
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
           -artifact_prefix="$build/findings/$target-")
  [[ -f "$root/fuzz/$target.dict" ]] && options+=(-dict="$root/fuzz/$target.dict")
  # shellcheck disable=SC2086
  read -r -a more <<<"${FUZZ_OPTIONS:-}"
  echo "== $target"
  # shellcheck disable=SC2046
  "$fuzzer" "${options[@]}" "${more[@]}" "$corpus" "$root/fuzz/corpus/$target" $(extra_seeds "$target")
done
