#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's throwaway prefix, without Wine's chatter.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/wine-env.sh"
export WINEPREFIX="${WINEPREFIX:-$here/build/wineprefix}"
"$here/tools/wine-prefix.sh"
exec "$WINE" "$@"
