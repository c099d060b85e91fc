# Which Node.js runs the web application's toolchain. Sourced by deps.sh (and its test).
#
# The toolchain locked in app/package-lock.json (Vite, Vitest, jsdom, Playwright) needs the Node
# versions of app/package.json's "engines"; Debian 12's own Node.js is 18, which fails on them. When the
# machine's node does not fit, a pinned Node binary is brought into .tools/node, from the npm registry's
# node-linux-<arch> package (fetched with npm, checked against the hash below), and the Makefile puts
# .tools/node/bin first on PATH for every recipe.

# The range in app/package.json's "engines", written out for the shell.
NODE_ENGINES='^20.19.0 || ^22.13.0 || >=24.0.0'
# The pinned Node (a maintained long-term-support line) and the sha512 of each package's tarball.
NODE_PIN=22.24.0
declare -A NODE_PIN_SHA512=(
  [x64]=bd960f941dc8bede095da8f8fc9c90cb714e80bf01ac4c04a0d3218c3039360cdf92eba862adda948e358ea7403233976d3a7551ce262ed914e1824579590a23
  [arm64]=f909eb171c3d051d7fb9c66a633d2f0e1813277b701ba342d30df3cce55175e26f486804d3db7e1564734f3d8844bd9e354918c76d96168036f032aa7bd98b1e
)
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

# node_bring: puts the pinned Node into $NODE_DIR (run from the repository's root), unless it is there.
node_bring() {
  if [ -x "$NODE_DIR/bin/node" ] && [ "$("$NODE_DIR/bin/node" --version 2>/dev/null)" = "v$NODE_PIN" ]; then
    return 0
  fi
  local arch tmp tgz sum
  arch=$(node_arch) || { echo "no pinned Node for this machine ($(uname -m)); install Node $NODE_ENGINES" >&2; return 1; }
  echo "bringing Node $NODE_PIN (node-linux-$arch from the npm registry) into $NODE_DIR"
  tmp=$(mktemp -d)
  # npm checks the registry's own hash; the pinned hash below makes the exact bytes part of the repository.
  (cd "$tmp" && npm pack --silent --no-audit --no-fund "node-linux-$arch@$NODE_PIN" >/dev/null)
  tgz="$tmp/node-linux-$arch-$NODE_PIN.tgz"
  sum=$(sha512sum "$tgz" | cut -d' ' -f1)
  if [ "$sum" != "${NODE_PIN_SHA512[$arch]}" ]; then
    echo "node-linux-$arch@$NODE_PIN does not match its pinned sha512; not using it" >&2
    rm -rf "$tmp"
    return 1
  fi
  tar -xzf "$tgz" -C "$tmp"
  rm -rf "$NODE_DIR"
  mkdir -p "$(dirname "$NODE_DIR")"
  mv "$tmp/package" "$NODE_DIR"
  rm -rf "$tmp"
  "$NODE_DIR/bin/node" --version >/dev/null
}
