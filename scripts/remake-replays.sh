#!/usr/bin/env bash
# Records content/replays/ again from the scripted player, on the content as it is now. Run it after
# any change under content/ (the test suites check that the recordings were made on this content),
# then commit content/replays/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" sanitize
cd "$root/build-sanitize"
BALLPOINT_SOURCE_DIR="$root" BALLPOINT_WRITE_REPLAY=1 ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}" \
  tests/integration/integration_tests --gtest_filter='*.GeneratesTheReplay*WhenAsked'
