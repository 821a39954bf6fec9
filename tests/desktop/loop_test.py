#!/usr/bin/env python3
"""The real program's loop on a virtual 1920x1080 screen, with real waits, as a user meets
it: after a still spell, what a click or a hover starts runs its whole time; a busy page
that has gone still costs next to nothing; and with every frame made slow on purpose a
click is still handled and shown at once.

    loop_test.py COMPANION CLIP_LOCATOR APP_DIR ARTEFACT_DIR still|slow

"still" checks the timed effects after still spells and the cost of a still busy page;
"slow" sets COMPANION_TEST_SLOW_FRAME_MS=60, so that every frame the program runs takes
60 ms more, and times clicks. The two are separate tests so that they can run side by
side.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

companion, locator, app_dir, artefacts, part = sys.argv[1:6]
SCREEN_W, SCREEN_H = 1920, 1080
STILL_S = 4.0  # the still spell before the timed effects
LIT_S, LIT_MARGIN_S = 2.0, 0.3
CPU_LIMIT = 5.0  # % of one core on the busy page gone still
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
# Each part its own range, as ctest may start both at the same moment.
for n in range(261, 281) if part == "still" else range(281, 301):
    if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
        display = f":{n}"
        break
if not display:
    sys.exit("FAIL: no free X display")
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-br"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.environ["DISPLAY"] = display
os.makedirs(artefacts, exist_ok=True)
for _ in range(100):
    if subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0:
        break
    time.sleep(0.05)
if xvfb.poll() is not None:
    sys.exit(f"FAIL: Xvfb did not start on {display}")

import screen_probe as probe  # noqa: E402  (both open the display named above on first use)
from desktop_book import EX, HOME, INTRO_FRAMES, LINE_MATCH_PAGE, PAGER7, PLAY, UNIT7, DesktopBook  # noqa: E402

book = DesktopBook(companion, locator, app_dir)


def shot(name):
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout
    subprocess.run(["convert", "xwd:-", os.path.join(artefacts, name)], input=xwd)


def stop():
    if not book.stop():
        fail("the program did not end within 5 s of SIGTERM")


def still_part():
    """Frames as fast as they come."""
    t0 = book.start()
    # The intro plays its 185 frames at 30 a second; then the screen is still.
    book.wait_still(t0 + int(INTRO_FRAMES) / 30, settle_s=1.0)
    time.sleep(STILL_S)

    # ---- the hover swell after a still spell: 1.1 over 1 s, elastic, through its curve
    ex, ey = book.at("root/exit_btn")
    half_w, half_h = round(80 * book.scale), round(40 * book.scale)
    rx, ry = max(0, ex - half_w), max(0, ey - half_h)
    looks = probe.swell(ex, ey, rx, ry, min(ex + half_w, SCREEN_W) - rx, min(ey + half_h, SCREEN_H) - ry, 1200)
    widths = [w for _, w in looks]
    first, final = widths[0], widths[-1]
    between = sorted({w for w in widths if w != first and abs(w - final) >= 2})
    note(f"exit_btn hover after {STILL_S:.0f} s still: width {first} -> {final} px over {len(looks)} looks, "
         f"on the way {between}")
    if not 1.07 * first <= final <= 1.13 * first:
        fail(f"the hovered button did not end at 1.1 times its width ({first} -> {final} px)")
    if len(between) < 2:
        fail(f"the hover swell jumped to its end: no widths on the way ({sorted(set(widths))})")
    probe.move(*book.screen((book.stage_w / 2, book.stage_h / 2)))
    time.sleep(0.7)

    # ---- unit 7's habitat button after a still spell: lit for its 2 s
    probe.click(*book.at(PLAY))
    time.sleep(0.5)
    probe.click(*book.at(UNIT7, PLAY))
    time.sleep(0.5)
    for n in range(3):
        probe.click(*book.at(PAGER7 + "/next_mc", PLAY, UNIT7, *[PAGER7 + "/next_mc"] * n))
        time.sleep(0.4)
    bx, by = book.locate(PAGER7 + "/Symbol_un7_1_2/read0", PLAY, UNIT7, *[PAGER7 + "/next_mc"] * 3, "frames=1")
    probe.move(*book.screen((bx + 40, by + 40)))
    time.sleep(STILL_S)
    # Watched at a point of its disc beside the question mark.
    cx, cy = book.screen((bx, by))
    on_ms, lit_ms = probe.lit(cx, cy, cx - round(13 * book.scale), cy)
    note(f"habitat button clicked after {STILL_S:.0f} s still: lit after {on_ms:.0f} ms, for {lit_ms:.0f} ms")
    if on_ms < 0 or abs(lit_ms / 1000 - LIT_S) > LIT_MARGIN_S:
        fail(f"the habitat button stayed lit {lit_ms:.0f} ms, not {LIT_S * 1000:.0f} ms "
             f"(within {LIT_MARGIN_S * 1000:.0f} ms)")
    probe.click(*book.at(HOME, PLAY, UNIT7))
    time.sleep(0.6)

    # ---- the line-match page, six lines drawn, nothing moving
    book.line_match_page_with_six_lines()
    time.sleep(1.0)
    a = book.cpu_s()
    time.sleep(3.0)
    cpu = (book.cpu_s() - a) / 3.0 * 100
    shot("line_match_still.png")
    note(f"line-match page with six lines, still: {cpu:.1f} % of one core over 3 s")
    if cpu >= CPU_LIMIT:
        fail(f"the still line-match page uses {cpu:.1f} % of a core (limit {CPU_LIMIT} %)")
    stop()


def slow_part():
    """Every frame 60 ms slower."""
    t0 = book.start({"COMPANION_TEST_SLOW_FRAME_MS": str(SLOW_MS)})
    # The intro's frames now take 60 ms more each: wait until its last frame stands.
    book.wait_still(t0 + int(INTRO_FRAMES) * SLOW_MS / 1000)
    book.line_match_page_with_six_lines()
    time.sleep(1.0)
    cx, cy = book.at(EX + "/checkBtn", *LINE_MATCH_PAGE)
    # The judging opens the try-again popup over the middle of the page. The frame that
    # first shows it renders its texts anew, which the renderer makes slow of its own.
    popup = (*LINE_MATCH_PAGE, f"drag={EX}/drag0:{EX}/drop0", EX + "/checkBtn", "frames=1")
    px, py = book.at(EX + "/Wrong9a", *popup)
    rw, rh = round(300 * book.scale), round(120 * book.scale)
    region = (px - rw // 2, py - rh // 2, rw, rh)
    opened_ms = probe.latency(cx, cy, *region, 3000)
    note(f"with {SLOW_MS} ms added to each frame, a click on checkBtn showed the popup after {opened_ms:.0f} ms")
    if opened_ms < 0:
        fail("with slow frames a click on checkBtn opened no popup within 3 s")
    time.sleep(0.5)
    shot("slow_frames_popup.png")
    # Its close button, as the user who waited for an answer clicks it.
    closed_ms = probe.latency(*book.at(EX + "/Wrong9a/exitTry", *popup), *region, 3000)
    shot("slow_frames_closed.png")
    note(f"with {SLOW_MS} ms added to each frame, a click on the popup's exitTry showed after {closed_ms:.0f} ms")
    if closed_ms < 0 or closed_ms > CLICK_LIMIT_MS:
        fail(f"with slow frames the click on exitTry showed after {closed_ms:.0f} ms (limit {CLICK_LIMIT_MS} ms)")
    stop()


try:
    still_part() if part == "still" else slow_part()
except RuntimeError as e:
    fail(str(e))
finally:
    book.kill()
    xvfb.terminate()
    xvfb.wait()

print(f"loop test ({part}) passed" if not failures else f"loop test ({part}): {len(failures)} failure(s)")
sys.exit(1 if failures else 0)
