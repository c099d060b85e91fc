#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, then the npm packages
# pinned in app/package-lock.json. Quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  build-essential cmake pkg-config
  libwebkit2gtk-4.1-dev libgtk-3-dev
  libcpp-httplib-dev libsimdjson-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  nodejs
  chromium
  xvfb xauth x11-utils imagemagick poppler-utils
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

# npm packages, exactly as locked; skipped when node_modules already matches the lock file.
if [ -f app/package-lock.json ]; then
  stamp=app/node_modules/.lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s app/package-lock.json "$stamp"; then
    (cd app && npm ci --no-audit --no-fund)
    cp app/package-lock.json "$stamp"
  fi
fi
