#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Idempotent: packages already present are not fetched again. Runs as root, or via sudo.
source "$(dirname "$0")/lib/on-error.sh"
source "$(dirname "$0")/lib/packages.sh"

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

step "looking for missing packages"
mapfile -t missing < <(missing_packages "${PACKAGES[@]}")
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
step "installing ${missing[*]}"
apt_install "${missing[@]}"
