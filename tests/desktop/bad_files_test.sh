#!/usr/bin/env bash
# The real program with FIFOs where files should be: unit 7's title sound and its first
# narration, and a picture on its pager. Opening a FIFO for reading waits for a writer that
# never comes; the program must take each for a missing file instead. Pressing unit 7 shows the
# unit, the window goes on answering (a roll-over of the exit button pops) and Exit ends the
# program with status 0.
#
#   bad_files_test.sh COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR
set -uo pipefail

companion=${1:?usage: bad_files_test.sh COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR}
locator=${2:?}
app_dir=${3:?}
artefacts=${4:?}
screen_w=1280 screen_h=720

source "$(dirname "$0")/virtual_screen.sh"
mkdir -p "$artefacts"
[ -s "$app_dir/AllUn/effect/pop.mp3" ] ||
    { echo "FAIL: $app_dir/AllUn/effect/pop.mp3 is missing (run tools/make_sounds.sh)"; exit 1; }
start_virtual_screen "$screen_w" "$screen_h" 181 220

# ---- a copy of the program and its content; of the sounds only the effects
app="$work/app"
mkdir -p "$app/bin" "$app/AllUn/un3/sounds" "$app/AllUn/un7/sounds" "$app/AllUn/un7/pictures"
cp "$companion" "$app/bin/companion"
cp -r "$app_dir/content" "$app/content"
cp -r "$app_dir/AllUn/effect" "$app/AllUn/effect"
for fifo in AllUn/un3/sounds/unit3.mp3 AllUn/un7/sounds/menu_a0.mp3 AllUn/un7/pictures/map.png; do
    mkfifo "$app/$fifo" || { echo "FAIL: cannot make a FIFO"; exit 1; }
done
python3 - "$app/content/unit7.json" <<'EOF'
import json, sys
path = sys.argv[1]
with open(path) as f:
    doc = json.load(f)
doc["symbols"]["Unit7_A"]["placements"].append(
    {"kind": "picture", "x": 900, "y": 300, "w": 200, "h": 150, "path": "AllUn/un7/pictures/map.png"})
with open(path, "w") as f:
    json.dump(doc, f)
EOF

locate() {
    "$locator" "$app" "$@" || { echo "FAIL: cannot locate $1 in the content"; exit 1; }
}
intro=(186 root/korbeni1MU43_1/play_btn frames=10)
read -r play_x play_y stage_w stage_h < <(locate root/korbeni1MU43_1/play_btn 186)
read -r unit_x unit_y _ _ < <(locate root/MenuHost/index/btn2 "${intro[@]}")
read -r exit_x exit_y _ _ < <(locate root/exit_btn "${intro[@]}" root/MenuHost/index/btn2)
read -r yes_x yes_y _ _ < <(locate root/Exit_mov/yes_mc "${intro[@]}" root/MenuHost/index/btn2 frames=10 root/exit_btn)

audio="$work/audio.f32"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$app/bin/companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
wait_for_window || { echo "FAIL: no window appeared"; cat "$work/err.log"; exit 1; }
sleep 7.5   # the intro plays until its play button works (185 frames at 30 a second)
eval "$(xdotool getwindowgeometry --shell "$window")"   # WINDOW X Y WIDTH HEIGHT, once full screen
shot() { xwd -root -silent -display "$display" | convert xwd:- "$artefacts/$1.png"; }
# Pixels that differ between two screenshots.
changed() { compare -metric AE "$artefacts/$1.png" "$artefacts/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Loudest sample written to the device after byte offset $1.
peak_after() {
    python3 - "$audio" "$1" <<'EOF'
import array, os, sys
path, start = sys.argv[1], int(sys.argv[2])
with open(path, "rb") as f:
    f.seek(start - start % 8)
    data = f.read()
samples = array.array("f")
samples.frombytes(data[: len(data) - len(data) % 4])
print(max((abs(s) for s in samples), default=0.0))
EOF
}

shot intro
click_stage "$play_x" "$play_y"
sleep 1
shot menu
[ "$(changed intro menu)" -gt 10000 ] 2>/dev/null || fail "the play button did not lead to the units menu"
# ---- unit 7: its title sound, its narration and a picture on its pager are FIFOs
click_stage "$unit_x" "$unit_y"
sleep 1
shot unit7
alive "$app_pid" || { echo "FAIL: the program ended on opening unit 7"; cat "$work/err.log"; exit 1; }
pixels=$(changed menu unit7)
note "opening unit 7 changed $pixels pixels ($artefacts/unit7.png)"
[ "${pixels:-0}" -gt 10000 ] 2>/dev/null || fail "the screen did not turn to unit 7"

# ---- the window still answers: the roll-over of the exit button pops
read -r cx cy < <(screen_pos "$((${stage_w%.*} / 2))" "$((${stage_h%.*} / 2))")
xdotool mousemove "$cx" "$cy"
sleep 0.4
before=$(stat -c %s "$audio")
read -r ex ey < <(screen_pos "$exit_x" "$exit_y")
xdotool mousemove "$ex" "$ey"
sleep 1
peak=$(peak_after "$before")
note "audio after the roll-over of exit_btn: peak $peak"
python3 -c "import sys; sys.exit(0 if float('$peak') > 0.01 else 1)" || fail "rolling over exit_btn played no sound"

# ---- and Exit ends the program
xdotool click 1
sleep 0.7
shot confirm
click_stage "$yes_x" "$yes_y"
if ! wait_for_exit; then
    fail "the program did not end within 5 s of a click on yes"
else
    [ "$ended_status" -eq 0 ] || fail "exit status $ended_status after a click on yes"
    note "ended with status $ended_status after a click on yes"
fi
if [ -s "$work/err.log" ]; then
    note "the program wrote to stderr:"; sed 's/^/   /' "$work/err.log"
fi

[ "$failures" -eq 0 ] && echo "bad files test passed" || echo "bad files test: $failures failure(s)"
[ "$failures" -eq 0 ]
