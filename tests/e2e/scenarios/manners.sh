# The face never takes the keyboard from the user's window; the dialog lies over the face and
# tells the window manager it cannot be minimised or maximised.

# Notepad, holding the keyboard; prints its window. The tray's window takes the keyboard when
# Wine's explorer opens it, so the notepad is activated after the program has started.
notepad_holds_keyboard() {
  local n
  n=$(wait_for "notepad" xdotool search --onlyvisible --name 'Notepad$' | head -1)
  xdotool windowactivate --sync "$n" >/dev/null 2>&1 || true
  sleep 0.5
  [ "$(xdotool getwindowfocus)" = "$n" ] || { echo "notepad never got the keyboard" >&2; return 1; }
  echo "$n"
}

keyboard_with() {  # $1 the window that must hold the keyboard, $2 what just happened
  local f; f=$(xdotool getwindowfocus)
  [ "$f" = "$1" ] || { echo "after $2 the keyboard is with $f, not the notepad $1"; return 1; }
}

e2e_the_face_leaves_the_keyboard_where_it_was_and_its_dialog_lies_over_it() {
  folder "$work/run" $'Guy=0\nX=463\nY=333'
  (cd "$work/run" && exec "$WINE" notepad 2>>"$out/wine.log") &
  start_divo "$work/run"
  local n; n=$(notepad_holds_keyboard)
  local win x y w h; win=$(face_window)
  read -r x y w h < <(geometry "$win")
  local cx=$((x + w / 2)) cy=$((y + h / 2))
  xdotool mousemove $cx $cy click 1; sleep 0.5
  keyboard_with "$n" "a left click on the face"
  xdotool mousedown 1; xdotool mousemove $((cx + 5)) $((cy + 3)); sleep 0.2; xdotool mouseup 1; sleep 0.5
  keyboard_with "$n" "a drag on the face"

  menu_keys manners-menu Escape; sleep 0.5
  keyboard_with "$n" "the menu closed with Escape"
  # The menu answered its key: it is gone.
  shot manners-after-escape
  local d; d=$(differ manners-menu manners-after-escape "160 60 $((menu_x + 4)) $((menu_y + 4))")
  [ "$d" -gt 20 ] || { echo "Escape left the menu open"; return 1; }

  menu_keys manners-menu-click
  xdotool mousemove 900 700 click 1; sleep 0.8
  keyboard_with "$n" "the menu closed by a click elsewhere"
  xdotool mousemove 10 700 type --delay 40 'kept'; sleep 0.5
  shot manners-typed

  # Move mode may take the keyboard, for Escape, which puts the face back and returns it.
  read -r x y w h < <(geometry "$win")  # the drag moved it
  menu_keys manners-menu-move m; sleep 0.5
  xdotool mousemove 200 200; sleep 0.5
  [ "$(geometry "$win" | cut -d' ' -f1-2)" != "$x $y" ] || { echo "move mode did not follow the cursor"; return 1; }
  xdotool key Escape; sleep 0.8
  [ "$(geometry "$win" | cut -d' ' -f1-2)" = "$x $y" ] || { echo "Escape left the face at $(geometry "$win")"; return 1; }
  keyboard_with "$n" "Escape ended move mode"
  xdotool mousemove $cx $cy; sleep 0.3

  # The menu still works: Help opens the dialog, over the face in the middle of the screen.
  menu_keys manners-menu-help h
  local box; box=$(window_named "About Blinkwood Divo")
  sleep 0.8
  shot manners-help
  local bx by bw bh
  read -r bx by bw bh < <(geometry "$box")
  [ "$bx" -le "$x" ] && [ "$by" -le "$y" ] && [ $((bx + bw)) -ge $((x + w)) ] && [ $((by + bh)) -ge $((y + h)) ] ||
    { echo "the dialog at $bx,$by ${bw}x$bh does not cover the face at $x,$y ${w}x$h"; return 1; }
  # Over the face: the dialog's plain face colour where the face's skin would show.
  local pixel; pixel=$(convert "$out/manners-help.png" -format '%[pixel:p{'$cx','$((cy - 20))'}]' info:)
  local open; open=$(convert "$out/manners-menu-help.png" -format '%[pixel:p{'$cx','$((cy - 20))'}]' info:)
  [ "$pixel" != "$open" ] || { echo "the face still shows over the dialog ($pixel)"; return 1; }
  # Motif hints: flags, functions, decorations. No minimise (8) or maximise (16) function, no
  # such buttons (32, 64); openbox itself keeps a minimise action for every dialog.
  local hints; hints=$(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //')
  local functions decorations
  functions=$(echo "$hints" | cut -d, -f2) decorations=$(echo "$hints" | cut -d, -f3)
  [ $((functions & 24)) -eq 0 ] && [ $((functions & 1)) -eq 0 ] || { echo "the dialog's functions $hints"; return 1; }
  [ $((decorations & 96)) -eq 0 ] && [ $((decorations & 1)) -eq 0 ] || { echo "the dialog's buttons $hints"; return 1; }
  xprop -id "$box" _NET_WM_STATE | grep -q SKIP_TASKBAR || { echo "the dialog has a taskbar entry"; return 1; }
  xdotool key Return; sleep 0.8
  ! dialog_open || { echo "still open after Enter"; return 1; }
  running || { echo "the program ended with the dialog"; return 1; }
  face_window >/dev/null || { echo "the face went with the dialog"; return 1; }
  keyboard_with "$n" "the dialog closed"
  # Wine has the window manager manage the face once it owned the dialog: still no keyboard,
  # and no place in a taskbar or the task switcher.
  xprop -id "$win" _NET_WM_STATE | grep -q SKIP_TASKBAR || { echo "the face has a taskbar entry"; return 1; }
  xdotool mousemove $cx $cy click 1; sleep 0.5
  keyboard_with "$n" "a left click on the face after the dialog"
  menu_keys manners-menu-after Escape; sleep 0.5
  keyboard_with "$n" "the menu after the dialog closed with Escape"
  xdotool type --delay 40 'back'; sleep 0.5
  shot manners-typed-after
}

# Openbox offers a minimise action for every dialog and iconifies the dialog's owner, the face,
# with it; About from the tray's menu then brings both back, the dialog showing the about text.
e2e_about_brings_back_a_dialog_the_window_manager_minimised() {
  folder "$work/run" $'Guy=0\nX=463\nY=333'
  start_divo "$work/run"
  menu_keys manners-min-menu h
  local box; box=$(window_named "About Blinkwood Divo")
  sleep 0.8
  shot manners-min-help
  xdotool windowminimize "$box"; sleep 1
  ! dialog_open || { echo "the dialog did not minimise"; return 1; }
  shot manners-minimised
  # The face is disabled while its dialog is open: the tray's menu, driven by the mouse (the
  # tray keeps the keyboard), asks for About, the eleventh item, 165 pixels below the menu's top.
  local tray tx ty tw th
  tray=$(wait_for "tray" xdotool search --name 'Wine System Tray' | head -1)
  read -r tx ty tw th < <(geometry "$tray")
  xdotool mousemove $((tx + 10)) $((ty + 10)); sleep 0.3
  until_changed "160x60+$((tx + 14))+$((ty + 14))" xdotool click 1
  shot manners-min-tray
  xdotool mousemove $((tx + 40)) $((ty + 10 + 165)) click 1; sleep 1
  box=$(window_named "About Blinkwood Divo")
  face_window >/dev/null || { echo "the face did not come back with the dialog"; return 1; }
  sleep 0.8
  shot manners-min-about
  local bx by bw bh; read -r bx by bw bh < <(geometry "$box")
  local d; d=$(differ manners-min-help manners-min-about "441 305 $((bx + 8)) $((by + 80))")
  [ "$d" -gt 1000 ] || { echo "the dialog came back without the about text ($d pixels changed)"; return 1; }
  xdotool key Return; sleep 0.8
  ! dialog_open || { echo "still open after Enter"; return 1; }
  face_window >/dev/null || { echo "the face went with the dialog"; return 1; }
}
