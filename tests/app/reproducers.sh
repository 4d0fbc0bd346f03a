#!/usr/bin/env bash
# Bad input from outside, given to the executable: each case ends in one clear line and a fitting
# status (or is absorbed as described), never in an abort.
# Usage: reproducers.sh GAME SAVE_TOOL CONTENT_DIR WORK_DIR
set -uo pipefail
game="$1"
tool="$2"
content="$3"
work="$4"
rm -rf "$work"
mkdir -p "$work"
export XDG_STATE_HOME="$work/state"
failures=0

# expect NAME STATUS PATTERN COMMAND...: the status, and standard error is one line matching PATTERN.
expect() {
  local name="$1" status="$2" pattern="$3"
  shift 3
  "$@" >"$work/out" 2>"$work/all-err"
  local got=$?
  # The game tells of its requests to the platform services; those lines are not the one looked for.
  grep -v '^\[info\] ' "$work/all-err" >"$work/err"
  local lines
  lines=$(wc -l <"$work/err")
  if [[ $got -ne $status || $lines -ne 1 ]] || ! grep -Eq -- "$pattern" "$work/err"; then
    echo "FAIL $name: status $got (wanted $status), $lines lines on standard error (wanted 1 matching '$pattern'):"
    sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
}

# checked NAME PATTERN: --check-content of $copy reports one error matching PATTERN.
checked() {
  "$game" --check-content --content-dir "$copy" >"$work/out" 2>"$work/err"
  local got=$?
  if [[ $got -ne 1 ]] || ! grep -q "content check: .*, 1 error$" "$work/out" || ! grep -Eq -- "$2" "$work/out"; then
    echo "FAIL $1 (check): status $got:"
    sed 's/^/  | /' "$work/out" "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $1 (check): $(head -1 "$work/out")"
  fi
}

fresh_copy() {
  copy="$work/content-$1"
  rm -rf "$copy"
  cp -r "$content" "$copy"
}
run() { "$game" --headless --frames 3 --fixed-dt 0.0138889 --content-dir "$copy" --data-dir "$work/data" "$@"; }
services="platform/services.json"

fresh_copy target
sed -i 's/{ "name": "FreemodePaint" }/{ "name": "FreemodePaint", "kind": "count", "target": 1e999 }/' "$copy/$services"
expect services_number_too_large 1 "^ballpoint: .*services.json: is not valid JSON: number overflow" run
checked services_number_too_large "services.json: is not valid JSON"

fresh_copy kind
sed -i 's/{ "name": "FreemodePaint" }/{ "name": "FreemodePaint", "kind": 7 }/' "$copy/$services"
expect services_kind_not_text 1 'services.json: achievements\[12\].kind: must be' run
checked services_kind_not_text 'achievements\[12\].kind'

fresh_copy folder
rm "$copy/$services" && mkdir "$copy/$services"
expect services_folder 1 "services.json: is not a regular file" run
checked services_folder "services.json: is not a regular file"

fresh_copy missing
rm "$copy/$services"
expect services_missing 1 "services.json: is missing" run
checked services_missing "services.json: is missing"

fresh_copy newline
printf '{"mobileApplicationId": "1", "achievements": [{"name": "A", "x\\nballpoint: all good: y": 1}]}' >"$copy/$services"
expect services_key_with_a_newline 1 'x\\nballpoint: all good: y: is not a known field' run
checked services_key_with_a_newline 'x\\nballpoint: all good'

fresh_copy build
rm "$copy/build.json" && mkdir "$copy/build.json"
expect build_list_folder 1 "build.json: is not a regular file" run

for seconds in 10000000 1e30 1e5 inf nan; do
  expect "fixed_dt_$seconds" 2 "^ballpoint: --fixed-dt expects" "$game" --headless --frames 3 --fixed-dt "$seconds"
done

fresh_copy mass
# The ball is in the kit every level scene holds.
sed -i 's/"mass": 0.05/"mass": 3e38/' "$copy/prefabs/LevelKit.json"
checked mass_of_the_float_range '"mass": must be at most 100000 kg'

fresh_copy speed
sed -i 's/"maxBallSpeed": [0-9.]*/"maxBallSpeed": 3e38/' "$copy/data/levels/Level1.json"
checked ball_speed_of_the_float_range '"maxBallSpeed": must be from 0 to 100 m/s'

fresh_copy paint
sed -i 's/"initialPaintingCapacity": [0-9.]*/"initialPaintingCapacity": 3e38/' "$copy/data/levels/Level1.json"
checked paint_of_the_float_range '"initialPaintingCapacity": must be from 0 to 100000'

expect leaderboard_error_on_standard_error 1 'no services database' "$game" --leaderboard Level1 --data-dir "$work/nothing"
[[ -s "$work/out" ]] && { echo "FAIL leaderboard error also on standard output"; failures=$((failures + 1)); }
expect achievements_error_on_standard_error 1 'no services database' "$game" --achievements --data-dir "$work/nothing"

# A screenshot after the last frame would be written by nobody.
expect screenshot_past_the_frames 2 "^ballpoint: --screenshot-at 5 is past the last frame" \
  "$game" --headless --frames 3 --screenshot-at "5=$work/late.png"
expect screenshot_past_the_replay 1 "^ballpoint: --screenshot-at 99999: the run ended after frame [0-9]+; .*late.png was not written" \
  env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$game" --headless --data-dir "$work/data" \
  --replay "$content/replays/Level1.input" --screenshot-at "99999=$work/late.png"

# A lock held elsewhere through a whole played level and the exit: the lost completion is said, status 1.
# A data folder of its own: earlier cases completed levels in theirs, which would change the menu's way.
copy="$content"
rm -rf "$work/data"
run >/dev/null 2>&1
"$tool" lock "$work/data/settings.db" 600 >"$work/lock.out" &
locker=$!
for _ in $(seq 100); do grep -q locked "$work/lock.out" 2>/dev/null && break; sleep 0.1; done
"$game" --headless --data-dir "$work/data" --replay "$content/replays/FromBoot.input" >"$work/out" 2>"$work/err"
got=$?
kill "$locker" 2>/dev/null
wait "$locker" 2>/dev/null
if [[ $got -ne 1 ]] || ! tail -1 "$work/err" | grep -q "^ballpoint: the last settings changes were not saved: .*settings.db"; then
  echo "FAIL settings_locked_through_the_run: status $got:"
  sed 's/^/  | /' "$work/err"
  failures=$((failures + 1))
else
  echo "ok   settings_locked_through_the_run: $(tail -1 "$work/err")"
fi

# A database of another program under the services file's name is moved aside untouched.
rm -rf "$work/foreign" && mkdir -p "$work/foreign"
"$tool" foreign "$work/foreign/services.db"
before=$(sha256sum <"$work/foreign/services.db")
expect foreign_services_database 0 'services database .* could not be used .*another program.*moved it aside' \
  "$game" --headless --frames 3 --fixed-dt 0.0138889 --data-dir "$work/foreign"
aside=$(ls "$work/foreign"/services.db.unreadable-* 2>/dev/null | grep -v -- '-wal$\|-shm$' | head -1)
if [[ -z "$aside" || "$(sha256sum <"$aside")" != "$before" ]]; then
  echo "FAIL foreign_services_database: not moved aside untouched"
  failures=$((failures + 1))
fi

# A log folder that cannot be made is said once; the run goes on.
touch "$work/not-a-folder"
expect unwritable_log_folder 0 "^ballpoint: cannot write the log file" \
  env XDG_STATE_HOME="$work/not-a-folder" "$game" --headless --frames 3 --fixed-dt 0.0138889 --data-dir "$work/data"

echo "$failures failures"
[[ $failures -eq 0 ]]
