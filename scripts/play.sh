#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
args=("$@")
if [[ ${#args[@]} -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No display: a short headless run at a fixed frame time.
  args=(--headless --frames 720 --fixed-dt 0.013888889)
fi
exec "$root/build/app/ballpoint" "${args[@]}"
