#!/usr/bin/env bash
# The real program on a virtual screen: it must show the stage (not a blank or black
# screen), pop when the pointer rolls over the exit button, and end cleanly with status 0
# when the user quits through the confirmation, and on SIGTERM.
#
#   desktop_test.sh COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR
#
# DESKTOP_AUDIO_CHECK=strict makes a silent roll-over fail even when the pop sound is
# missing; by default (auto) a missing "AllUn/effect/pop.mp3" skips that one check with a
# note, since then there is nothing that could play.
set -uo pipefail

companion=${1:?usage: desktop_test.sh COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR}
locator=${2:?}
app_dir=${3:?}
artefacts=${4:?}
audio_mode=${DESKTOP_AUDIO_CHECK:-auto}
screen_w=1440 screen_h=1080   # 4:3, so the 16:9 stage is letterboxed in full screen

source "$(dirname "$0")/virtual_screen.sh"
mkdir -p "$artefacts"
start_virtual_screen "$screen_w" "$screen_h" 99 140

# ---- where the exit button lies on the stage
read -r btn_x btn_y stage_w stage_h < <("$locator" "$app_dir" root/exit_btn) ||
    { echo "FAIL: cannot locate root/exit_btn in the content"; exit 1; }
note "exit_btn centre on the stage: $btn_x,$btn_y (stage ${stage_w}x${stage_h})"

# ---- the program, its sound going to a file
audio="$work/audio.f32"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$companion" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!

wait_for_window || { echo "FAIL: no window appeared"; cat "$work/err.log"; exit 1; }
sleep 3

# ---- the screen shows the stage
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"   # WINDOW X Y WIDTH HEIGHT
note "window $WIDTH x $HEIGHT at $X,$Y"
xwd -root -silent -display "$display" | convert xwd:- "$artefacts/shot.png"
deviation=$(convert "$artefacts/shot.png" -format '%[fx:standard_deviation]' info:)
colours=$(convert "$artefacts/shot.png" -format '%k' info:)
note "screenshot: $colours colours, standard deviation $deviation ($artefacts/shot.png)"
python3 - "$deviation" "$colours" <<'EOF' || fail "the screen is blank or black"
import sys
sys.exit(0 if float(sys.argv[1]) > 0.02 and int(sys.argv[2]) > 8 else 1)
EOF

# Where the stage lies in the window: scaled by one factor, centred (letterboxed).
read -r scale off_x off_y < <(python3 - "$WIDTH" "$HEIGHT" "$stage_w" "$stage_h" <<'EOF'
import math, sys
ww, wh, sw, sh = map(float, sys.argv[1:])
s = min(ww / sw, wh / sh)
print(s, math.floor((ww - round(sw * s)) / 2), math.floor((wh - round(sh * s)) / 2))
EOF
)
if [ "$WIDTH" -eq "$screen_w" ] && [ "$HEIGHT" -eq "$screen_h" ]; then
    # Full screen on a 4:3 screen: black bars above and below the stage.
    bar=$(convert "$artefacts/shot.png" -crop "${screen_w}x$((off_y > 2 ? off_y - 2 : 1))+0+0" +repage \
          -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    python3 -c "import sys; sys.exit(0 if float('$bar') == 0 else 1)" ||
        fail "the bar above the letterboxed stage is not black"
    note "full screen, stage letterboxed at scale $scale, bars ${off_y}px"
else
    note "windowed (no full screen on this display), stage at scale $scale"
fi

# ---- a roll-over of the exit button plays the pop
read -r cx cy < <(screen_pos "$((${stage_w%.*} / 2))" "$((${stage_h%.*} / 2))")
read -r bx by < <(screen_pos "$btn_x" "$btn_y")
xdotool mousemove "$cx" "$cy"
sleep 0.5
before=$(stat -c %s "$audio" 2>/dev/null || echo 0)
xdotool mousemove "$bx" "$by"
note "pointer onto exit_btn at screen $bx,$by"
sleep 1.5
xwd -root -silent -display "$display" | convert xwd:- "$artefacts/hover.png"

peak=$(python3 - "$audio" "$before" <<'EOF'
import array, os, sys
path, start = sys.argv[1], int(sys.argv[2])
if not os.path.exists(path):
    print(-1); sys.exit()
with open(path, "rb") as f:
    f.seek(start - start % 8)   # whole stereo float32 frames
    data = f.read()
samples = array.array("f")
samples.frombytes(data[: len(data) - len(data) % 4])
print(max((abs(s) for s in samples), default=0.0))
EOF
)
note "audio after the roll-over: peak $peak"
if python3 -c "import sys; sys.exit(0 if float('$peak') > 0.01 else 1)"; then
    :
elif [ "$audio_mode" != strict ] && [ ! -s "$app_dir/AllUn/effect/pop.mp3" ]; then
    echo "PENDING: no pop heard; $app_dir/AllUn/effect/pop.mp3 is missing (run tools/make_sounds.sh), check skipped"
else
    fail "rolling over exit_btn played no sound (peak $peak)"
fi

# Waits up to 5 s for the program to end and checks a clean exit: status 0.
expect_clean_exit() {
    local how=$1
    if ! wait_for_exit; then
        fail "the program did not end within 5 s of $how"
        return
    fi
    [ "$ended_status" -eq 0 ] || fail "exit status $ended_status after $how"
    note "ended with status $ended_status after $how"
}

# ---- the user quits: the exit button, then yes on the confirmation
read -r yes_x yes_y _ _ < <("$locator" "$app_dir" root/Exit_mov/yes_mc 1 root/exit_btn) ||
    { echo "FAIL: cannot locate root/Exit_mov/yes_mc in the content"; exit 1; }
read -r yx yy < <(screen_pos "$yes_x" "$yes_y")
xdotool click 1   # the pointer rests on exit_btn
sleep 0.7
xwd -root -silent -display "$display" | convert xwd:- "$artefacts/confirm.png"
xdotool mousemove "$yx" "$yy"
sleep 0.3
xdotool click 1
expect_clean_exit "a click on yes"

# ---- a second run ends cleanly on SIGTERM
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio2.f32" "$companion" >>"$work/out.log" 2>>"$work/err.log" &
app_pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1 && break
    alive "$app_pid" || break
    sleep 0.1
done
sleep 0.5
kill -TERM "$app_pid"
expect_clean_exit "SIGTERM"
if [ -s "$work/err.log" ]; then
    note "the program wrote to stderr:"; sed 's/^/   /' "$work/err.log"
fi

[ "$failures" -eq 0 ] && echo "desktop test passed" || echo "desktop test: $failures failure(s)"
[ "$failures" -eq 0 ]
