#!/usr/bin/env bash
# The real program on a virtual screen with no GPU: once the intro has played it holds no
# OpenGL stack (where the machine has no GPU render node), a handful of threads and at most
# 50 MB resident, and at most 60 MB while every page of every unit is turned. A unit's files
# are read when the unit opens: a fault in one lets the program start and, when that unit
# opens, ends it with status 2 and one line naming the file and the place.
#
#   footprint_test.sh COMPANION CLIP_LOCATOR APP_DIR
set -uo pipefail

companion=${1:?usage: footprint_test.sh COMPANION CLIP_LOCATOR APP_DIR}
locator=${2:?}
app_dir=${3:?}
screen_w=1920 screen_h=1080
rest_limit_kb=$((50 * 1024))
unit_limit_kb=$((60 * 1024))
thread_limit=8

source "$(dirname "$0")/virtual_screen.sh"
start_virtual_screen "$screen_w" "$screen_h" 141 180

# The program's window: its place and size (X Y WIDTH HEIGHT), for screen_pos.
window_geometry() {
    local window
    window=$(xdotool search --onlyvisible --pid "$app_pid" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"   # WINDOW X Y WIDTH HEIGHT
}
locate() {
    "$locator" "$@" || { echo "FAIL: cannot locate $2 in the content"; exit 1; }
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status"; }

read -r play_x play_y stage_w stage_h < <(locate "$app_dir" root/korbeni1MU43_1/play_btn 186)
read -r home_x home_y _ _ < <(locate "$app_dir" root/MenuHost/Book_data0/home_btn 186 root/korbeni1MU43_1/play_btn \
                                    frames=10 root/MenuHost/index/btn0)

# ---- at rest after the intro, with a sound device (its output thrown away)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
wait_for_window || { echo "FAIL: no window appeared"; cat "$work/err.log"; exit 1; }
sleep 8
alive "$app_pid" || { echo "FAIL: the program ended"; cat "$work/err.log"; exit 1; }
rss=$(rss_kb)
threads=$(awk '/^Threads:/ {print $2}' "/proc/$app_pid/status")
gl=$(awk '{print $6}' "/proc/$app_pid/maps" | grep -E 'libGL|libEGL|libLLVM|_dri\.so|libgallium' | sort -u)
note "at rest: ${rss} kB resident, ${threads} threads"
if compgen -G "/dev/dri/renderD*" >/dev/null; then
    note "this machine has a GPU render node: the OpenGL check does not apply"
else
    [ -z "$gl" ] || fail "the OpenGL stack is loaded on a machine with no GPU: $(echo "$gl" | xargs -n1 basename | tr '\n' ' ')"
fi
[ "$rss" -le "$rest_limit_kb" ] || fail "${rss} kB resident at rest, more than ${rest_limit_kb} kB"
[ "$threads" -le "$thread_limit" ] || fail "${threads} threads at rest, more than ${thread_limit}"

# ---- every page of every unit, turned briskly
window_geometry
click_stage "$play_x" "$play_y"
sleep 1
peak=0 peak_where=""
for unit in 5 6 7 8 9; do
    read -r btn_x btn_y _ _ < <(locate "$app_dir" "root/MenuHost/index/btn$((unit - 5))" 186 root/korbeni1MU43_1/play_btn)
    read -r next_x next_y _ _ < <(locate "$app_dir" "root/MenuHost/Book_data0/Unit${unit}_A/next_mc" 186 \
                                        root/korbeni1MU43_1/play_btn frames=10 "root/MenuHost/index/btn$((unit - 5))")
    click_stage "$btn_x" "$btn_y"
    sleep 0.5
    read -r nx ny < <(screen_pos "$next_x" "$next_y")
    for page in $(seq 26); do   # the longest unit has 26 pages
        xdotool mousemove "$nx" "$ny" click 1
        sleep 0.08
        alive "$app_pid" || { echo "FAIL: the program ended in unit $unit"; cat "$work/err.log"; exit 1; }
        rss=$(rss_kb)
        [ "$rss" -gt "$peak" ] && { peak=$rss; peak_where="unit $unit, page $((page + 1))"; }
    done
    click_stage "$home_x" "$home_y"
    sleep 0.5
done
note "inside the units: at most ${peak} kB resident ($peak_where)"
[ "$peak" -le "$unit_limit_kb" ] || fail "${peak} kB resident inside a unit ($peak_where), more than ${unit_limit_kb} kB"
kill -TERM "$app_pid"; wait "$app_pid"; app_pid=""

# ---- a fault in a unit's file shows when that unit opens
broken="$work/app"
mkdir -p "$broken/bin"
cp -r "$app_dir/content" "$broken/content"
cp "$companion" "$broken/bin/companion"
python3 - "$broken/content/unit5.json" <<'EOF'
import json, sys
path = sys.argv[1]
with open(path) as f:
    doc = json.load(f)
doc["symbols"]["Unit5_A"]["colour"] = "#000000"
with open(path, "w") as f:
    json.dump(doc, f)
EOF
read -r btn_x btn_y _ _ < <(locate "$broken" root/MenuHost/index/btn0 186 root/korbeni1MU43_1/play_btn)
# No sound is listened to here; the dummy device says nothing on stderr, which is checked.
SDL_AUDIODRIVER=dummy "$broken/bin/companion" >"$work/out2.log" 2>"$work/err2.log" &
app_pid=$!
wait_for_window || { echo "FAIL: with a fault in unit5.json the program did not start"; cat "$work/err2.log"; exit 1; }
sleep 8
alive "$app_pid" || { echo "FAIL: the program ended before the unit opened"; cat "$work/err2.log"; exit 1; }
window_geometry
click_stage "$play_x" "$play_y"
sleep 1
alive "$app_pid" || fail "the program ended before the unit was opened"
click_stage "$btn_x" "$btn_y"
if ! wait_for_exit; then
    fail "opening the faulty unit did not end the program"
else
    status=$ended_status
    expected='companion: content/unit5.json: /symbols/Unit5_A/colour: unknown key "colour"'
    [ "$status" -eq 2 ] || fail "exit status $status after opening the faulty unit, not 2"
    [ "$(cat "$work/err2.log")" = "$expected" ] ||
        fail "the message was not the one line naming the file and place: $(cat "$work/err2.log")"
    note "opening the faulty unit: status $status, $(cat "$work/err2.log")"
fi

[ "$failures" -eq 0 ] && echo "footprint test passed" || echo "footprint test: $failures failure(s)"
[ "$failures" -eq 0 ]
