# Help and About: the dialog from the menu, the language switch by button or by its name, Enter to close.

e2e_help_opens_in_english_switches_to_italian_and_closes_with_enter() {
  folder "$work/run" $'Guy=0\nX=100\nY=100'
  start_divo "$work/run"
  menu_keys menu-before-help h
  local box; box=$(window_named "About Blinkwood Divo")
  sleep 0.8
  shot help-english
  local bx by bw bh
  read -r bx by bw bh < <(geometry "$box")
  [ "$bw $bh" = "544 392" ] || { echo "dialog client $bw x $bh"; return 1; }
  # Centred on the screen, give or take the frame.
  [ $((bx + bw / 2 - 512)) -le 8 ] && [ $((512 - bx - bw / 2)) -le 8 ] || { echo "dialog at $bx"; return 1; }
  # The word "Italiano" chooses Italian, "English" English again, and so does the button.
  local memo="441 305 $((bx + 8)) $((by + 80))" d
  xdotool mousemove $((bx + 380)) $((by + 64)) click 1; sleep 0.8
  shot help-italian-by-word
  d=$(differ help-english help-italian-by-word "$memo")
  [ "$d" -gt 1000 ] || { echo "a click on Italiano did not change the text ($d pixels)"; return 1; }
  xdotool mousemove $((bx + 380)) $((by + 40)) click 1; sleep 0.8
  shot help-english-by-word
  d=$(differ help-english help-english-by-word "$memo")
  [ "$d" -eq 0 ] || { echo "a click on English did not bring the English text back ($d pixels)"; return 1; }
  xdotool mousemove $((bx + 416)) $((by + 64)) click 1; sleep 0.8
  shot help-italian
  d=$(differ help-italian-by-word help-italian "$memo")
  [ "$d" -eq 0 ] || { echo "the Italian button and the word differ ($d pixels)"; return 1; }
  xdotool key Return; sleep 0.7
  ! dialog_open || { echo "still open after Enter"; return 1; }
  running || { echo "the program ended with the dialog"; return 1; }
  # About... keeps Italian: the pointer and the Italian about text.
  menu_keys menu-before-about a
  box=$(window_named "About Blinkwood Divo")
  sleep 0.8
  shot about-italian
  xdotool key Return; sleep 0.5
}
