# Which Node.js runs the web application's toolchain. Sourced by deps.sh (and its test).
#
# The toolchain locked in app/package-lock.json (Vite, Vitest, jsdom, Playwright) needs the Node
# versions of app/package.json's "engines"; Debian 12's own Node.js is 18, which fails on them. When the
# machine's node does not fit, a pinned Node binary is brought into .tools/node, from the npm registry's
# node-linux-<arch> package, with the npm registry's npm package beside it (fetched with the machine's
# npm, checked against the hashes below), and the Makefile puts .tools/node/bin first on PATH for every
# recipe.

# The range in app/package.json's "engines", written out for the shell.
NODE_ENGINES='^20.19.0 || ^22.13.0 || >=24.0.0'
# The pinned Node (a maintained long-term-support line) and the sha512 of each package's tarball.
NODE_PIN=22.24.0
declare -A NODE_PIN_SHA512=(
  [x64]=bd960f941dc8bede095da8f8fc9c90cb714e80bf01ac4c04a0d3218c3039360cdf92eba862adda948e358ea7403233976d3a7551ce262ed914e1824579590a23
  [arm64]=f909eb171c3d051d7fb9c66a633d2f0e1813277b701ba342d30df3cce55175e26f486804d3db7e1564734f3d8844bd9e354918c76d96168036f032aa7bd98b1e
)
# The npm that goes with it (the npm line Node 22 ships). Debian's own npm cannot serve: it finds its
# modules only through Debian's node (in /usr/share/nodejs), so it does not run on another node.
NPM_PIN=10.9.11
NPM_PIN_SHA512=3da90f8750d59cdb9ac567a167d74341cbc1026a49abb9271e20d62864b14f9f15d757035426732e1d8dfa98cc51a4f668a6e3cdfa5b82d73c31731e80dec88c
NODE_DIR=.tools/node

# node_fits VERSION: whether a `node --version` output ("v20.19.0") is in NODE_ENGINES.
node_fits() {
  local v=${1#v} major minor
  [[ $v =~ ^([0-9]+)\.([0-9]+)\.[0-9]+ ]] || return 1
  major=${BASH_REMATCH[1]} minor=${BASH_REMATCH[2]}
  case $major in
    20) ((minor >= 19)) ;;
    22) ((minor >= 13)) ;;
    *) ((major >= 24)) ;;
  esac
}

# node_arch: the machine's name in the node-linux-<arch> packages.
node_arch() {
  case $(uname -m) in
    x86_64) echo x64 ;;
    aarch64) echo arm64 ;;
    *) return 1 ;;
  esac
}

# fetch_package NAME VERSION SHA512 DEST: one package of the npm registry, unpacked into DEST, when its
# tarball has the pinned sha512 (npm checks the registry's own hash; this one keeps the exact bytes
# part of the repository).
fetch_package() {
  local tmp tgz sum
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent --no-audit --no-fund "$1@$2" >/dev/null)
  tgz="$tmp/$1-$2.tgz"
  sum=$(sha512sum "$tgz" | cut -d' ' -f1)
  if [ "$sum" != "$3" ]; then
    echo "$1@$2 does not match its pinned sha512; not using it" >&2
    rm -rf "$tmp"
    return 1
  fi
  tar -xzf "$tgz" -C "$tmp"
  mkdir -p "$(dirname "$4")"
  mv "$tmp/package" "$4"
  rm -rf "$tmp"
}

# node_bring: puts the pinned Node and npm into $NODE_DIR (run from the repository's root), laid out as
# Node's own distribution (bin/node, bin/npm, bin/npx, lib/node_modules/npm), unless they are there.
node_bring() {
  local stamp="node $NODE_PIN npm $NPM_PIN" arch new
  if [ "$(cat "$NODE_DIR/.pinned" 2>/dev/null)" = "$stamp" ] && [ -x "$NODE_DIR/bin/node" ]; then
    return 0
  fi
  arch=$(node_arch) || { echo "no pinned Node for this machine ($(uname -m)); install Node $NODE_ENGINES" >&2; return 1; }
  echo "bringing Node $NODE_PIN and npm $NPM_PIN (node-linux-$arch, npm from the npm registry) into $NODE_DIR"
  new="$NODE_DIR.new"
  rm -rf "$new"
  fetch_package "node-linux-$arch" "$NODE_PIN" "${NODE_PIN_SHA512[$arch]}" "$new" &&
    fetch_package npm "$NPM_PIN" "$NPM_PIN_SHA512" "$new/lib/node_modules/npm" || { rm -rf "$new"; return 1; }
  ln -s ../lib/node_modules/npm/bin/npm-cli.js "$new/bin/npm"
  ln -s ../lib/node_modules/npm/bin/npx-cli.js "$new/bin/npx"
  "$new/bin/node" --version >/dev/null
  echo "$stamp" >"$new/.pinned"
  rm -rf "$NODE_DIR"
  mv "$new" "$NODE_DIR"
}
