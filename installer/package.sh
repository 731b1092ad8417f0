#!/usr/bin/env bash
# Packs a win32 build into OUT: BlinkwoodDivo-VERSION-win32.zip (one folder "Blinkwood Divo"
# to unpack anywhere), BlinkwoodDivo-VERSION-setup.exe (the per-user installer, when makensis
# is there) and SHA256SUMS. The zip is the same bytes for the same build: sorted entries, one
# timestamp (the last commit's, or SOURCE_DATE_EPOCH), fixed modes and no extra fields.
# Usage: installer/package.sh BUILD_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
for f in "$build/version.txt" "$build/divo.exe" "$build/divo-upgrade.exe"; do
  [ -f "$f" ] || { echo "$f is missing: build the win32 preset first" >&2; exit 1; }
done
version=$(head -1 "$build/version.txt")
numbers="${version%%-*}.0"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}

stage="$out/stage/Blinkwood Divo" extra="$out/stage-extra"
rm -rf "$out/stage" "$extra"
mkdir -p "$stage/faces" "$extra"
cp "$build/divo.exe" "$root/data/glimsy.ini" "$root/LICENSE" "$stage/"
for t in help.txt guida.txt ReadMe.txt Leggimi.txt; do cp "$root/data/$t" "$stage/"; done
cp "$root"/data/faces/*.bmp "$stage/faces/"
cp "$build/divo-upgrade.exe" "$root/resources/divo.ico" "$extra/"
find "$out/stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
chmod 755 "$stage/divo.exe"
find "$out/stage" -exec touch -h -d "@$epoch" {} +

zip_name="BlinkwoodDivo-$version-win32.zip"
rm -f "$out/$zip_name"
(cd "$out/stage" && find "Blinkwood Divo" | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$out/$zip_name")
artifacts=("$zip_name")

setup_name="BlinkwoodDivo-$version-setup.exe"
rm -f "$out/$setup_name"
if command -v makensis >/dev/null 2>&1; then
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DNUMBERS="$numbers" -DSTAGE="$stage" \
    -DEXTRA="$extra" -DOUTFILE="$out/$setup_name" "$root/installer/divo.nsi" >"$out/makensis.log" 2>&1 ||
    { cat "$out/makensis.log" >&2; exit 1; }
  artifacts+=("$setup_name")
else
  echo "makensis is missing (Debian's nsis): no installer made" >&2
fi
(cd "$out" && sha256sum "${artifacts[@]}" > SHA256SUMS)
