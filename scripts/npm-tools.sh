#!/usr/bin/env bash
# npm-tools.sh - installs the npm packages that only the tests use (Khronos' glTF validator and
# three.js, tests/npm/package-lock.json) into a folder of the build: npm-tools.sh DEST.
# Nothing is installed at run time of the programs, and nothing outside DEST. A second run with
# the same lock file asks the registry nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)/tests/npm"
dest=${1:?usage: scripts/npm-tools.sh DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

# ctest may start this from two build trees' fixtures at once, and an interrupted npm ci leaves
# a half-filled node_modules: one install at a time, and "installed" is written only after one
# succeeded.
exec 9>"$dest/.lock"
flock 9
if cmp -s "$here/package-lock.json" "$dest/installed" && [ -d "$dest/node_modules" ]; then
  exit 0
fi
rm -f "$dest/installed"
cp "$here/package.json" "$here/package-lock.json" "$dest/"
if ! (cd "$dest" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error); then
  echo "npm-tools.sh: could not install the test tools of tests/npm/package-lock.json into $dest" >&2
  exit 1
fi
cp "$here/package-lock.json" "$dest/installed"
