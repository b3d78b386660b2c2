#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), then a long soak of whole matches.
#   scripts/fuzz.sh [SECONDS]          all targets, then the soak
#   scripts/fuzz.sh --run TARGET SECS  one target (scripts/test.sh uses this)
#   scripts/fuzz.sh --list             the targets' names
# Inputs found along the way go to build/asan/fuzz-work/TARGET; the committed seed corpus in
# fuzz/corpus/TARGET is only read. A crash leaves its input as build/asan/fuzz-work/crash-*
# (turn it into a regression seed by copying it into fuzz/corpus/TARGET once fixed).
source "$(dirname "$0")/lib/on-error.sh"
cd "$(dirname "$0")/.."

TARGETS=(SaveFileFuzzer SaveFileStructuredFuzzer SettingsFuzzer AtlasFramesFuzzer DriverScriptFuzzer
  PushRecordFuzzer ReminderRecordFuzzer AnalyticsUserFuzzer AnalyticsQueueFuzzer RatingRowFuzzer
  ScriptInputFuzzer)
[ -f game/online/InviteAnswer.cpp ] && TARGETS+=(InviteAnswerFuzzer)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${TARGETS[@]}"
  exit 0
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Extra read-only seed folders per target: material the project already has.
extra_seeds() {
  case "$1" in
    SettingsFuzzer) echo settings ;;
    AtlasFramesFuzzer)
      mkdir -p build/asan/fuzz-seeds/atlas
      cp build/asan/assets/Spritesheets/*.json build/asan/fuzz-seeds/atlas/ 2>/dev/null || true
      echo build/asan/fuzz-seeds/atlas ;;
    DriverScriptFuzzer) [ "${LONG:-0}" = 1 ] && echo tests/e2e ;;
  esac
}

run_one() {
  local target=$1 seconds=$2
  local binary=build/asan/fuzz/$target work=build/asan/fuzz-work/$target
  mkdir -p "$work" "fuzz/corpus/$target"
  # shellcheck disable=SC2046
  "$binary" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix=build/asan/fuzz-work/ \
    "$work" "fuzz/corpus/$target" $(extra_seeds "$target")
}

build() {
  scripts/setup.sh
  scripts/asan-configure.sh >/dev/null
  cmake --build build/asan -j"$(nproc)" >/dev/null
  # The long soak runs in the plain build, tens of times faster than the sanitized one.
  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/test -j"$(nproc)" --target game_tests >/dev/null
}

if [ "${1:-}" = "--run" ]; then
  run_one "$2" "$3"
  exit $?
fi

seconds=${1:-60}
build
LONG=1
status=0
for target in "${TARGETS[@]}"; do
  log=build/asan/fuzz-$target.log
  if run_one "$target" "$seconds" >"$log" 2>&1; then result=ok; else result=FOUND; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  echo "fuzz $target: ${runs:-0} runs, ${edges:-0} edges, $result"
done

# The long soak: thousands of matches per difficulty, every move checked.
matches=${SOAK_MATCHES:-3000}
echo "soak: $matches matches per difficulty"
QUILLO_SOAK_MATCHES=$matches build/test/tests/game_tests --gtest_filter='MatchSoakTest.*' --gtest_brief=1 |
  grep -E '^soak:|PASSED|FAILED' || status=1
exit $status
