# The face steps aside while another program's window fills the screen in front of it.

other="$root/build/linux/tests/otherwindow"

face_shown() { [ -n "$(face_window)" ]; }
face_gone() { [ -z "$(face_window)" ]; }
# Within a second, or not at all.
within_a_second() { for _ in $(seq 10); do "$@" && return 0; sleep 0.1; done; return 1; }

e2e_linux_a_full_screen_program_sends_the_face_aside_until_it_closes() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  point_at 600 600; shot aside-before
  local place; place=$(xdotool getwindowgeometry "$(face_window)" | tail -n +2)
  "$other" fullscreen > "$work/other.id" &
  local film=$!
  wait_for "the full-screen window" test -s "$work/other.id"
  within_a_second face_gone || { kill "$film"; echo "   the face stayed over the full-screen window"; return 1; }
  shot aside-film
  kill "$film"; wait "$film" 2>/dev/null || true
  within_a_second face_shown || { echo "   the face did not come back when the window closed"; return 1; }
  sleep 0.3; shot aside-after
  # Its expression may be another by then: the place and size are what must be the same.
  [ "$(xdotool getwindowgeometry "$(face_window)" | tail -n +2)" = "$place" ] || {
    echo "   the face came back elsewhere"; return 1; }
}

# It stays mapped; openbox stacks the focused full-screen window above every other, so what the
# screenshot shows is that window.
e2e_linux_told_to_stay_the_face_does_not_step_aside() {
  prepare $'Guy=0\nX=200\nY=150\nStayOver=1'
  start_divo
  "$other" fullscreen > "$work/other.id" &
  local film=$!
  wait_for "the full-screen window" test -s "$work/other.id"
  sleep 1.2; shot stay-film
  local stayed=1
  face_shown || stayed=0
  kill "$film"; wait "$film" 2>/dev/null || true
  [ "$stayed" = 1 ] || { echo "   the face stepped aside though told to stay"; return 1; }
}
