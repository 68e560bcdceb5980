#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs. Quick when everything is present.
#   install-deps.sh game   - what building and running the game needs
#   install-deps.sh test   - that, plus what the tests, fuzzing and content tools need
set -euo pipefail

GAME_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libexpat1-dev libjpeg-dev libpng-dev libmng-dev libminizip-dev zlib1g-dev
  libvorbis-dev libogg-dev libopenal-dev libopenal1
  libcurl4-openssl-dev libssl-dev ca-certificates rapidjson-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libepoxy-dev
  libfreetype-dev fonts-dejavu-core xdg-utils
  libcairo2-dev
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev python3 openssl locales
  xvfb xauth x11-utils imagemagick xdotool
  clang libclang-rt-14-dev
)

group=${1:-game}
packages=("${GAME_PACKAGES[@]}")
case "$group" in
  game) ;;
  test) packages+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 game|test" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale tests need a comma-decimal locale.
if [ "$group" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
