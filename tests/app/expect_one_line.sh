#!/usr/bin/env bash
# Runs a command that must fail with one clear line: its exit status must be STATUS and its
# standard error exactly one line matching PATTERN (an extended regular expression).
# Usage: expect_one_line.sh STATUS PATTERN COMMAND [ARGUMENTS...]
set -uo pipefail
status="$1"
pattern="$2"
shift 2
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
# A hang (a pipe that is never written, a device that never ends) fails the run instead of the suite.
timeout 60 "$@" >/dev/null 2>"$errors"
got=$?
lines=$(wc -l <"$errors")
if [[ $got -ne $status || $lines -ne 1 ]] || ! grep -Eq -- "$pattern" "$errors"; then
  echo "expected status $status and one line matching: $pattern" >&2
  echo "got status $got and $lines lines:" >&2
  cat "$errors" >&2
  exit 1
fi
cat "$errors"
