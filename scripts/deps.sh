#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, a Node.js that fits the
# toolchain (scripts/node.sh), then the npm packages pinned in app/package-lock.json. Quick when
# everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  build-essential cmake pkg-config
  libwebkit2gtk-4.1-dev libgtk-3-dev
  libcpp-httplib-dev libsimdjson-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  postgresql-15 libpq-dev libsodium-dev
  nodejs clang-format
  chromium
  xvfb xauth x11-utils imagemagick poppler-utils xdotool
  fonts-noto-core fonts-noto-color-emoji
)

missing=()
for p in "${DEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's Node.js may bring its own npm; Debian's npm is only needed where none is there.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js: the machine's own when it fits the toolchain (Debian 12's is too old), else the pinned one
# in .tools/node, which the Makefile puts first on PATH.
source scripts/node.sh
if [ -d "$NODE_DIR" ]; then
  node_bring # already there: only checks that it is the pinned version
elif ! node_fits "$(node --version 2>/dev/null)"; then
  echo "node $(node --version 2>/dev/null || echo missing) does not fit the toolchain ($NODE_ENGINES)"
  node_bring
fi
export PATH="$PWD/$NODE_DIR/bin:$PATH"
node_fits "$(node --version)" || { echo "node $(node --version) at $(command -v node) does not fit $NODE_ENGINES" >&2; exit 1; }

# npm packages, exactly as locked; skipped when node_modules already matches the lock file.
if [ -f app/package-lock.json ]; then
  stamp=app/node_modules/.lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s app/package-lock.json "$stamp"; then
    (cd app && npm ci --no-audit --no-fund)
    cp app/package-lock.json "$stamp"
  fi
fi
