#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Idempotent: packages already present are not fetched again. Runs as root, or via sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libglib2.0-dev
  libcairo2-dev libfreetype-dev libmp3lame-dev libmpg123-dev libvorbis-dev libogg-dev libjpeg-dev
  fonts-league-spartan
  libgtest-dev libgmock-dev libbenchmark-dev libvalijson-dev
  clang-16 libclang-rt-16-dev clang-format-16
  xvfb xdotool # the window figures of scripts/bench.sh
  dpkg-dev lintian appstream desktop-file-utils man-db # scripts/package.sh and its test
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
