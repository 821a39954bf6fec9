#!/usr/bin/env bash
# Runs one scenario script and compares its trace with the expected one.
#   check_scenario.sh SCENARIO_BIN APP_DIR NAME.steps
# The expected trace is NAME.expected beside the steps; a script that must fail names
# its expected error line in NAME.error instead.
set -uo pipefail
bin=$1 app=$2 steps=$3
base=${steps%.steps}
actual=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$actual" "$errors"' EXIT
"$bin" --app "$app" "$steps" > "$actual" 2> "$errors"
status=$?
if [ -f "$base.error" ]; then
    if [ $status -eq 0 ]; then echo "expected the runner to fail"; exit 1; fi
    diff -u "$base.error" "$errors" || exit 1
    exit 0
fi
if [ $status -ne 0 ]; then echo "runner failed with status $status:"; cat "$errors"; exit 1; fi
diff -u "$base.expected" "$actual"
