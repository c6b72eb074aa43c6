#!/usr/bin/env bash
# tools/check-layers on a small tree: it names every include that points up or sideways, or at a
# platform library from game code, and passes the ones that point down.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" >>"$tree/$1"; }

put engine/core/world.h '#include "engine/core/time.h"'
put engine/core/world.h '#include "run/controller.h"'
put platform/sdl/window.cpp '#include "engine/core/world.h"'
put language_sound/langs.cpp '#include "backdrop/orbit.h"'
put services/interstitial.cpp '  #  include "profile/menu.h"  // the menu'
put services/interstitial.cpp '#include "language_sound/sound_manager.h"'
put run/controller.cpp '#include "services/rewarded.h"'
put run/controller.cpp '#include "controller_parts.h"'
put scenes/game_scene.cpp '#include <SDL2/SDL.h>'
put scenes/game_scene.cpp '#include <vector>'
put app/desktop_main.cpp '#include "platform/sdl/sdl_window.h"'
put app/desktop_main.cpp '#include <SDL2/SDL.h>'
put tests/run/controller_test.cpp '#include "platform/headless/harness.h"'

if out=$("$check" "$tree" 2>&1); then
  echo "check-layers passed a tree with upward includes"; exit 1
fi
expected="engine/core/world.h:2: engine/ may not include run/controller.h
language_sound/langs.cpp:1: language_sound/ may not include backdrop/orbit.h
scenes/game_scene.cpp:1: scenes/ may not include a platform header: #include <SDL2/SDL.h>
services/interstitial.cpp:1: services/ may not include profile/menu.h"
found=$(printf '%s\n' "$out" | grep -v '^check-layers:' | sed 's/ (a folder.*//' | sort)
if [ "$found" != "$expected" ]; then
  printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$found"; exit 1
fi

rm "$tree/engine/core/world.h" "$tree/language_sound/langs.cpp" "$tree/scenes/game_scene.cpp" \
   "$tree/services/interstitial.cpp"
"$check" "$tree"
