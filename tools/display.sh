# Sourced: start_display gives DISPLAY a virtual X display with a window manager, unless a
# display is already there; stop_display ends what start_display started.
start_display() {
  DIVO_STARTED_X=""
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local out; out=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out" >/dev/null 2>&1 &
  DIVO_STARTED_X=$!
  for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
  [ -s "$out" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$out")"
  rm -f "$out"
  openbox >/dev/null 2>&1 &
  DIVO_STARTED_WM=$!
  sleep 0.5
}
stop_display() {
  [ -n "${DIVO_STARTED_WM:-}" ] && kill "$DIVO_STARTED_WM" 2>/dev/null
  [ -n "${DIVO_STARTED_X:-}" ] && kill "$DIVO_STARTED_X" 2>/dev/null
  DIVO_STARTED_X="" DIVO_STARTED_WM=""
}
