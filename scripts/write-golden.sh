#!/usr/bin/env bash
# Makes the golden images of the screenshot tests again, after a deliberate change to fonts or
# drawing: runs those tests once on a private Xvfb display with QUILLMARCH_WRITE_GOLDEN set. That
# run fails by design (it compares nothing); look at the written images, then run the tests.
#   scripts/write-golden.sh     (after the README's build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."

tests=(game_gfx_xvfb_tests game_gui_xvfb_tests game_ui_xvfb_tests game_controls_xvfb_tests game_hero_lists_xvfb_tests game_hero_management_xvfb_tests game_missionselector_xvfb_tests game_mainmenu_xvfb_tests game_shop_xvfb_tests game_messagecenter_xvfb_tests game_battle_xvfb_tests)
cmake --build build --target "${tests[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The environment CTest gives its tests, with private folders, and the request to write.
env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u all_proxy -u ALL_PROXY \
  QM_TEST_TMP="$work" QM_TEST_SOURCE_DIR="$PWD/tests" QM_GAME_DATA="$PWD/build/data" XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config" \
  XDG_CACHE_HOME="$work/xdg-cache" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  QUILLMARCH_WRITE_GOLDEN=1 \
  xvfb-run -a -s "-noreset -nolisten tcp -screen 0 1280x1024x24" \
  bash -c 'for t in "$@"; do "build/tests/game/$t"; done' _ "${tests[@]}" > "$work/log" 2>&1 || true
if ! grep -o "golden image written to [^:]*" "$work/log"; then
  cat "$work/log" >&2
  echo "No golden image was written." >&2
  exit 1
fi
echo "Look at the images above, then run the tests (they compare against them) before committing."
