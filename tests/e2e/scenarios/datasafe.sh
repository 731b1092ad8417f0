# The upgrade when it cannot finish: nothing of the user's changes, and the next setup merges.

# Another program holds the picture the upgrade replaces, sharing nothing: the silent setup
# fails with the settings file and every picture as they were (the pictures already renamed are
# put back); let go, the same setup merges them.
e2e_installer_upgrade_stopped_by_a_held_picture_changes_nothing() {
  requires makensis nsis
  artifacts
  install_silently
  local dir; dir=$(installed)
  add_installed_face
  cp "$root/data/faces/5.bmp" "$dir/faces/3.bmp"  # an old picture of a shipped face
  local list=(find . -type f ! -name divo.exe ! -name Uninstall.exe)
  (cd "$dir" && "${list[@]}" | LC_ALL=C sort | xargs sha256sum) > "$work/before"
  (cd "$dir" && exec "$WINE" "$root/build/win32/tests/holdfile.exe" 'faces\3.bmp' 60 \
    > "$work/held" 2>>"$out/wine.log") &
  local holder=$! rc=0
  wait_for "the held picture" grep held "$work/held" >/dev/null
  "$WINE" "$(setup_exe)" /S 2>>"$out/wine.log" || rc=$?
  kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true
  [ "$rc" -ne 0 ] || { echo "the setup ended as if it had merged"; return 1; }
  (cd "$dir" && "${list[@]}" | LC_ALL=C sort | xargs sha256sum) > "$work/after"
  diff "$work/before" "$work/after"

  install_silently
  [ "$(ini_value "$dir/glimsy.ini" Names)" = "Divo,Longo,Wido,Pirate,Angel,Kitty,Chatty,Prof,Robot,Mine" ]
  cmp "$dir/faces/9.bmp" "$work/mine.bmp"
  cmp "$dir/faces/3.bmp" "$root/data/faces/3.bmp"
  local left; left=$(cd "$dir/faces" && ls | grep -v -x -E '[0-9]+\.bmp' || true)
  [ -z "$left" ] || { echo "left in faces/: $left"; return 1; }
}
