#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX once: a fresh Windows with the fonts that the help and
# about dialog names mapped onto free ones of the same metrics, so that it looks as laid out.
set -u
[ -f "$WINEPREFIX/system.reg" ] && exit 0
mkdir -p "$WINEPREFIX"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
/usr/lib/wine/wine wineboot -i >/dev/null 2>&1
key='HKCU\Software\Wine\Fonts\Replacements'
/usr/lib/wine/wine reg add "$key" /v "Courier New" /d "Liberation Mono" /f >/dev/null 2>&1
/usr/lib/wine/wine reg add "$key" /v "Comic Sans MS" /d "Comic Neue" /f >/dev/null 2>&1
/usr/lib/wine/wine reg add "$key" /v "MS Sans Serif" /d "Liberation Sans" /f >/dev/null 2>&1
wineserver -w
