#!/usr/bin/env bash
# Configures build/asan: Debug, AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang 16 and instrumented for libFuzzer (the fuzz targets in fuzz/ are part of it). A build
# folder made earlier with another compiler is made anew, since CMake cannot switch one.
# Extra arguments go to cmake (e.g. the ccache launchers).
source "$(dirname "$0")/lib/on-error.sh"
cd "$(dirname "$0")/.."
if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16' build/asan/CMakeCache.txt; then
  rm -rf build/asan
fi
exec cmake -S . -B build/asan -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON -DQUILLO_BENCH=OFF -DQUILLO_FUZZ=ON "$@"
