"""Resident memory of the real program: at rest, inside each unit, and after many rounds.

    memory_tour.py COMPANION POINTS_FILE PID_FILE ROUNDS

POINTS_FILE is what tour_points prints: the stage size, then the clicks in order (the
intro's play button, then per unit its menu button, its next arrow once per page and the
home button). One round opens a unit, turns every page and goes home, the units in turn.
The pointer is moved and clicked by xdotool on the program's full-screen window.
"""
import statistics
import subprocess
import sys
import time

from xscreen import Processes

INTRO_S = 8.0   # the intro plays about 6 s before its play button answers
PAGE_S = 0.08   # between page turns
UNIT_S = 0.5    # after opening a unit and after going home


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("the program has ended")


def threads(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


def read_points(path):
    with open(path) as f:
        lines = [l.split() for l in f if l.strip()]
    stage_w, stage_h = map(float, lines[0])
    play = None
    units = []
    for what, x, y in lines[1:]:
        point = (float(x), float(y))
        if what == "play":
            play = point
        elif what.startswith("unit"):
            units.append({"name": what, "open": point, "pages": []})
        elif what == "next":
            units[-1]["pages"].append(point)
        elif what == "home":
            units[-1]["home"] = point
    return stage_w, stage_h, play, units


def main():
    companion, points_file, pid_file, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    stage_w, stage_h, play, units = read_points(points_file)
    procs = Processes(pid_file)
    app = procs.start([companion], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def alive():
            if app.poll() is not None:
                raise RuntimeError(f"the program ended with status {app.returncode}")

        window = ""
        for _ in range(100):
            alive()
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                                    capture_output=True, text=True).stdout.split()
            if window:
                break
            time.sleep(0.1)
        if not window:
            raise RuntimeError("no window appeared")
        time.sleep(INTRO_S)
        alive()
        geometry = dict(l.split("=") for l in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window[0]], capture_output=True, text=True,
            check=True).stdout.split())
        wx, wy, ww, wh = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        scale = min(ww / stage_w, wh / stage_h)
        off_x, off_y = (ww - round(stage_w * scale)) // 2, (wh - round(stage_h * scale)) // 2

        def click(point, pause):
            x, y = round(wx + off_x + point[0] * scale), round(wy + off_y + point[1] * scale)
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            time.sleep(pause)
            alive()

        rest = rss_kb(app.pid)
        print(f"resident memory at rest (the intro played, {ww}x{wh}): {rest / 1024:.1f} MB, "
              f"{threads(app.pid)} threads")
        click(play, UNIT_S)
        in_unit = {}
        after = []
        for r in range(rounds):
            unit = units[r % len(units)]
            click(unit["open"], UNIT_S)
            peak = rss_kb(app.pid)
            for page in unit["pages"]:
                click(page, PAGE_S)
                peak = max(peak, rss_kb(app.pid))
            in_unit[unit["name"]] = max(in_unit.get(unit["name"], 0), peak)
            click(unit["home"], UNIT_S)
            after.append(rss_kb(app.pid))
        worst = max(in_unit, key=in_unit.get)
        print(f"resident memory in a unit (every page of each, highest): {in_unit[worst] / 1024:.1f} MB "
              f"({worst}; " + ", ".join(f"{n} {kb / 1024:.1f}" for n, kb in in_unit.items()) + ")")
        first = after[len(units) - 1] if len(after) >= len(units) else after[0]
        print(f"resident memory after {rounds} rounds (a unit's every page each): {after[-1] / 1024:.1f} MB, "
              f"{threads(app.pid)} threads (after the first {min(len(units), rounds)}: {first / 1024:.1f} MB; "
              f"median over the rounds {statistics.median(after) / 1024:.1f} MB)")
    finally:
        procs.end_all()


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        print(f"memory_tour: {e}", file=sys.stderr)
        sys.exit(1)
