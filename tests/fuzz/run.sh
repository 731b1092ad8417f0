#!/usr/bin/env bash
# Each fuzz target on its regression inputs one by one, then over its seeds and a fixed
# number of new inputs. Prints one line a target and "fuzz: N passed, N failed".
# Usage: tests/fuzz/run.sh [build folder of the fuzz preset]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$fuzz_root/build/fuzz}" && pwd)
declare -A runs=([bmp]=20000 [png]=20000 [jpeg]=20000 [ini]=20000 [settings]=2000 [face_numbers]=2000 [outline]=5000
  [merge]=2000)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
passed=0 failed=0
for t in "${fuzz_targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "fuzz_$t: FAILED"; echo "   $bin was not built"; failed=$((failed + 1)); continue
  fi
  work=$(mktemp -d)
  problems=()
  for f in "$fuzz_root/tests/fuzz/regressions/$t"/*; do
    [ -f "$f" ] || continue
    # shellcheck disable=SC2046
    if ! "$bin" $(fuzz_options "$t") "$f" > "$work/log" 2>&1; then
      problems+=("regression input $(basename "$f"): $(fuzz_fault "$work/log")")
    fi
  done
  mkdir "$work/new"
  # shellcheck disable=SC2046
  if ! "$bin" -seed=1 -runs="${runs[$t]}" $(fuzz_options "$t") \
       -artifact_prefix="$artifacts/$t-" "$work/new" $(fuzz_seeds "$t") > "$work/log" 2>&1; then
    problems+=("$(fuzz_fault "$work/log"); the input is in $artifacts")
  fi
  stats=$(grep -m1 -o 'DONE .*cov: [0-9]* ft: [0-9]*' "$work/log" | sed 's/DONE *//') || true
  rm -rf "$work"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "fuzz_$t: ${runs[$t]} runs, $stats"; passed=$((passed + 1))
  else
    echo "fuzz_$t: FAILED"; printf '   %s\n' "${problems[@]}"; failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
