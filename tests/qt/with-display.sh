#!/usr/bin/env bash
# Runs a test program of the Qt backend in a virtual display of its own (Xvfb with openbox),
# unless one is given; ctest starts every test through it.
set -euo pipefail
source "$(dirname "$0")/../../tools/display.sh"
start_display
trap stop_display EXIT
rc=0
"$@" || rc=$?
exit "$rc"
