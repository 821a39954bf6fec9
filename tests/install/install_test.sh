#!/usr/bin/env bash
# An installed copy starts from anywhere: cmake --install into a fresh prefix, then the
# installed program, started from / with SDL's dummy video driver (no display needed),
# must find its content in PREFIX/share/companion, run and end cleanly on SIGTERM. The
# same copy without its content must stop at once with the one message that names it, so
# the first run cannot pass by finding some other content.
#
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -uo pipefail
cmake=${1:?usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR}
build=${2:?}
source_dir=${3:?}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

prefix=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    rm -rf "$prefix"
}
trap cleanup EXIT

"$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    { echo "FAIL: cmake --install failed:"; cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
for f in bin/companion share/companion/content/book.json; do
    [ -e "$prefix/$f" ] || fail "the install has no $f"
done
[ "$failures" -eq 0 ] || exit 1
# The sound tree that tools/make_sounds.sh made beside the content goes along, whole.
sound_files() { (cd "$1" && find AllUn sounds contents -type f -name '*.mp3' 2>/dev/null | sort); }
made=$(sound_files "$source_dir" | wc -l)
if [ "$(sound_files "$source_dir")" != "$(sound_files "$prefix/share/companion")" ]; then
    fail "the installed sound tree differs from the $made files made in $source_dir"
fi
echo "-- installed: the program, the content and $made sound files"

# Runs the installed program from / for up to SECONDS, then sends SIGTERM; prints its
# exit status and leaves its error output in $prefix/err.log.
run_installed() {
    local seconds=$1 status=""
    (cd / && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/companion") \
        >/dev/null 2>"$prefix/err.log" &
    app_pid=$!
    for _ in $(seq $((seconds * 10))); do
        alive "$app_pid" || break
        sleep 0.1
    done
    alive "$app_pid" && kill -TERM "$app_pid"
    for _ in $(seq 50); do
        if ! alive "$app_pid"; then wait "$app_pid"; status=$?; break; fi
        sleep 0.1
    done
    [ -n "$status" ] || { kill -KILL "$app_pid"; wait "$app_pid"; status=killed; }
    app_pid=""
    echo "$status"
}

status=$(run_installed 2)
[ "$status" = 0 ] || { fail "the installed program ended with status $status:"; cat "$prefix/err.log"; }
[ -s "$prefix/err.log" ] && { fail "the installed program wrote to stderr:"; cat "$prefix/err.log"; }

mv "$prefix/share/companion/content" "$prefix/share/companion/content.away"
status=$(run_installed 2)
[ "$status" = 2 ] || fail "without its content the installed program ended with status $status, not 2"
grep -q "content/book.json" "$prefix/err.log" ||
    { fail "without its content the program did not name content/book.json:"; cat "$prefix/err.log"; }

[ "$failures" -eq 0 ] && echo "install test passed" || echo "install test: $failures failure(s)"
[ "$failures" -eq 0 ]
