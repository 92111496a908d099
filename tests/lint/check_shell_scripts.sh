#!/usr/bin/env bash
# check_shell_scripts.sh - runs shellcheck over every shell script of the project: each *.sh,
# and every other file whose first line runs sh or bash (run.sh, test.sh, .ci/run...), build
# folders and npm's packages left out. Every note counts, down to shellcheck's "info" and
# "style": a note that is right as it stands is disabled where it stands, with the reason.
# Usage: tests/lint/check_shell_scripts.sh [SOURCE_DIR] (default: the clone this script is in).
set -euo pipefail
root=${1:-${BASH_SOURCE[0]%/*}/../..}
cd -- "$root"
command -v shellcheck >/dev/null || { echo "check_shell_scripts.sh: no shellcheck (scripts/install-deps.sh test)" >&2; exit 1; }
scripts=()
while IFS= read -r -d '' file; do
  first=
  IFS= read -r first <"$file" || true
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) [[ "$first" =~ ^#!.*[/\ ](ba)?sh([[:space:]]|$) ]] && scripts+=("$file") ;;
  esac
done < <(find . \( -name 'build' -o -name 'build-*' -o -name node_modules -o -name .git \) -prune -o \
  -type f \( -name '*.sh' -o -perm -u+x \) -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "check_shell_scripts.sh: no shell scripts found under $PWD" >&2; exit 1; }
# -x: the sourced helpers are read where run.sh and the others source them.
shellcheck -x --severity=style -f gcc "${scripts[@]}"
