#!/usr/bin/env bash
# The real program's stderr holds its own lines only, and it finds its X display even when
# the display answers late:
#   - on a virtual screen, with no sound card and XDG_RUNTIME_DIR unset, a run ended by
#     SIGTERM writes nothing to stderr (no lines of the sound or video libraries);
#   - a display whose socket appears only after the program has started is waited for;
#   - a display that never answers ends the program with one line that names the display
#     and SDL's own error; no display at all, with the one line that says so.
#
#   stderr_test.sh COMPANION
set -uo pipefail

companion=${1:?usage: stderr_test.sh COMPANION}

source "$(dirname "$0")/virtual_screen.sh"
start_virtual_screen 1280 720 221 240

# A display number nobody uses: no socket, no lock.
free_display() {
    local n
    for n in $(seq 241 260); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then echo "$n"; return 0; fi
    done
    return 1
}
late_socket=""
trap '[ -n "$late_socket" ] && rm -f "$late_socket"; cleanup' EXIT

# Runs until its window shows and a little longer (the sound device is looked for after
# the window opens), then ends it by SIGTERM. Checks it ended and wrote nothing to stderr.
run_until_sigterm() {
    local what=$1
    wait_for_window || { fail "$what: no window appeared"; sed 's/^/   /' "$work/err.log"; return; }
    sleep 1.5
    kill -TERM "$app_pid"
    wait_for_exit || { fail "$what: the program did not end within 5 s of SIGTERM"; return; }
    note "$what: ended with status $ended_status after SIGTERM"
    if [ -s "$work/err.log" ]; then
        fail "$what: the program wrote to stderr:"
        sed 's/^/   /' "$work/err.log"
    fi
}

# Checks that the program ended by itself within 5 s with status 2 and one line on
# stderr matching the pattern.
expect_one_line() {
    local what=$1 pattern=$2
    wait_for_exit || { fail "$what: the program still runs after 5 s"; return; }
    [ "$ended_status" -eq 2 ] || fail "$what: exit status $ended_status, not 2"
    local lines
    lines=$(wc -l <"$work/err.log")
    if [ "$lines" -ne 1 ] || ! grep -Eq "$pattern" "$work/err.log"; then
        fail "$what: stderr is not the one line wanted ($pattern):"
        sed 's/^/   /' "$work/err.log"
    else
        note "$what: $(cat "$work/err.log")"
    fi
}

# ---- no sound card (no SDL_AUDIODRIVER: SDL looks for a real device), no runtime folder
if [ -e /proc/asound/cards ] && grep -q '^ *[0-9]' /proc/asound/cards; then
    note "this machine has a sound card: the no-card case is checked only as far as it can be"
fi
env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER "$companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
run_until_sigterm "no sound card, XDG_RUNTIME_DIR unset"

# ---- a display whose socket appears only after the program has started: the virtual
# screen's own socket, linked under a free display number 0.4 s later
late=$(free_display) || { echo "FAIL: no free display number"; exit 1; }
late_socket=/tmp/.X11-unix/X$late
real_socket=/tmp/.X11-unix/X${display#:}
DISPLAY=:$late SDL_AUDIODRIVER=dummy "$companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
sleep 0.4
alive "$app_pid" || { fail "a late display: the program ended before its display appeared"; sed 's/^/   /' "$work/err.log"; }
ln -s "$real_socket" "$late_socket"
[ -n "$app_pid" ] && alive "$app_pid" && run_until_sigterm "a display that answers after 0.4 s"
rm -f "$late_socket"
late_socket=""
app_pid=""

# ---- a display that never answers, then none at all
gone=$(free_display) || { echo "FAIL: no free display number"; exit 1; }
started=$(date +%s%N)
DISPLAY=:$gone SDL_AUDIODRIVER=dummy "$companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
expect_one_line "a display that never answers" "^companion: cannot open the window on the X display :$gone: x11 not available"
waited_ms=$((($(date +%s%N) - started) / 1000000))
# It tried again for a while before it gave up.
[ "$waited_ms" -ge 1000 ] || fail "a display that never answers: gave up after $waited_ms ms, without waiting"
note "gave up after $waited_ms ms"

env -u DISPLAY -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$companion" >"$work/out.log" \
    2>"$work/err.log" &
app_pid=$!
expect_one_line "no display" "^companion: cannot open the window: no display to show it on \(is DISPLAY set\?\)$"

[ "$failures" -eq 0 ] && echo "stderr test passed" || echo "stderr test: $failures failure(s)"
exit $((failures > 0))
