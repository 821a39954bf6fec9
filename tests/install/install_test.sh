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

source "$(dirname "$0")/../processes.sh"
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { echo "FAIL: cmake --install failed:"; cat "$work/install.log"; exit 1; }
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
# exit status (or "killed" if SIGTERM did not end it within 5 s) and leaves its error
# output in $work/err.log.
run_installed() {
    (cd / && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/companion") \
        >/dev/null 2>"$work/err.log" &
    app_pid=$!
    if ! wait_for_exit "$1"; then
        kill -TERM "$app_pid"
        wait_for_exit 5 || { end_program; echo killed; return; }
    fi
    echo "$ended_status"
}

status=$(run_installed 2)
[ "$status" = 0 ] || { fail "the installed program ended with status $status:"; cat "$work/err.log"; }
[ -s "$work/err.log" ] && { fail "the installed program wrote to stderr:"; cat "$work/err.log"; }

mv "$prefix/share/companion/content" "$prefix/share/companion/content.away"
status=$(run_installed 2)
[ "$status" = 2 ] || fail "without its content the installed program ended with status $status, not 2"
grep -q "content/book.json" "$work/err.log" ||
    { fail "without its content the program did not name content/book.json:"; cat "$work/err.log"; }

[ "$failures" -eq 0 ] && echo "install test passed" || echo "install test: $failures failure(s)"
[ "$failures" -eq 0 ]
