#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX once: a fresh Windows with the fonts that the help and
# about dialog names mapped onto free ones of the same metrics, so that it looks as laid out.
set -euo pipefail
[ -f "$WINEPREFIX/system.reg" ] && exit 0
source "$(dirname "$0")/wine-env.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Making the Wine prefix in ${WINEPREFIX#"$root"/} (first run only) ..."
mkdir -p "$WINEPREFIX"
"$WINE" wineboot -i >/dev/null 2>&1
key='HKCU\Software\Wine\Fonts\Replacements'
"$WINE" reg add "$key" /v "Courier New" /d "Liberation Mono" /f >/dev/null 2>&1
"$WINE" reg add "$key" /v "Comic Sans MS" /d "Comic Neue" /f >/dev/null 2>&1
"$WINE" reg add "$key" /v "MS Sans Serif" /d "Liberation Sans" /f >/dev/null 2>&1
wineserver -w
