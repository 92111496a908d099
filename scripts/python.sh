#!/usr/bin/env bash
# python.sh - Debian's Python (the interpreter scripts/install-deps.sh installs packages for)
# with the project's driving package, driving/teaparty_driving, importable: how the project's
# Python programs that drive the real programs are started, from any folder, with nothing
# installed. pytest finds the package through tests/pytest.ini instead.
# Usage: scripts/python.sh FILE.py [ARG...]   e.g. scripts/python.sh scripts/gallery.py day
#        scripts/python.sh -m MODULE [ARG...]  any of python3's own arguments pass on
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export PYTHONPATH="$root/driving${PYTHONPATH:+:$PYTHONPATH}"
exec /usr/bin/python3 "$@"
