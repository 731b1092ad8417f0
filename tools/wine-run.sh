#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's throwaway prefix, without Wine's chatter.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="${WINEPREFIX:-$here/build/wineprefix}"
"$here/tools/wine-prefix.sh"
exec /usr/lib/wine/wine "$@"
