#!/bin/sh
# Installs the build into a fresh prefix and starts the installed game from another folder: it must
# find its own installed sounds (not the source tree's), and the desktop entry and icon are there.
# usage: install_test.sh BUILD_DIR; exit 77 (skipped) where no window can be opened.
set -u
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/stomptown-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix/install.txt" 2>&1 || { cat "$prefix/install.txt"; exit 1; }
for file in bin/stomptown share/stomptown/sounds/click_1.wav share/stomptown/sounds/crunch_4.wav \
            share/applications/stomptown.desktop share/icons/hicolor/256x256/apps/stomptown.png; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
grep -q '^Exec=stomptown$' "$prefix/share/applications/stomptown.desktop" || { echo "no Exec line"; exit 1; }
# The game alone: no tests, benchmarks or tools.
[ "$(ls "$prefix/bin")" = stomptown ] || { echo "bin/ holds more than the game:"; ls "$prefix/bin"; exit 1; }
[ "$(ls "$prefix" | grep -v -x -e install.txt | tr '\n' ' ')" = "bin share " ] || { echo "more than bin/ and share/:"; ls "$prefix"; exit 1; }
cd / || exit 1
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$prefix/bin/stomptown" --data-dir "$prefix/data" --frames 2 \
    --no-vsync > "$prefix/run.txt" 2>&1
status=$?
if [ $status -ne 0 ]; then
  grep -q "no window can be opened" "$prefix/run.txt" && exit 77
  cat "$prefix/run.txt"
  exit 1
fi
grep -q "APP: sounds from $prefix/share/stomptown/sounds" "$prefix/run.txt" || { cat "$prefix/run.txt"; exit 1; }
grep -q "scene 'Splash' loaded" "$prefix/run.txt" || { cat "$prefix/run.txt"; exit 1; }
