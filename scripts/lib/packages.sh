# Sourced by the set-up scripts: Debian packages, installed as root or through sudo.
#   missing_packages NAME...   prints those not installed
#   as_root COMMAND...          runs it as root (itself when root, else through sudo)
#   apt_install NAME...         apt-get update, then installs them (waiting for apt's lock)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "$QUILLO_SCRIPT: \`$*\` needs root: run this as root, or install sudo" >&2
    return 1
  fi
}

apt_install() {
  echo "Installing: $*"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600 update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "$@"
}
