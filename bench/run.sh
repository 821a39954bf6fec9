#!/usr/bin/env bash
# Installs what it needs (once, only what is missing), builds the bench build (release,
# benchmarks on) and measures the desktop front end on a virtual X screen; prints one line
# per figure:
#   - start-up: process start to the first frame on the screen (the real program, with the
#     book's content and with ten times as much), beside headless Chromium's start to its
#     screenshot of a trivial 1280x720 page, as a ratio; and the same inside one process
#     (content, window, sound device, root screen, first frame)
#   - resident memory of the real program at rest, inside each unit and after 50 rounds
#     (a round opens a unit, turns every page and goes home)
#   - one displayed frame of a busy screen (60 cards with text) in the software renderer
#   - a tour of every page of the real book through the real renderer (software), at
#     1280x720 and 1920x1080: min, median and max of the pages' frame times; and once on
#     the renderer's general paths, to compare
#   - CPU while the intro plays and on a still screen over 10 s (the real program)
#   - click to changed screen in the real program: on a still screen and on the
#     line-match page with six lines drawn (bench/click_latency.py)
#   - the sound figures of bench_sound, when it is built
set -euo pipefail
cd "$(dirname "$0")/.."

# A release build of its own, with the benchmarks on (the run command's build has none).
build=build/bench
settle_s=${SETTLE_S:-12}   # the intro plays about 6 s before the screen is still
rounds=${ROUNDS:-50}

# The build, the sound tree the tour hears, the virtual screen and what drives it, and
# the browser the start-up is measured against; tools/check_packages.py checks that this
# list holds every program the benchmarks call.
packages=(build-essential cmake pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
          libmpg123-dev libasound2-dev fonts-dejavu-core libbenchmark-dev espeak-ng lame sox
          xvfb x11-apps xdotool libx11-6 python3 chromium)
source tools/packages.sh
ensure_packages "${packages[@]}"

cmake --preset bench >/dev/null
targets=(companion clip_locator bench_frame bench_startup bench_pages tour_points soundlist)
[ -f bench/bench_sound.cpp ] && targets+=(bench_sound)
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 4)" --target "${targets[@]}" >/dev/null

tools/make_sounds.sh "$build" >/dev/null

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    # What the measuring scripts started, each in a group of its own, if a step failed midway.
    if [ -f "$work/pids" ]; then
        while read -r pid; do kill -KILL -- "-$pid" 2>/dev/null || true; done <"$work/pids"
    fi
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 110 150); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "bench: no free X display" >&2; exit 1; }
# Larger than the stage, so the benchmarks' 1280x720 windows fit unscaled; the program
# itself goes full screen on it.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

# ---- start-up of the real program beside headless Chromium, and its resident memory
python3 bench/startup_vs_chromium.py "$build/bin/companion" . "$work" "$work/pids"
"$build/bin/tour_points" . >"$work/points"
python3 bench/memory_tour.py "$build/bin/companion" "$work/points" "$work/pids" "$rounds"

# ---- the Google Benchmark figures
report() {
    python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    label = " [" + b["label"] + "]" if b.get("label") else ""
    name = "/".join(p for p in b["name"].split("/") if not p.startswith(("min_time:", "iterations:")))
    print("%s: %.2f %s per iteration (cpu %.2f)%s" % (name, b["real_time"], b["time_unit"], b["cpu_time"], label))
'
}
"$build/bin/bench_startup" --benchmark_format=json 2>/dev/null | report
SDL_RENDER_DRIVER=software "$build/bin/bench_frame" --benchmark_format=json 2>/dev/null | report
for size in 1280x720 1920x1080; do "$build/bin/bench_pages" --size "$size"; done
"$build/bin/bench_pages" --size 1280x720 --general
if [ -x "$build/bin/bench_sound" ]; then
    "$build/bin/bench_sound" --benchmark_format=json 2>/dev/null | report
fi

# ---- CPU of the real program: while the intro plays, then on the still screen
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
"$build/bin/companion" >/dev/null 2>&1 &
app_pid=$!
sleep 1
a=$(ticks "$app_pid"); sleep 4; b=$(ticks "$app_pid")
python3 -c "print(f'CPU while the intro plays (4 s, 1920x1080 full screen): {($b - $a) / $hz / 4 * 100:.1f} % of one core')"
sleep $((settle_s - 5))
a=$(ticks "$app_pid"); sleep 10; b=$(ticks "$app_pid")
python3 -c "print(f'CPU on a still screen over 10 s: {($b - $a) / $hz / 10 * 100:.2f} % of one core ({$b - $a} ticks of 1/$hz s)')"
kill -TERM "$app_pid"; wait "$app_pid" || true; app_pid=""

# ---- click to changed screen (the real program, full screen)
python3 bench/click_latency.py "$build/bin/companion" "$build/bin/clip_locator" .
