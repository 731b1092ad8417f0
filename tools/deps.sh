#!/usr/bin/env bash
# Installs what the build, the tests and the run need on a Debian machine; quiet when all is there.
set -euo pipefail
need=()
have() { command -v "$1" >/dev/null 2>&1; }
pkg_ok() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in cmake g++ googletest libgtest-dev libbenchmark-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 \
         xvfb xdotool imagemagick x11-utils x11-xserver-utils openbox python3 fonts-liberation fonts-comic-neue clang-format \
         clang libclang-rt-14-dev zlib1g-dev libz-mingw-w64-dev qt6-base-dev libxcb-xinput-dev libxi-dev pkg-config trayer; do
  pkg_ok "$p" || need+=("$p")
done
pkg_ok wine32:i386 || need+=(wine wine32:i386 wine64)
# The release: the installer's compiler, the zip, and the locales an Italian setup runs in.
for p in nsis zip unzip locales; do pkg_ok "$p" || need+=("$p"); done
# The Linux build: Qt 6 and XInput2 for the program and its benchmark, the Debian package's tools.
for p in qt6-base-dev libxcb-xinput-dev libxi-dev libx11-dev libxext-dev dpkg-dev lintian fakeroot; do pkg_ok "$p" || need+=("$p"); done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "missing packages: ${need[*]} (run as root, or install them with apt-get)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  echo "Installing: ${need[*]} ..."
  # apt's chatter is shown only when it fails.
  out=$(mktemp)
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${need[@]}"; } >"$out" 2>&1; then
    cat "$out" >&2
    rm -f "$out"
    exit 1
  fi
  rm -f "$out"
fi
# Wine takes the Windows locale from the C library's: the installer's Italian pages need it_IT.
if ! locale -a 2>/dev/null | grep -qix 'it_IT.utf8' && [ "$(id -u)" = 0 ]; then
  localedef -i it_IT -f UTF-8 it_IT.UTF-8
fi
