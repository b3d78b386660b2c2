# Sourced by the project's scripts: strict mode, and a command that stops the script says so
# on standard error with the step it was in, its line and its exit status, so that no script
# ends without a word. A script names its steps with `step "what it does"`.
#   source "$(dirname "$0")/lib/on-error.sh"
set -Eeuo pipefail
QUILLO_STEP=${QUILLO_STEP:-}
QUILLO_SCRIPT=$(basename "$0")
step() {
  QUILLO_STEP=$*
}
quillo_on_error() { # status line command
  # Only the shell that stops reports: a failing command substitution or subshell reports
  # once, and the script that runs it reports its own line after.
  [ "${BASH_SUBSHELL:-0}" -eq 0 ] || return 0
  local where=""
  [ -z "$QUILLO_STEP" ] || where=" while $QUILLO_STEP"
  echo "$QUILLO_SCRIPT: failed$where: line $2: \`$3\` exited with status $1" >&2
}
trap 'quillo_on_error $? "$LINENO" "$BASH_COMMAND"' ERR
