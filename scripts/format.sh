#!/usr/bin/env bash
# Keeps the C++ sources in the project's .clang-format style: `scripts/format.sh` rewrites
# every tracked source in place; `scripts/format.sh --check` changes nothing and fails, naming
# the files, when any of them strays. One pinned clang-format, so the answer is the same on
# every machine.
source "$(dirname "$0")/lib/on-error.sh"
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format-16}
command -v "$tool" >/dev/null || { echo "format: $tool not found (scripts/setup.sh installs it)" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    "$tool" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: %s strays from .clang-format\n' "${bad[@]}" >&2
    echo "format: run scripts/format.sh to fix ${#bad[@]} file(s)" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files clean"
else
  printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 16 "$tool" -i
fi
