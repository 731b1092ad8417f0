#!/usr/bin/env bash
# Packs PROGRAM as blinkwood-divo with installer/deb.sh, twice, installs the package into a
# scratch root and checks what it holds, what it depends on and what lintian says.
# With --start, PROGRAM is the real one: the installed copy is started in a virtual display
# with a fresh configuration, shows its window and makes the user's settings from the shipped ones.
# Usage: tests/linux/deb_test.sh PROGRAM [--start]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb dpkg-shlibdeps lintian convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/build" "$work/out"
cp "$1" "$work/build/blinkwood-divo"
echo "2.1.0-4-gabc1234" > "$work/build/version.txt"
export SOURCE_DATE_EPOCH=1766700000
"$root/installer/deb.sh" "$work/build" "$work/out" >/dev/null
deb="$work/out/blinkwood-divo_2.1.0-4-gabc1234_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
first=$(sha256sum < "$deb")
"$root/installer/deb.sh" "$work/build" "$work/out" >/dev/null
[ "$(sha256sum < "$deb")" = "$first" ] || fail "a second run gave other bytes"
[ "$(grep -c 'blinkwood-divo_2.1.0-4-gabc1234_amd64.deb$' "$work/out/SHA256SUMS")" = 1 ] ||
  fail "SHA256SUMS: $(cat "$work/out/SHA256SUMS")"
(cd "$work/out" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

control=$(dpkg-deb -f "$deb")
for field in "Package: blinkwood-divo" "Version: 2.1.0+4+gabc1234" "Architecture: amd64" "Depends: .*libc6 (>= " "Depends: .*libstdc++6"; do
  grep -q "^$field" <<< "$control" || fail "control lacks \"$field\": $control"
done

scratch="$work/root"
dpkg-deb -x "$deb" "$scratch"
expected=(
  usr/bin/blinkwood-divo
  usr/share/blinkwood-divo/glimsy.ini
  usr/share/blinkwood-divo/help.txt usr/share/blinkwood-divo/guida.txt
  usr/share/blinkwood-divo/ReadMe.txt usr/share/blinkwood-divo/Leggimi.txt
  usr/share/applications/blinkwood-divo.desktop
  usr/share/metainfo/com.tarnwell.BlinkwoodDivo.metainfo.xml
  usr/share/doc/blinkwood-divo/copyright usr/share/doc/blinkwood-divo/changelog.gz
  usr/share/man/man1/blinkwood-divo.1.gz
)
for s in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/blinkwood-divo.png"); done
for f in "${expected[@]}"; do [ -f "$scratch/$f" ] || fail "the package lacks /$f"; done
for f in "$root"/data/faces/*.bmp "$root"/data/glimsy.ini; do
  cmp -s "$f" "$scratch/usr/share/blinkwood-divo/${f#"$root"/data/}" || fail "$f differs in the package"
done
[ -x "$scratch/usr/bin/blinkwood-divo" ] || fail "the program is not executable"
for s in 16 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$scratch/usr/share/icons/hicolor/${s}x${s}/apps/blinkwood-divo.png")
  [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
done
grep -q "^License: Expat" "$scratch/usr/share/doc/blinkwood-divo/copyright" || fail "copyright names no licence"
if [ "${2:-}" = --start ]; then
  unset DISPLAY
  source "$root/tools/display.sh"
  start_display || fail "no virtual display"
  mkdir -m 700 "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  "$scratch/usr/bin/blinkwood-divo" > "$work/program.log" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true; stop_display; rm -rf "$work"' EXIT
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 || fail "no window: $(cat "$work/program.log")"
  cmp -s "$XDG_CONFIG_HOME/blinkwood-divo/glimsy.ini" "$scratch/usr/share/blinkwood-divo/glimsy.ini" ||
    fail "the first start made no copy of the shipped settings in $XDG_CONFIG_HOME/blinkwood-divo"
fi

lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true)
if grep -q '^E:' <<< "$lint"; then fail "lintian: $lint"; fi
[ -z "$lint" ] || echo "lintian: $lint"
echo "the package holds what it should"
