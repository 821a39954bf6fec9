"""Start to first frame of the real program beside headless Chromium, in one run.

    startup_vs_chromium.py COMPANION APP_DIR WORK_DIR PID_FILE

The program: from the process start until its first frame is on the (black) X screen, with
the book's content and again with ten times the content (every content file but the root
screen's copied nine times over under other symbol names, all of it listed in book.json).
Chromium: from the process start until its screenshot of a trivial 1280x720 page is written.
Prints the medians and the program's time as a fraction of Chromium's.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

from xscreen import Processes, Screen

RUNS = 7
TIMEOUT_S = 30


def time_until(done, proc, t0, ended, late):
    """Milliseconds from t0 until done() holds; raises with ended() once proc has ended
    short of it, or with late after TIMEOUT_S."""
    while not done():
        if proc.poll() is not None and not done():
            raise RuntimeError(ended())
        if time.monotonic() - t0 > TIMEOUT_S:
            raise RuntimeError(late)
        time.sleep(0.001)
    return (time.monotonic() - t0) * 1000


def program_start(screen, procs, companion, env):
    while screen.lit():  # the last run's window must be gone first
        time.sleep(0.01)
    t0 = time.monotonic()
    app = procs.start([companion], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return time_until(screen.lit, app, t0,
                          lambda: f"{companion} ended with status {app.returncode} before its first frame",
                          f"{companion} showed nothing within {TIMEOUT_S} s")
    finally:
        procs.end(app)


def chromium_start(procs, chromium, work, page, run):
    profile = os.path.join(work, f"chromium-profile-{run}")
    shot = os.path.join(work, f"chromium-{run}.png")
    argv = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", "--window-size=1280,720", f"--screenshot={shot}", "file://" + page]
    if os.geteuid() == 0:
        argv.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    t0 = time.monotonic()
    browser = procs.start(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return time_until(lambda: os.path.exists(shot) and os.path.getsize(shot) > 0, browser, t0,
                          lambda: f"chromium ended with status {browser.returncode} and no screenshot",
                          f"chromium wrote no screenshot within {TIMEOUT_S} s")
    finally:
        procs.end(browser)
        shutil.rmtree(profile, ignore_errors=True)


def tenfold_app(source_app, companion, work):
    """An application folder whose content is the book's ten times over."""
    app = os.path.join(work, "tenfold")
    content = os.path.join(app, "content")
    os.makedirs(os.path.join(app, "bin"))
    shutil.copytree(os.path.join(source_app, "content"), content)
    with open(os.path.join(content, "book.json")) as f:
        book = json.load(f)
    includes = list(book["include"])
    for name in book["include"]:
        if name == "shell.json":
            continue
        with open(os.path.join(content, name)) as f:
            doc = json.load(f)
        for copy in range(1, 10):
            suffix = f"_x{copy}"
            defined = set(doc.get("symbols", {}))
            renamed = {}
            for sym, body in doc.get("symbols", {}).items():
                body = json.loads(json.dumps(body))
                for p in body.get("placements", []):
                    if p.get("symbol") in defined:
                        p["symbol"] += suffix
                renamed[sym + suffix] = body
            copy_name = name.replace(".json", f"{suffix}.json")
            with open(os.path.join(content, copy_name), "w") as f:
                json.dump({"symbols": renamed}, f, indent=1)
            includes.append(copy_name)
    book["include"] = includes
    with open(os.path.join(content, "book.json"), "w") as f:
        json.dump(book, f)
    exe = os.path.join(app, "bin", "companion")
    shutil.copy2(companion, exe)
    size = sum(os.path.getsize(os.path.join(content, n)) for n in os.listdir(content))
    return exe, size


def main():
    companion, source_app, work, pid_file = sys.argv[1:5]
    procs = Processes(pid_file)
    screen = Screen()
    chromium = shutil.which("chromium")
    if not chromium:
        raise RuntimeError("chromium is not on PATH")
    tenfold, tenfold_size = tenfold_app(source_app, companion, work)
    page = os.path.join(work, "trivial.html")
    with open(page, "w") as f:
        f.write("<!doctype html><html><head><title>t</title></head><body><p>Hello</p></body></html>\n")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.devnull)
    try:
        # One run of each first, so that all of them start from a warm file cache.
        program_start(screen, procs, companion, env)
        program_start(screen, procs, tenfold, env)
        chromium_start(procs, chromium, work, page, "warm")
        book, big, browser = [], [], []
        for run in range(RUNS):  # interleaved, so a spell of load elsewhere hits all three
            book.append(program_start(screen, procs, companion, env))
            big.append(program_start(screen, procs, tenfold, env))
            browser.append(chromium_start(procs, chromium, work, page, run))
    finally:
        procs.end_all()
    chromium_ms = statistics.median(browser)
    for label, runs in (("the book", book), (f"ten times the content ({tenfold_size // 1024} KB)", big)):
        ms = statistics.median(runs)
        print(f"start-up to first frame, {label}: median {ms:.0f} ms (min {min(runs):.0f}) = "
              f"{ms / chromium_ms:.2f} x headless Chromium")
    print(f"headless Chromium, trivial 1280x720 page, start to screenshot: median {chromium_ms:.0f} ms "
          f"(min {min(browser):.0f}) over {RUNS} runs")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        print(f"startup_vs_chromium: {e}", file=sys.stderr)
        sys.exit(1)
