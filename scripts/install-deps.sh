#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs. Quick when everything is present.
#   install-deps.sh game   - what building and running the game needs
#   install-deps.sh test   - that, plus what the tests and content tools need
#   install-deps.sh fuzz   - that, plus clang for the libFuzzer runs of scripts/fuzz.sh
set -euo pipefail

GAME_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache mold
  libexpat1-dev libjpeg-dev libpng-dev libmng-dev libminizip-dev zlib1g-dev
  libvorbis-dev libogg-dev libopenal-dev libopenal1 libasound2-dev
  libcurl4-openssl-dev libcurl4 libssl-dev ca-certificates rapidjson-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libepoxy-dev
  libfreetype-dev fonts-dejavu-core xdg-utils
  libcairo2-dev libfontconfig-dev
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev python3 openssl locales
  xvfb xauth x11-utils imagemagick xdotool
  libx11-dev stress-ng
)
FUZZ_PACKAGES=(
  clang libclang-rt-14-dev
)

group=${1:-game}
packages=("${GAME_PACKAGES[@]}")
case "$group" in
  game) ;;
  test) packages+=("${TEST_PACKAGES[@]}") ;;
  fuzz) packages+=("${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
  *) echo "usage: $0 game|test|fuzz" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

needs_locale=false
if [ "$group" != game ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  needs_locale=true
fi

[ ${#missing[@]} -gt 0 ] || [ "$needs_locale" = true ] || exit 0

# Runs a command as root: directly when root, else through sudo. sudo drops most of the caller's
# environment, so variables go through env on the root side.
if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
elif command -v sudo >/dev/null 2>&1; then
  as_root() { sudo "$@"; }
else
  echo "Installing needs root, and sudo is not installed. As root, run:" >&2
  if [ ${#missing[@]} -gt 0 ]; then
    echo "  apt-get update && env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
  fi
  if [ "$needs_locale" = true ]; then
    echo "  sed -i 's/^# *\\(de_DE.UTF-8 UTF-8\\)/\\1/' /etc/locale.gen && locale-gen" >&2
  fi
  echo "then run $0 $group again." >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale tests need a comma-decimal locale.
if [ "$needs_locale" = true ]; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
