#!/usr/bin/env bash
# Builds the bench build (release, benchmarks on) and measures the desktop front end on
# a virtual X screen; prints one line per figure:
#   - start-up: process start to the first frame on the screen (the real program), and
#     the same inside one process (content, window, sound device, root screen, first frame)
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

# The build with its benchmarks, and what this script calls: tools/check_packages.py
# checks it.
packages=(build-essential cmake pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
          libmpg123-dev fonts-dejavu-core libbenchmark-dev sox lame xvfb x11-apps xdotool python3)
source tools/packages.sh
ensure_packages "${packages[@]}"

# A release build of its own, with the benchmarks on (the run command's build has none).
build=build/bench
settle_s=${SETTLE_S:-12}   # the intro plays about 6 s before the screen is still

cmake --preset bench >/dev/null
targets=(companion clip_locator bench_frame bench_startup bench_pages)
[ -f bench/bench_sound.cpp ] && targets+=(bench_sound)
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 4)" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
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

# ---- start-up of the real program: until the screen is no longer black
python3 - "$build/bin/companion" <<'EOF'
import statistics, subprocess, sys, time

def screen_lit():
    shot = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    header = int.from_bytes(shot[0:4], "big")
    colours = int.from_bytes(shot[76:80], "big")
    start = header + 12 * colours
    return shot.count(0, start) < len(shot) - start

runs = []
for _ in range(5):
    t0 = time.monotonic()
    app = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not screen_lit():
        if time.monotonic() - t0 > 20:
            break
        time.sleep(0.005)
    runs.append((time.monotonic() - t0) * 1000)
    app.terminate()
    app.wait()
    time.sleep(0.3)
print(f"start-up to first frame (process, Xvfb, screenshot polling): median {statistics.median(runs):.0f} ms, "
      f"min {min(runs):.0f} ms over {len(runs)} runs")
EOF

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
