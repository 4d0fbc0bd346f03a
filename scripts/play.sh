#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
# Without arguments and without a display, it plays the recorded solution of Level1 headless from the
# boot scene, prints each scene load and the score, and writes screenshots of the drawing and the result;
# then it plays a walk through free mode and writes screenshots of the teleport.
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
# Frame 640: the menu, the world dimmed to 0.97 under its panel; frame 1399: the fingertip on START with
# the bridge drawn; frame 1990: the result panel after its count-up.
"$game" --headless --data-dir "$demo/data" --replay "$root/content/replays/FromBoot.input" \
  --screenshot-at "640=$demo/menu-dimmed.png" --screenshot-at "1399=$demo/drawing.png" \
  --screenshot-at "1990=$demo/result.png"
# Then a walk through free mode: frame 143 the teleport arc over the floor, frame 148 the view half
# covered while the player jumps, frame 287 the arc over the area where landing is refused.
exec "$game" --headless --data-dir "$demo/freemode-data" --scene Freemode --replay "$root/content/replays/Freemode.input" \
  --screenshot-at "143=$demo/teleport-arc.png" --screenshot-at "148=$demo/teleport-dimmed.png" \
  --screenshot-at "287=$demo/teleport-refused.png"
