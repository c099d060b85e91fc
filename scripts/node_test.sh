#!/usr/bin/env bash
# Which node versions deps.sh accepts for the toolchain, and that its range is app/package.json's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node.sh
fail=0

engines=$(sed -n 's/^ *"node": "\(.*\)"$/\1/p' app/package.json)
if [ "$engines" != "$NODE_ENGINES" ]; then
  echo "app/package.json's engines ($engines) differ from scripts/node.sh's ($NODE_ENGINES)"
  fail=1
fi

# version  fits?
while read -r version expected; do
  if node_fits "$version"; then got=yes; else got=no; fi
  if [ "$got" != "$expected" ]; then
    echo "node_fits $version: expected $expected, got $got"
    fail=1
  fi
done <<'CASES'
v18.20.4 no
v20.18.3 no
v20.19.0 yes
v20.20.2 yes
v21.7.3 no
v22.12.0 no
v22.13.0 yes
v22.24.0 yes
v23.11.0 no
v24.0.0 yes
v26.15.0 yes
v100.0.0 yes
v2.19.0 no
v200.1.0 yes
missing no
CASES

node_fits "v$NODE_PIN" || { echo "the pinned Node $NODE_PIN does not fit $NODE_ENGINES"; fail=1; }
[ $fail -eq 0 ] && echo "node versions: ok"
exit $fail
