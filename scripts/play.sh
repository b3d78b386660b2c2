#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game
# (for example --screen 1080x1920).
source "$(dirname "$0")/lib/on-error.sh"
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target quillomat assets
exec build/release/app/quillomat "$@"
