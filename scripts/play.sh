#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
# Without arguments and without a display, it plays the recorded solution of Level1 headless from the
# boot scene, prints each scene load and the score, writes screenshots of the table and the result, and
# shows what the run reported to the platform services (the Level1 board and the achievements).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
game="$root/build/app/ballpoint"
if [[ $# -gt 0 || -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi
demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo"
# The recording was made with mouse and keys through the desktop emulator. Frame 1600: the fingertip over
# the table with its shadow, the bridge drawn; 1680: the fingertip on START; 1820: the hand on the lever, the
# ball on its way; 2300: the result panel after its count-up.
"$game" --headless --data-dir "$demo/data" --replay "$root/content/replays/DesktopFromBoot.input" \
  --screenshot-at "1600=$demo/table.png" --screenshot-at "1680=$demo/start.png" \
  --screenshot-at "1820=$demo/lever.png" --screenshot-at "2300=$demo/result.png"
# The same start again, now that the Level1 board holds the run's score: frame 700 is the menu's level
# panel with its tabs and that board.
"$game" --headless --data-dir "$demo/data" --replay "$root/content/replays/DesktopFromBoot.input" --frames 705 \
  --screenshot-at "700=$demo/levels.png"
"$game" --data-dir "$demo/data" --leaderboard Level1
"$game" --data-dir "$demo/data" --achievements
# A walk through free mode: frame 143 the teleport arc over the floor, frame 148 the view half covered
# while the player jumps, frame 287 the arc over the area where landing is refused.
"$game" --headless --data-dir "$demo/freemode-data" --replay "$root/content/replays/Freemode.input" \
  --screenshot-at "143=$demo/teleport-arc.png" --screenshot-at "148=$demo/teleport-dimmed.png" \
  --screenshot-at "287=$demo/teleport-refused.png"
