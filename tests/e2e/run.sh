#!/usr/bin/env bash
# End-to-end: the real divo.exe under Wine in a virtual display, driven with xdotool like a
# user, looked at through screenshots (left in build/e2e). Prints "e2e: N passed, N failed"
# and fails when any scenario did.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$root/tools/display.sh"
start_display
work=$(mktemp -d)
trap 'stop_divo; stop_display; rm -rf "$work"' EXIT
rm -rf "$out"; mkdir -p "$out"
passed=0 failed=0 skipped=0 failures="" skips=""

scenario() {
  local name=$1 rc=0
  echo "-- $name"
  if fresh_prefix "$work/prefix"; then
    # Not as an if or || operand: there bash would ignore set -e inside the scenario.
    set +e
    ( set -eE; trap 'echo "   failed at: $BASH_COMMAND" >&2' ERR; "$name" )
    rc=$?
    set -e
  else
    echo "   no fresh Wine prefix" >&2; rc=1
  fi
  if [ "$rc" -eq 0 ]; then
    passed=$((passed + 1))
  elif [ "$rc" -eq 77 ]; then  # a scenario whose tool is missing says why in $work/skip
    skipped=$((skipped + 1)); skips="$skips $name ($(cat "$work/skip" 2>/dev/null))"
    echo "   SKIPPED: $(cat "$work/skip" 2>/dev/null)"
  else
    failed=$((failed + 1)); failures="$failures $name"
    shot "FAILED-$name" || true
    echo "   FAILED (screenshot build/e2e/FAILED-$name.png)"
  fi
  stop_divo
}

for f in "$here"/scenarios/*.sh; do source "$f"; done
# E2E_ONLY=pattern runs the scenarios whose names match.
for s in $(declare -F | awk '{print $3}' | grep '^e2e_' | grep -E "${E2E_ONLY:-.}"); do scenario "$s"; done

if [ -n "$failures" ]; then echo "failed:$failures"; fi
if [ -n "$skips" ]; then echo "skipped:$skips"; fi
echo "e2e: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
