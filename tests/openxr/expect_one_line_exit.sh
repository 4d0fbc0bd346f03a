#!/bin/sh
# expect_one_line_exit.sh STATUS COMMAND...: the command exits with STATUS and writes exactly one
# line to standard error.
want=$1
shift
err=$("$@" 2>&1 >/dev/null)
status=$?
lines=$(printf '%s\n' "$err" | grep -c .)
printf '%s\n' "$err"
[ "$status" -eq "$want" ] || { echo "exit status $status, wanted $want"; exit 1; }
[ "$lines" -eq 1 ] || { echo "$lines lines on standard error, wanted 1"; exit 1; }
