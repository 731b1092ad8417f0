# Sourced: the Wine loader every script here runs programs with (WINE= names another one),
# and the settings that keep Wine quiet and away from the desktop's menus.
WINE=${WINE:-/usr/lib/wine/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
