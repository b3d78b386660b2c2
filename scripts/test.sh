#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, the unit and end-to-end suites in a
# plain build, then again under AddressSanitizer and UndefinedBehaviorSanitizer, then the web
# page in three browser engines.
source "$(dirname "$0")/lib/on-error.sh"
cd "$(dirname "$0")/.."
step "installing what is missing (scripts/setup.sh)"
scripts/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The sources keep the project's .clang-format: a file that strays fails the run at once,
# before any build.
step "checking the format"
scripts/format.sh --check

# Both builds fail on a warning in the project's own code.
step "building and testing the plain build (build/test)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_WERROR=ON >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

# The sanitized suites run as whole programs, one after the other: LeakSanitizer's exit-time
# scan has been seen to crash its own tracer when the tests run one per process under ctest.
# The sanitized build is also the fuzzing build: clang 16 with every library instrumented for
# libFuzzer, so the fuzz targets cost no build of their own.
step "building the sanitized build (build/asan)"
scripts/asan-configure.sh -DQUILLO_WERROR=ON >/dev/null
cmake --build build/asan -j"$jobs"
status=0 passed=0 failed=0
run_sanitized() {
  (cd build/asan/tests &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "./$1" --gtest_brief=1) >"$2" 2>&1
}
tracer_crashed() {
  grep -q 'Tracer caught signal' "$1" && ! grep -q 'LeakSanitizer: detected memory leaks' "$1" &&
    grep -q '^\[  PASSED  \]' "$1" && ! grep -q '^\[  FAILED  \]' "$1"
}
for suite in engine_tests services_tests game_tests app_tests assets_tests rules_tests; do
  echo "== sanitized $suite"
  log=build/asan/$suite.log
  if run_sanitized "$suite" "$log"; then
    :
  elif tracer_crashed "$log"; then
    # Every test passed and no leak was reported, but LeakSanitizer's exit-time tracer itself
    # crashed (it does on a loaded machine): the scan never ran, so run the suite once more.
    echo "== sanitized $suite again: the leak scan's tracer crashed after every test passed"
    if ! run_sanitized "$suite" "$log"; then
      status=1
      cat "$log"
    fi
  else
    status=1
    cat "$log"
  fi
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
  passed=$((passed + ${n:-0}))
  failed=$((failed + ${f:-0}))
done
# Each fuzz target for a few seconds on its seed corpus (new inputs go to a scratch folder,
# never into the committed corpus); a crash or a broken invariant fails it.
for target in $(scripts/fuzz.sh --list); do
  echo "== fuzz $target"
  if scripts/fuzz.sh --run "$target" 4 >build/asan/fuzz-$target.log 2>&1; then
    passed=$((passed + 1))
  else
    status=1
    failed=$((failed + 1))
    tail -40 build/asan/fuzz-$target.log
  fi
done

# The web page in Chromium as a phone, Firefox ESR and WebKitGTK, played by touch, mouse and
# keys (scripts/web.sh builds it, the C libraries once into a cache outside the tree).
echo "== browser"
weblog=build/web-test.log
mkdir -p build
if scripts/web.sh --test 2>&1 | tee "$weblog"; then
  :
else
  status=1
fi
# A check an engine's driver cannot express is printed "ok - ... # SKIP engine: reason": it
# counts neither way.
passed=$((passed + $(grep '^ok - ' "$weblog" | grep -vc ' # SKIP ' || true)))
failed=$((failed + $(grep -c '^not ok - ' "$weblog" || true)))
echo "browser: $(grep -c '^ok - .* # SKIP ' "$weblog" || true) checks skipped where an engine's driver cannot express them"

[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1
echo "sanitized: $passed passed, $failed failed"
exit $status
