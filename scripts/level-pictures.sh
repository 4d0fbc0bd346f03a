#!/usr/bin/env bash
# Writes doc/levels/LevelN.png for every level of the build list: the level as a player at the desktop
# first sees it, rendered offscreen. Run it after changing a level; it brings the release build up to date.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/app/ballpoint"
"$root/scripts/build.sh" release
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$root/doc/levels"
# The very first run shows the key help over the view: one frame of a run puts it behind us.
"$game" --headless --data-dir "$data" --scene Level1 --frames 1 >/dev/null
for level in $(grep -o '"Level[1-9][0-9]*"' "$root/content/build.json" | tr -d '"'); do
  "$game" --headless --data-dir "$data" --fixed-dt 0.0138889 --scene "$level" --frames 160 \
    --screenshot-at "150=$root/doc/levels/$level.png" >/dev/null
  echo "doc/levels/$level.png"
done
