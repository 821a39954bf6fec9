# Sourced by the desktop tests: what tests/processes.sh gives, and a virtual X screen on a
# free display, ended on exit together with the program under test.
#
#   start_virtual_screen WIDTH HEIGHT FIRST_DISPLAY LAST_DISPLAY
#
# sets display, DISPLAY and xvfb_pid; the caller puts the program's process id in app_pid.
# Tests that run side by side take display ranges of their own, which must not overlap:
# desktop 99-140, footprint 141-180, bad files 181-220, stderr 221-260 (its screen in
# 221-240, displays nobody answers in 241-260), the loop tests 261-280 and 281-300.

source "$(dirname "${BASH_SOURCE[0]}")/../processes.sh"

xvfb_pid=""
cleanup() {
    end_program
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}

start_virtual_screen() {
    local w=$1 h=$2 n
    display=""
    for n in $(seq "$3" "$4"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "FAIL: no free X display"; exit 1; }
    Xvfb "$display" -screen 0 "${w}x${h}x24" -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    note "Xvfb on $display, ${w}x${h}"
}

# Waits up to 10 s for a visible window of the program (app_pid): true with its id in
# window, false if none showed or the program ended first.
wait_for_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        alive "$app_pid" || return 1
        sleep 0.1
    done
    return 1
}

# screen_pos X Y: where a point of the stage (stage_w x stage_h) lies on the screen, in the
# program's window as `xdotool getwindowgeometry --shell` put it in X Y WIDTH HEIGHT: the
# stage scaled by one factor and centred (letterboxed). click_stage X Y clicks there.
screen_pos() {
    python3 -c "
s = min($WIDTH / $stage_w, $HEIGHT / $stage_h)
ox, oy = ($WIDTH - round($stage_w * s)) // 2, ($HEIGHT - round($stage_h * s)) // 2
print(round($X + ox + $1 * s), round($Y + oy + $2 * s))"
}
click_stage() {
    local x y
    read -r x y < <(screen_pos "$1" "$2")
    xdotool mousemove "$x" "$y" click 1
}
