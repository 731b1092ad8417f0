# Sourced: start_display gives DISPLAY a virtual X display with a window manager, unless a
# display is already there; stop_display ends what start_display started. DIVO_SCREEN gives
# another size (say 2048x1536) for a display started here; 1024x768 unless given.
start_display() {
  DIVO_STARTED_X="" DIVO_STARTED_WM=""
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local out; out=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${DIVO_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$out" >/dev/null 2>&1 &
  DIVO_STARTED_X=$!
  for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
  if [ ! -s "$out" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$out"
    return 1
  fi
  export DISPLAY=":$(head -1 "$out")"
  rm -f "$out"
  openbox >/dev/null 2>&1 &
  DIVO_STARTED_WM=$!
  sleep 0.5
}
stop_display() {  # never fails: it runs in EXIT traps of scripts with set -e
  if [ -n "${DIVO_STARTED_WM:-}" ]; then kill "$DIVO_STARTED_WM" 2>/dev/null || true; fi
  if [ -n "${DIVO_STARTED_X:-}" ]; then kill "$DIVO_STARTED_X" 2>/dev/null || true; fi
  DIVO_STARTED_X="" DIVO_STARTED_WM=""
}
