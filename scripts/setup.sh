#!/usr/bin/env bash
# Installs the Debian packages every folder of the project lists in scripts/packages/*.txt,
# skipping those already installed. Runs apt-get as root, or through sudo.
# Usage: scripts/setup.sh [--fuzz]   (--fuzz adds scripts/packages/optional/fuzz.txt: clang and its
# fuzzing runtime, for scripts/fuzz.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here"/packages/*.txt)
case "${1:-}" in
  "") ;;
  --fuzz) lists+=("$here/packages/optional/fuzz.txt") ;;
  *) echo "scripts/setup.sh: unknown option '$1' (--fuzz or nothing)" >&2; exit 2 ;;
esac

mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for package in "${wanted[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
