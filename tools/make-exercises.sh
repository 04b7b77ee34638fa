#!/usr/bin/env bash
# Makes the exercises shipped with the program (exercises/*.REC) from the
# scenarios under tests/scenarios: the scenario's input up to a line, then an
# `until` to the exercise's start, recorded by a headless run, with a title
# and a description in the header comments. Run again after a change to the
# simulation: an exercise must replay to its checkpoints.
#   tools/make-exercises.sh [BUILD_DIR]   (default build, as the release preset makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
zolmer="$(pwd)/${1:-build}/zolmer"
[ -x "$zolmer" ] || { echo "make-exercises: no program at $zolmer; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NAME SCENARIO LINES UNTIL TITLE DESCRIPTION: the first LINES lines of the
# scenario's script, without its dumps and screenshots, then `until UNTIL`.
make() {
  local name=$1 scenario=$2 lines=$3 until=$4 title=$5 about=$6
  head -n "$lines" "tests/scenarios/$scenario.script" | grep -Ev '^(dump|shot) ' >"$work/$name.script" || true
  echo "until $until" >>"$work/$name.script"
  rm -f "$work/$name.REC"
  (cd "$work" && "$zolmer" --headless --script "$name.script" --log "$name.LOG" --record "$name.REC")
  {
    head -n 1 "$work/$name.REC"
    echo "# title: $title"
    echo "# about: $about"
    echo "# made from tests/scenarios/$scenario.script by tools/make-exercises.sh"
    tail -n +2 "$work/$name.REC"
  } >"exercises/$name.REC"
  echo "exercises/$name.REC: $title, from $until"
}

make quiet-start afternoon_arrivals 0 15:00:10 "A quiet start" \
  "15:00, nothing set yet: the starting trains stand in their boxes and the first arrival is announced for 15:09."
make afternoon-rush afternoon_arrivals 0 16:00 "The afternoon rush" \
  "16:00 with no route set all afternoon: arrivals wait in their entry boxes and departures are due, and track 7 stays closed until the all clear just after 16:00; set their routes."
make incident incident_kept_out 3 15:30:30 "The incident about to begin" \
  "15:30:30, half a minute before the alarm for track 7: keep every train out of track 7 until the all clear."
