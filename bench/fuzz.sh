#!/usr/bin/env bash
# Runs every fuzz target for SECONDS, two at a time, each from its seeds in a fresh corpus,
# going on past faults; prints per target the inputs run, the coverage reached (cov: code
# edges, ft: features), the corpus it grew and the faults it met.
# Usage: bench/fuzz.sh SECONDS [build folder of the fuzz preset, default build/fuzz]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/fuzz/lib.sh"
seconds=${1:?usage: bench/fuzz.sh SECONDS [build folder]}
build=${2:-$root/build/fuzz}
if [ -z "${2:-}" ]; then
  (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz >/dev/null)
fi
build=$(cd "$build" && pwd)
out="$build/fuzz-bench"
rm -rf "$out"
mkdir -p "$out"

one() {  # target
  local t=$1
  mkdir -p "$out/$t/corpus" "$out/$t/faults"
  # shellcheck disable=SC2046
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -fork=1 \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 $(fuzz_options "$t") \
    -artifact_prefix="$out/$t/faults/" "$out/$t/corpus" $(fuzz_seeds "$t") > "$out/$t/log" 2>&1 || true
}
running=0
for t in "${fuzz_targets[@]}"; do
  one "$t" &
  running=$((running + 1))
  if [ "$running" -ge 2 ]; then wait -n; running=$((running - 1)); fi
done
wait

echo "fuzz targets, $seconds s each, two at a time (logs and faults in $out):"
printf '  %-18s %12s %8s %8s %8s  %s\n' target executions cov ft corpus "oom/timeout/crash"
for t in "${fuzz_targets[@]}"; do
  last=$(grep -E '^#[0-9]+: cov: ' "$out/$t/log" | tail -1) || true
  execs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<< "$last")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<< "$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<< "$last")
  faults=$(sed -nE 's|.* oom/timeout/crash: ([0-9/]+).*|\1|p' <<< "$last")
  corpus=$(find "$out/$t/corpus" -type f | wc -l)
  printf '  %-18s %12s %8s %8s %8s  %s\n' "fuzz_$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "${faults:-?}"
done
