"""The real program on an X screen, driven as a user would: it starts the program, maps
the stage onto its full-screen window and finds the book's clips there (their stage
places come from the headless book through clip_locator). Shared by the desktop loop
test and the click benchmark; the caller provides the screen (DISPLAY).
"""
import os
import subprocess
import time

import screen_probe as probe

INTRO_FRAMES = "186"  # the intro has played and its play button works
PLAY = "root/korbeni1MU43_1/play_btn"
UNIT7, UNIT9 = "root/MenuHost/index/btn2", "root/MenuHost/index/btn4"
PAGER7, PAGER9 = "root/MenuHost/Book_data0/Unit7_A", "root/MenuHost/Book_data0/Unit9_A"
HOME = "root/MenuHost/Book_data0/home_btn"
EX = PAGER9 + "/exercise"
# The steps from the intro's end to unit 9's line-match page.
LINE_MATCH_PAGE = (PLAY, UNIT9, PAGER9 + "/btn1", "frames=1")


class DesktopBook:
    def __init__(self, companion, locator, app_dir):
        self.companion, self.locator, self.app_dir = companion, locator, app_dir
        self.app = None
        self.stage_w = self.stage_h = 0.0
        self.scale = self.off_x = self.off_y = 0.0

    def locate(self, path, *steps):
        """Centre of the clip at PATH on the stage after the intro and STEPS."""
        out = subprocess.run([self.locator, self.app_dir, path, INTRO_FRAMES, *steps], capture_output=True,
                             text=True)
        if out.returncode != 0:
            raise RuntimeError(f"cannot locate {path}: {out.stderr.strip()}")
        x, y, w, h = map(float, out.stdout.split())
        self.stage_w, self.stage_h = w, h
        return x, y

    def screen(self, p):
        return round(self.off_x + p[0] * self.scale), round(self.off_y + p[1] * self.scale)

    def at(self, path, *steps):
        return self.screen(self.locate(path, *steps))

    def start(self, env_extra=None):
        """Starts the program with its sound going nowhere; returns when its window has
        taken its place. The time of the start, as time.monotonic()."""
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null", **(env_extra or {}))
        self.app = subprocess.Popen([self.companion], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        t0 = time.monotonic()
        window = []
        while time.monotonic() - t0 < 10 and self.app.poll() is None:
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                                    capture_output=True, text=True).stdout.split()
            if window:
                break
            time.sleep(0.05)
        if not window:
            raise RuntimeError("no window appeared")
        # The window opens at the stage's size and then goes full screen: map the stage
        # once its place has stood still for a moment.
        self.locate("root/exit_btn")
        last = None
        while time.monotonic() - t0 < 15:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window[0]], capture_output=True,
                                 text=True).stdout
            if geo == last:
                break
            last = geo
            time.sleep(0.3)
        geo = dict(line.split("=") for line in last.split())
        ww, wh = float(geo["WIDTH"]), float(geo["HEIGHT"])
        self.scale = min(ww / self.stage_w, wh / self.stage_h)
        self.off_x = float(geo["X"]) + (ww - round(self.stage_w * self.scale)) // 2
        self.off_y = float(geo["Y"]) + (wh - round(self.stage_h * self.scale)) // 2
        self.window = (ww, wh)
        return t0

    def wait_still(self, not_before, settle_s=1.5, limit_s=40):
        """Waits until NOT_BEFORE (a time.monotonic()), then until the screen has not
        changed for SETTLE_S."""
        time.sleep(max(0.0, not_before - time.monotonic()))
        w, h = (int(v) for v in self.window)
        deadline = time.monotonic() + limit_s
        last = None
        while time.monotonic() < deadline:
            look = probe.grab_raw(0, 0, w, h)
            if look == last:
                return
            last = look
            time.sleep(settle_s)

    def stop(self):
        """SIGTERM; True when the program ended within 5 s."""
        app, self.app = self.app, None
        if not app:
            return True
        app.terminate()
        try:
            app.wait(5)
            return True
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
            return False

    def kill(self):
        if self.app and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.app = None

    def cpu_s(self):
        """CPU time the program has used so far, in seconds."""
        with open(f"/proc/{self.app.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def line_match_page_with_six_lines(self):
        """From the intro's end to unit 9's line-match page, six items joined to targets."""
        probe.click(*self.at(PLAY))
        time.sleep(0.5)
        probe.click(*self.at(UNIT9, PLAY))
        time.sleep(0.5)
        probe.click(*self.at(PAGER9 + "/btn1", PLAY, UNIT9))
        time.sleep(0.8)
        for k in range(6):
            probe.drag(*self.at(f"{EX}/drag{k}", *LINE_MATCH_PAGE), *self.at(f"{EX}/drop{k}", *LINE_MATCH_PAGE))
            time.sleep(0.15)
        probe.move(*self.screen((self.stage_w - 5, self.stage_h / 2)))  # off every control
