#!/usr/bin/env bash
# Packs a Linux build into OUT/blinkwood-divo_VERSION_amd64.deb and adds its line to
# OUT/SHA256SUMS: the program in /usr/bin, the shipped data in /usr/share/blinkwood-divo, a
# menu entry, the icon in the hicolor theme, AppStream metainfo, the copyright and changelog.
# Dependencies come from dpkg-shlibdeps. The same build gives the same bytes: one timestamp
# (the last commit's, or SOURCE_DATE_EPOCH), fixed modes, owned by root.
# Usage: installer/deb.sh BUILD_DIR OUT_DIR  (BUILD_DIR holds blinkwood-divo and version.txt)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
for f in "$build/version.txt" "$build/blinkwood-divo"; do
  [ -f "$f" ] || { echo "$f is missing: build blinkwood-divo (the linux preset) first" >&2; exit 1; }
done
for tool in dpkg-deb dpkg-shlibdeps fakeroot convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/deps.sh" >&2; exit 1; }
done
version=$(head -1 "$build/version.txt")
# Debian's version may hold no "-" in a package without a Debian revision.
deb_version=${version//-/+}
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
name=blinkwood-divo
deb="${name}_${version}_amd64.deb"
stage="$out/deb-stage"
rm -rf "$stage"
trap 'rm -rf "$stage"' EXIT
pkg="$stage/pkg"
share="$pkg/usr/share"
mkdir -p "$pkg/DEBIAN" "$pkg/usr/bin" "$share/$name/faces" "$share/applications" "$share/metainfo" \
  "$share/doc/$name" "$share/man/man1"

# The program, stripped as Debian's policy asks.
install -m 755 "$build/blinkwood-divo" "$pkg/usr/bin/$name"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$pkg/usr/bin/$name"
cp "$root/data/glimsy.ini" "$root"/data/{help,guida,ReadMe,Leggimi}.txt "$share/$name/"
cp "$root"/data/faces/*.bmp "$share/$name/faces/"

# The icon's own pictures, 32 and 16 pixels, enlarged by whole factors so each pixel stays square.
ico="$root/resources/divo.ico"
for size in 16 32 48 64 128 256; do
  if ((size % 32 == 0)); then frame=0 factor=$((size / 32)); else frame=1 factor=$((size / 16)); fi
  dir="$share/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "$ico[$frame]" -filter point -resize "$((factor * 100))%" -strip \
    -define png:exclude-chunks=date,time "PNG32:$dir/$name.png"
done

cat > "$share/applications/$name.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Blinkwood Divo
Name[it]=Blinkwood Divo
GenericName=Desktop companion
GenericName[it]=Compagno da scrivania
Comment=A face on the desktop whose eyes follow the mouse cursor
Comment[it]=Un viso sul desktop che segue con gli occhi il puntatore
Exec=$name
Icon=$name
Terminal=false
Categories=Game;Amusement;
Keywords=eyes;face;cursor;companion;
StartupNotify=false
DESKTOP

cat > "$share/metainfo/com.tarnwell.BlinkwoodDivo.metainfo.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>com.tarnwell.BlinkwoodDivo</id>
  <metadata_license>MIT</metadata_license>
  <project_license>MIT</project_license>
  <name>Blinkwood Divo</name>
  <summary>A face on the desktop whose eyes follow the mouse cursor</summary>
  <description>
    <p>A small borderless window that stays on top, cut to the outline of a cartoon face, whose
    pupils follow the mouse cursor, whose expression changes every few seconds and who blinks
    now and then. It lives in the tray; its menu chooses among the shipped faces and faces made
    from your own pictures, their size, opacity and place, and whether it starts when you log in.</p>
  </description>
  <launchable type="desktop-id">$name.desktop</launchable>
  <developer id="com.tarnwell"><name>Tarnwell</name></developer>
  <content_rating type="oars-1.1"/>
  <releases>
    <release version="$deb_version" date="$(date -u -d "@$epoch" +%Y-%m-%d)"/>
  </releases>
</component>
XML

# The MIT licence, in Debian's machine-readable form.
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: Blinkwood Divo"
  echo
  echo "Files: *"
  echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE" | head -1)"
  echo "License: Expat"
  tail -n +4 "$root/LICENSE" | sed 's/^$/./; s/^/ /'
} > "$share/doc/$name/copyright"

{
  echo "$name ($deb_version) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- Tarnwell <tarnwell@users.noreply.github.com>  $(date -u -R -d "@$epoch")"
} | gzip -9n > "$share/doc/$name/changelog.gz"

cat <<'MAN' | gzip -9n > "$share/man/man1/$name.1.gz"
.TH BLINKWOOD-DIVO 1
.SH NAME
blinkwood-divo \- a face on the desktop whose eyes follow the mouse cursor
.SH SYNOPSIS
.B blinkwood-divo
.SH DESCRIPTION
Shows a face that stays on top of the other windows and follows the mouse cursor with its
eyes. A right click on the face, or a click on its tray icon, opens its menu.
A second start opens the running face's menu.
.SH FILES
.TP
.I $XDG_CONFIG_HOME/blinkwood-divo/glimsy.ini
the settings and the faces (~/.config/blinkwood-divo when XDG_CONFIG_HOME is unset), with the
pictures of added faces in faces/ beside it
.TP
.I /usr/share/blinkwood-divo
the shipped settings, faces and help texts
.TP
.I $XDG_CONFIG_HOME/autostart/blinkwood-divo.desktop
present while the face starts when you log in
MAN

# What the program links, as dpkg-shlibdeps finds it; it reads a debian/control of its own.
mkdir -p "$stage/src/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: amd64\n' "$name" "$name" > "$stage/src/debian/control"
depends=$(cd "$stage/src" && dpkg-shlibdeps -O "$pkg/usr/bin/$name" 2>"$stage/shlibdeps.log") ||
  { cat "$stage/shlibdeps.log" >&2; exit 1; }
depends=${depends#shlibs:Depends=}

find "$pkg" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
chmod 755 "$pkg/usr/bin/$name"
cat > "$pkg/DEBIAN/control" <<CONTROL
Package: $name
Version: $deb_version
Architecture: amd64
Maintainer: Tarnwell <tarnwell@users.noreply.github.com>
Installed-Size: $(du -sk --exclude=DEBIAN "$pkg" | cut -f1)
Depends: $depends
Section: x11
Priority: optional
Description: face on the desktop whose eyes follow the mouse cursor
 A small borderless window that stays on top, cut to the outline of a cartoon
 face, whose pupils follow the mouse cursor, whose expression changes every few
 seconds and who blinks now and then. It lives in the tray; its menu chooses
 among the shipped faces and faces made from your own pictures.
CONTROL
(cd "$pkg" && find usr -type f | LC_ALL=C sort | xargs md5sum > DEBIAN/md5sums)
chmod 644 "$pkg/DEBIAN/control" "$pkg/DEBIAN/md5sums"
find "$pkg" -exec touch -h -d "@$epoch" {} +

rm -f "$out/$deb"
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$pkg" "$out/$deb" >/dev/null
# Its line in SHA256SUMS, in place of an earlier one for the same file.
sums="$out/SHA256SUMS"
touch "$sums"
grep -v "  $deb\$" "$sums" > "$stage/sums" || true
(cd "$out" && sha256sum "$deb") >> "$stage/sums"
cat "$stage/sums" > "$sums"
echo "$out/$deb"
