#!/usr/bin/env bash
# The crash soak: plays the recorded game (content/replays/FromBoot.input, which finishes Level1) and
# kills it with SIGKILL at a random moment, again and again, in chains of runs on one data folder.
# After every kill both save files must pass their integrity check, and every saved value must be
# one that a whole run saves ("new") or be missing ("old"); nothing saved before a kill may be lost,
# and the game must never have found a save file damaged (no "*.unreadable-*" file).
# Usage: scripts/soak.sh [--kills N] [--game EXE] [--save-tool EXE] [--work DIR]
#   defaults: 100 kills, the release build (built when missing), build/soak
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills=100
game=""
tool=""
work="$root/build/soak"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --save-tool) tool="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "scripts/soak.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
if [[ -z "$game" || -z "$tool" ]]; then
  [[ -x "$root/build/app/ballpoint" && -x "$root/build/tests/soak/save_tool" ]] || "$root/scripts/build.sh" release
  game="${game:-$root/build/app/ballpoint}"
  tool="${tool:-$root/build/tests/soak/save_tool}"
fi
replay="$root/content/replays/FromBoot.input"
rm -rf "$work"
mkdir -p "$work"
export XDG_STATE_HOME="$work/state"

play() {  # play DATA_DIR: the recorded game, in the background; sets $pid
  "$game" --headless --data-dir "$1" --replay "$replay" >"$work/run.out" 2>&1 &
  pid=$!
}
values() { grep -v '^integrity ' "$1" || true; }
now_ms() { date +%s%3N; }

# The reference: one whole run, and how long it takes.
started=$(now_ms)
play "$work/reference"
if ! wait "$pid"; then
  echo "soak: the uninterrupted run failed:" >&2
  cat "$work/run.out" >&2
  exit 1
fi
length=$(($(now_ms) - started))
"$tool" dump "$work/reference" >"$work/reference.txt" || { cat "$work/reference.txt" >&2; exit 1; }
values "$work/reference.txt" | sort >"$work/new.txt"
[[ -s "$work/new.txt" ]] || { echo "soak: the whole run saved nothing" >&2; exit 1; }
echo "soak: a whole run takes ${length} ms and saves $(wc -l <"$work/new.txt") values"

chain=0
finished=0
: >"$work/before.txt"
for ((kill = 1; kill <= kills; ++kill)); do
  data="$work/chain-$chain"
  # Beyond the kill moment the game goes on for a little while, so some kills come after the save.
  delay=$((RANDOM * (length + length / 4) / 32768))
  play "$data"
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
  else
    wait "$pid" 2>/dev/null || true
    finished=$((finished + 1))
  fi
  if ! "$tool" dump "$data" >"$work/after.txt"; then
    echo "soak: kill $kill after ${delay} ms: a save file is damaged:" >&2
    cat "$work/after.txt" >&2
    exit 1
  fi
  values "$work/after.txt" | sort >"$work/after-values.txt"
  if unknown=$(comm -23 "$work/after-values.txt" "$work/new.txt") && [[ -n "$unknown" ]]; then
    echo "soak: kill $kill after ${delay} ms: values that no whole run saves:" >&2
    echo "$unknown" >&2
    exit 1
  fi
  if lost=$(comm -23 "$work/before.txt" "$work/after-values.txt") && [[ -n "$lost" ]]; then
    echo "soak: kill $kill after ${delay} ms: saved values lost:" >&2
    echo "$lost" >&2
    exit 1
  fi
  if compgen -G "$data/*.unreadable-*" >/dev/null; then
    echo "soak: kill $kill: the game found a save file damaged:" >&2
    ls "$data" >&2
    exit 1
  fi
  # A finished level changes how the next run plays; a chain of runs ends there, or after ten kills.
  if cmp -s "$work/after-values.txt" "$work/new.txt" || ((kill % 10 == 0)); then
    chain=$((chain + 1))
    : >"$work/before.txt"
  else
    cp "$work/after-values.txt" "$work/before.txt"
  fi
done
echo "soak: $kills kills ($finished runs had ended before their kill): no damage, nothing lost, nothing unknown"
