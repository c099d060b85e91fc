#!/usr/bin/env bash
# make node18-proof: on a machine whose first node on PATH is Debian 12's own Node.js 18, `make` still
# builds and tests the web application, on the pinned Node and npm that deps.sh brings (scripts/node.sh).
#
# Debian's Node 18 (packages nodejs and libnode108, with the three packages of modules that its library
# loads from /usr/share/nodejs) is unpacked into a temporary folder, nothing is installed; then a clean
# clone of this repository's committed HEAD runs `make app test-app` with that node first on PATH.
# Needs the network (Debian's archive, the npm registry) and a few minutes; not part of make test.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
work=$(mktemp -d)
# Debian's libnode has the modules' folder (/usr/share/nodejs, 17 characters) written into it; the
# unpacked copy is pointed at a folder whose path has the same length.
share=$(mktemp -d /tmp/kn18.XXXXXXX)
cleanup() { rm -rf "$work" "$share"; }
trap cleanup EXIT
fail() { echo "node18-proof: FAILED: $*" >&2; exit 1; }
[ ${#share} -eq 17 ] || fail "cannot make a 17-character folder under /tmp ($share)"

echo "== Debian's Node 18"
version=$(apt-cache madison nodejs | awk '$3 ~ /^18\./ { print $3; exit }')
[ -n "$version" ] || fail "no Node 18 in the Debian archive (apt-cache madison nodejs)"
chmod 755 "$work" && mkdir -p "$work/debs" && chmod a+rwx "$work/debs" # apt-get download runs as _apt
(cd "$work/debs" && apt-get download -q "nodejs=$version" "libnode108=$version" \
  node-acorn node-cjs-module-lexer node-undici >/dev/null)
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
lib=$(dirname "$(find "$work/root/usr/lib" -name 'libnode.so.*' | head -1)")
mkdir -p "$work/lib"
cp "$lib"/libnode.so.* "$work/lib/"
perl -pi -e "s|/usr/share/nodejs|$share|g" "$work"/lib/libnode.so.*
rmdir "$share" && ln -s "$work/root/usr/share/nodejs" "$share"
mkdir -p "$work/bin"
cat >"$work/bin/node" <<EOF
#!/bin/sh
LD_LIBRARY_PATH="$work/lib\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "$work/root/usr/bin/node" "\$@"
EOF
chmod +x "$work/bin/node"
export PATH="$work/bin:$PATH"
[ "$(command -v node)" = "$work/bin/node" ] || fail "Debian's node is not first on PATH"
echo "first node on PATH: $(node --version) (Debian $version)"

# The reason for all this: Debian's Node 18 cannot run the locked toolchain.
if [ -f app/node_modules/vite/bin/vite.js ]; then
  if out=$(node app/node_modules/vite/bin/vite.js --version 2>&1); then
    fail "Debian's Node 18 runs Vite ($out): the pinned Node is no longer needed?"
  fi
  echo "Debian's Node 18 on Vite: $(grep -m1 -o 'SyntaxError.*' <<<"$out" || tail -1 <<<"$out")"
fi

echo "== a clean clone, make app test-app"
git clone -q "$repo" "$work/clone"
# npm itself refuses the toolchain on Node 18 (app/.npmrc: engine-strict).
if out=$(cd "$work/clone/app" && npm ci --dry-run --no-audit --no-fund 2>&1); then
  fail "npm ci accepts Node 18"
fi
grep -q EBADENGINE <<<"$out" || fail "npm ci fails on Node 18, but not for its engines: $out"
echo "npm ci on Node 18: EBADENGINE (app/package.json engines, app/.npmrc engine-strict)"
make -C "$work/clone" --no-print-directory app test-app

echo "== which node and npm the recipes ran"
used=$(make -C "$work/clone" -s --no-print-directory \
  --eval 'which-node: ; @command -v node; node --version; command -v npm; npm --version' which-node)
echo "$used"
source scripts/node.sh
mapfile -t got <<<"$used"
[ "${got[0]}" = "$work/clone/$NODE_DIR/bin/node" ] || fail "the recipes did not run the pinned node"
[ "${got[1]}" = "v$NODE_PIN" ] || fail "the pinned node is not $NODE_PIN"
[ "${got[2]}" = "$work/clone/$NODE_DIR/bin/npm" ] || fail "the recipes did not run the pinned npm"
[ "${got[3]}" = "$NPM_PIN" ] || fail "the pinned npm is not $NPM_PIN"
[ -f "$work/clone/app/dist/index.html" ] || fail "no app/dist/index.html"
echo "node18-proof: ok (Debian's Node 18 first on PATH; the build and the unit tests ran on Node $NODE_PIN, npm $NPM_PIN)"
