#!/usr/bin/env bash
# Bad content stops the real program at start-up, at once, with status 2 and one line that
# names the file and the place: a FIFO where an included file should be (it once held
# start-up for ever), a number too large for a double, a shape no screen needs, a chain of
# symbols far deeper than any screen. Each case runs a copy of the program beside a copy of
# the real content with one fault put in, under SDL's dummy drivers (no display needed).
#
#   content_errors_test.sh PROGRAM CONTENT_DIR
set -uo pipefail
program=${1:?usage: content_errors_test.sh PROGRAM CONTENT_DIR}
content=${2:?}

source "$(dirname "$0")/../processes.sh"

# A fresh application folder: the program and the real content.
fresh_app() {
    rm -rf "$work/app"
    mkdir -p "$work/app"
    cp "$program" "$work/app/companion"
    cp -r "$content" "$work/app/content"
}

# edit FILE PYTHON: runs PYTHON with `doc` the parsed content/FILE, then writes it back.
edit() {
    python3 - "$work/app/content/$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
exec(code)
open(path, "w").write(json.dumps(doc))
PY
}

# expect WHAT FRAGMENT: the program must end within 10 s with status 2 and one line on
# stderr that holds FRAGMENT.
expect() {
    local what=$1 fragment=$2
    (cd "$work/app" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./companion) \
        >/dev/null 2>"$work/err.log" &
    app_pid=$!
    if ! wait_for_exit 10; then
        end_program
        fail "$what: the program still ran after 10 s"
        return
    fi
    local status=$ended_status lines
    lines=$(wc -l <"$work/err.log")
    [ "$status" -eq 2 ] || fail "$what: exit status $status, not 2"
    [ "$lines" -eq 1 ] || fail "$what: $lines lines on stderr, not 1"
    grep -qF -- "$fragment" "$work/err.log" || fail "$what: the message does not say \"$fragment\""
    echo "-- $what: status $status, $(head -c 300 "$work/err.log")"
}

fresh_app
rm "$work/app/content/unit5.json"
mkfifo "$work/app/content/unit5.json"
expect "a FIFO in place of an included file" \
    'companion: content/book.json: /include/1: cannot read "unit5.json" (not a regular file)'

fresh_app
sed -i 's/"frames": 2, "placements": \[/"frames": 2, "labels": {"far": 1e400}, "placements": [/' \
    "$work/app/content/shell.json"
expect "a number too large for a double" \
    "companion: content/shell.json: malformed JSON at line 71, column"

fresh_app
edit shell.json 'doc["symbols"]["RootScreen"]["placements"].append({"kind": "ellipse", "w": 30000, "h": 30000, "fill": "#000000"})'
expect "an ellipse of 30000 x 30000" \
    "companion: content/shell.json: /symbols/RootScreen/placements/3/w: must lie between -5120 and 5120"

fresh_app
edit book.json 'doc["symbols"] = {"c%d" % i: {"placements": [{"symbol": "c%d" % (i + 1)}]} for i in range(19999)}
doc["symbols"]["c19999"] = {}
doc["stage"]["root"] = "c0"
del doc["include"]'
expect "a chain of 20000 symbols" \
    'companion: content/book.json: /symbols/c0/placements/0/symbol: "c0" holds symbols more than 64 deep'

[ "$failures" -eq 0 ] && echo "content errors test passed" || echo "content errors test: $failures failure(s)"
[ "$failures" -eq 0 ]
