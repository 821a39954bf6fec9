#!/usr/bin/env python3
"""The real program's loop on a virtual 1920x1080 screen, with real waits, as a user meets
it: after a still spell, what a click or a hover starts runs its whole time; a busy page
that has gone still costs next to nothing; and with every frame made slow on purpose a
click is still handled and shown at once.

    loop_test.py COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR still|slow

"still" checks the timed effects after still spells and the cost of a still busy page;
"slow" sets COMPANION_TEST_SLOW_FRAME_MS=60, so that every frame the program runs takes
60 ms more, and times a click. The two are separate tests so that they can run side by
side.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

companion, locator, app_dir, artefacts, part = sys.argv[1:6]
SCREEN_W, SCREEN_H = 1920, 1080
STILL_S = 4.0          # the still spell before the timed effects
LIT_S, LIT_MARGIN_S = 2.0, 0.3
CPU_LIMIT = 5.0        # % of one core on the busy page gone still
SLOW_MS = 60
CLICK_LIMIT_MS = 150

failures = []


def fail(message):
    print("FAIL: " + message, flush=True)
    failures.append(message)


def note(message):
    print("-- " + message, flush=True)


# ---- a virtual screen on a free display
display = None
for n in range(141, 181):
    if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
        display = f":{n}"
        break
if not display:
    sys.exit("FAIL: no free X display")
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-br"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.environ["DISPLAY"] = display
os.makedirs(artefacts, exist_ok=True)
app = None


def cleanup():
    if app and app.poll() is None:
        app.kill()
        app.wait()
    xvfb.terminate()
    xvfb.wait()


for _ in range(100):
    if subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0:
        break
    time.sleep(0.05)

import screen_probe as probe  # noqa: E402  (opens the display on first use)

# ---- where the book's clips lie: stage points from the headless book, mapped to the screen
INTRO_FRAMES = "186"   # the intro has played and its play button works
PLAY = "root/korbeni1MU43_1/play_btn"
UNIT7, UNIT9 = "root/MenuHost/index/btn2", "root/MenuHost/index/btn4"
PAGER7, PAGER9 = "root/MenuHost/Book_data0/Unit7_A", "root/MenuHost/Book_data0/Unit9_A"
EX = PAGER9 + "/exercise"


def locate(path, *steps):
    out = subprocess.run([locator, app_dir, path, INTRO_FRAMES, *steps], capture_output=True, text=True)
    if out.returncode != 0:
        cleanup()
        sys.exit(f"FAIL: cannot locate {path}: {out.stderr.strip()}")
    x, y, w, h = map(float, out.stdout.split())
    return x, y, w, h


stage_w = stage_h = 0.0
scale = off_x = off_y = 0.0


def screen(p):
    return round(off_x + p[0] * scale), round(off_y + p[1] * scale)


def at(path, *steps):
    x, y, _, _ = locate(path, *steps)
    return screen((x, y))


def start(env_extra):
    global app, stage_w, stage_h, scale, off_x, off_y
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null", **env_extra)
    app = subprocess.Popen([companion], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    t0 = time.monotonic()
    window = ""
    while time.monotonic() - t0 < 10 and app.poll() is None:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                                capture_output=True, text=True).stdout.split()
        if window:
            break
        time.sleep(0.05)
    if not window:
        cleanup()
        sys.exit("FAIL: no window appeared")
    # The window opens at the stage's size and then goes full screen: map the stage once
    # its place has stood still for a moment.
    _, _, stage_w, stage_h = locate("root/exit_btn")
    last = None
    while time.monotonic() - t0 < 15:
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window[0]],
                             capture_output=True, text=True).stdout
        if geo == last:
            break
        last = geo
        time.sleep(0.3)
    geo = dict(line.split("=") for line in last.split())
    ww, wh = float(geo["WIDTH"]), float(geo["HEIGHT"])
    scale = min(ww / stage_w, wh / stage_h)
    off_x = float(geo["X"]) + (ww - round(stage_w * scale)) // 2
    off_y = float(geo["Y"]) + (wh - round(stage_h * scale)) // 2
    note(f"window {ww:.0f}x{wh:.0f} at {geo['X']},{geo['Y']}: the stage at scale {scale:g}")
    return t0


def stop():
    global app
    app.terminate()
    try:
        app.wait(5)
    except subprocess.TimeoutExpired:
        fail("the program did not end within 5 s of SIGTERM")
        app.kill()
        app.wait()
    app = None


def cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def shot(name):
    path = os.path.join(artefacts, name)
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout
    subprocess.run(["convert", "xwd:-", path], input=xwd)


def line_match_page_with_six_lines():
    """From the intro's end to unit 9's line-match page, six items joined to targets."""
    probe.click(*at(PLAY))
    time.sleep(0.5)
    probe.click(*at(UNIT9, PLAY))
    time.sleep(0.5)
    probe.click(*at(PAGER9 + "/btn1", PLAY, UNIT9))
    time.sleep(0.8)
    steps = (PLAY, UNIT9, PAGER9 + "/btn1", "frames=1")
    for k in range(6):
        probe.drag(*at(f"{EX}/drag{k}", *steps), *at(f"{EX}/drop{k}", *steps))
        time.sleep(0.15)
    probe.move(*screen((stage_w - 5, stage_h / 2)))  # off every control


def still_part():
    """Frames as fast as they come."""
    t0 = start({})
    time.sleep(max(0.0, t0 + 3.6 - time.monotonic()))  # the intro has played out
    time.sleep(STILL_S)

    # ---- the hover swell after a still spell: 1.1 over 1 s, elastic, through its curve
    ex, ey = at("root/exit_btn")
    half_w, half_h = round(80 * scale), round(40 * scale)
    rx, ry = max(0, ex - half_w), max(0, ey - half_h)
    looks = probe.swell(ex, ey, rx, ry, min(ex + half_w, SCREEN_W) - rx, min(ey + half_h, SCREEN_H) - ry, 1200)
    widths = [w for _, w in looks]
    first, final = widths[0], widths[-1]
    between = sorted({w for w in widths if w != first and abs(w - final) >= 2})
    note(f"exit_btn hover after {STILL_S:.0f} s still: width {first} -> {final} px over {len(looks)} looks, "
         f"on the way {between}")
    if not (1.07 * first <= final <= 1.13 * first):
        fail(f"the hovered button did not end at 1.1 times its width ({first} -> {final} px)")
    if len(between) < 2:
        fail(f"the hover swell jumped to its end: no widths on the way ({sorted(set(widths))})")
    probe.move(*screen((stage_w / 2, stage_h / 2)))
    time.sleep(0.7)

    # ---- unit 7's habitat button after a still spell: lit for its 2 s
    probe.click(*at(PLAY))
    time.sleep(0.5)
    probe.click(*at(UNIT7, PLAY))
    time.sleep(0.5)
    for n in range(3):
        probe.click(*at(PAGER7 + "/next_mc", PLAY, UNIT7, *[PAGER7 + "/next_mc"] * n))
        time.sleep(0.4)
    button = PAGER7 + "/Symbol_un7_1_2/read0"
    bx, by, _, _ = locate(button, PLAY, UNIT7, *[PAGER7 + "/next_mc"] * 3, "frames=1")
    probe.move(*screen((bx + 40, by + 40)))
    time.sleep(STILL_S)
    # A point of its disc beside the question mark.
    cx, cy = screen((bx, by))
    on_ms, lit_ms = probe.lit(cx, cy, cx - round(13 * scale), cy)
    note(f"habitat button clicked after {STILL_S:.0f} s still: lit after {on_ms:.0f} ms, for {lit_ms:.0f} ms")
    if on_ms < 0 or abs(lit_ms / 1000 - LIT_S) > LIT_MARGIN_S:
        fail(f"the habitat button stayed lit {lit_ms:.0f} ms, not {LIT_S * 1000:.0f} ms "
             f"(within {LIT_MARGIN_S * 1000:.0f} ms)")
    probe.click(*at("root/MenuHost/Book_data0/home_btn", PLAY, UNIT7))
    time.sleep(0.6)

    # ---- the line-match page, six lines drawn, nothing moving
    line_match_page_with_six_lines()
    time.sleep(1.0)
    a = cpu_s(app.pid)
    time.sleep(3.0)
    b = cpu_s(app.pid)
    cpu = (b - a) / 3.0 * 100
    shot("line_match_still.png")
    note(f"line-match page with six lines, still: {cpu:.1f} % of one core over 3 s")
    if cpu >= CPU_LIMIT:
        fail(f"the still line-match page uses {cpu:.1f} % of a core (limit {CPU_LIMIT} %)")
    stop()



def slow_part():
    """Every frame 60 ms slower."""
    t0 = start({"COMPANION_TEST_SLOW_FRAME_MS": str(SLOW_MS)})
    # The intro's 186 frames now take over 11 s: wait until its last frame has stood
    # unchanged for a while.
    time.sleep(max(0.0, t0 + int(INTRO_FRAMES) * SLOW_MS / 1000 - time.monotonic()))
    deadline = time.monotonic() + 40
    last = None
    while time.monotonic() < deadline:
        look = probe.grab_raw(0, 0, SCREEN_W, SCREEN_H)
        if look == last:
            break
        last = look
        time.sleep(1.5)
    line_match_page_with_six_lines()
    time.sleep(1.0)
    page = (PLAY, UNIT9, PAGER9 + "/btn1", "frames=1")
    cx, cy = at(EX + "/checkBtn", *page)
    # The judging opens the try-again popup over the middle of the page. The frame that
    # first shows it renders its texts anew, which the renderer makes slow of its own.
    popup = (*page, f"drag={EX}/drag0:{EX}/drop0", EX + "/checkBtn", "frames=1")
    px, py = at(EX + "/Wrong9a", *popup)
    rw, rh = round(300 * scale), round(120 * scale)
    region = (px - rw // 2, py - rh // 2, rw, rh)
    opened_ms = probe.latency(cx, cy, *region, 3000)
    note(f"with {SLOW_MS} ms added to each frame, a click on checkBtn showed the popup after {opened_ms:.0f} ms")
    if opened_ms < 0:
        fail("with slow frames a click on checkBtn opened no popup within 3 s")
    time.sleep(0.5)
    shot("slow_frames_popup.png")
    # Its close button, as the user who waited for an answer clicks it.
    closed_ms = probe.latency(*at(EX + "/Wrong9a/exitTry", *popup), *region, 3000)
    shot("slow_frames_closed.png")
    note(f"with {SLOW_MS} ms added to each frame, a click on the popup's exitTry showed after {closed_ms:.0f} ms")
    if closed_ms < 0 or closed_ms > CLICK_LIMIT_MS:
        fail(f"with slow frames the click on exitTry showed after {closed_ms:.0f} ms (limit {CLICK_LIMIT_MS} ms)")
    stop()


try:
    still_part() if part == "still" else slow_part()
finally:
    cleanup()

print(f"loop test ({part}) passed" if not failures else f"loop test ({part}): {len(failures)} failure(s)")
sys.exit(1 if failures else 0)
