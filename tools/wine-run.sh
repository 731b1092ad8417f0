#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's throwaway prefix, without Wine's chatter.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="${WINEPREFIX:-$here/build/wineprefix}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi
exec /usr/lib/wine/wine "$@"
