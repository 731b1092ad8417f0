# shellcheck shell=bash
# What every run of the fuzz targets shares: the targets, the limits a clean target keeps,
# and where each target's seeds lie. Paths are absolute: the window targets work in a
# temporary folder of their own.
fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fuzz_targets=(bmp png jpeg ini settings face_numbers outline merge)
# ASan keeps freed memory in a quarantine that counts as resident; its 256 MB default alone
# would pass the limit below in a long run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# The seed folders of a target: its corpus in the repository, and for the BMP decoder the
# shared conformance pictures where they lie.
fuzz_seeds() {
  echo "$fuzz_root/tests/fuzz/corpus/$1"
  local suite="$fuzz_root/../shared/testdata/bmpsuite" d
  if [ "$1" = bmp ]; then
    for d in good bad questionable; do [ -d "$suite/$d" ] && (cd "$suite/$d" && pwd); done
  fi
  return 0
}

# A second an input, no allocation over 256 MiB, no more than 256 MB resident. libFuzzer
# counts whole MiB, so 257 lets through exactly the 256 MiB that the largest picture the
# decoders accept (8192 x 8192) takes by right, and the decoders' targets may hold that
# picture beside the sanitizers' own memory.
fuzz_options() {  # target
  if [ "$1" = bmp ] || [ "$1" = jpeg ]; then
    echo "-timeout=1 -malloc_limit_mb=257 -rss_limit_mb=512"
  elif [ "$1" = png ]; then
    echo "-timeout=1 -malloc_limit_mb=257 -rss_limit_mb=512 -dict=$fuzz_root/tests/fuzz/png.dict"
  else
    echo "-timeout=1 -malloc_limit_mb=257 -rss_limit_mb=256 -dict=$fuzz_root/tests/fuzz/glimsy.dict"
  fi
}

# The line of a libFuzzer log that says what went wrong, and where in our code.
fuzz_fault() {
  local what where
  what=$(grep -m1 -E 'fuzz check failed:|runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$1" |
         sed 's/^==[0-9]*== *//') || true
  where=$(grep -E '^ +#[0-9]+ .* in .* /' "$1" | grep -v -E '/(llvm|compiler-rt|usr)/| in fuzz::Check' | grep -m1 "$fuzz_root/" |
          sed -E -e 's/\(anonymous namespace\):://g' -e "s|.* in ([^ (]*).* $fuzz_root/|\1 at |") || true
  echo "${what:-no report}${where:+ ($where)}"
}
