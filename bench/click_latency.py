#!/usr/bin/env python3
"""From a click to the changed screen in the real program, on the screen given by DISPLAY
(bench/run.sh starts a 1920x1080 virtual one): the click goes in through XTEST and a small
part of the screen is watched until it changes. Prints one line per figure:
  - a still screen (the intro ended, 4 s of nothing): exit_btn opens the confirmation,
    its no_mc closes it
  - unit 9's line-match page with six lines drawn: checkBtn opens the try-again popup,
    its exitTry closes it; and the CPU that page costs while nothing moves

    click_latency.py COMPANION CLIP_LOCATOR APP_DIR [ROUNDS]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
import screen_probe as probe  # noqa: E402
from desktop_book import EX, LINE_MATCH_PAGE, DesktopBook  # noqa: E402

TIMEOUT_MS = 3000


def figure(what, times):
    shown = [t for t in times if t >= 0]
    missed = len(times) - len(shown)
    text = f"click to changed screen, {what}: "
    if shown:
        text += f"median {statistics.median(shown):.0f} ms, max {max(shown):.0f} ms over {len(shown)} clicks"
    if missed:
        text += f"{'; ' if shown else ''}{missed} of {len(times)} clicks showed nothing within {TIMEOUT_MS} ms"
    print(text, flush=True)


def region_at(book, centre, w, h):
    cx, cy = book.screen(centre)
    rw, rh = round(w * book.scale), round(h * book.scale)
    return cx - rw // 2, cy - rh // 2, rw, rh


def main():
    companion, locator, app_dir = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    book = DesktopBook(companion, locator, app_dir)
    try:
        t0 = book.start()
        book.wait_still(t0 + 185 / 30, settle_s=1.0)  # the intro has played
        time.sleep(4.0)

        # ---- a still screen: the exit confirmation, open and closed
        dialog = region_at(book, book.locate("root/Exit_mov", "root/exit_btn"), 200, 80)
        exit_btn = book.at("root/exit_btn")
        no_mc = book.at("root/Exit_mov/no_mc", "root/exit_btn")
        opened, closed = [], []
        for _ in range(rounds):
            opened.append(probe.latency(*exit_btn, *dialog, TIMEOUT_MS))
            time.sleep(0.8)  # the screen goes still again
            closed.append(probe.latency(*no_mc, *dialog, TIMEOUT_MS))
            time.sleep(0.8)
        figure("still screen, exit_btn opens the confirmation", opened)
        figure("still screen, no_mc closes it", closed)

        # ---- the line-match page with six lines
        book.line_match_page_with_six_lines()
        time.sleep(1.5)
        a = book.cpu_s()
        time.sleep(5.0)
        print(f"CPU on the line-match page with six lines, nothing moving, over 5 s: "
              f"{(book.cpu_s() - a) / 5.0 * 100:.1f} % of one core", flush=True)
        popup = (*LINE_MATCH_PAGE, f"drag={EX}/drag0:{EX}/drop0", EX + "/checkBtn", "frames=1")
        area = region_at(book, book.locate(EX + "/Wrong9a", *popup), 300, 120)
        check = book.at(EX + "/checkBtn", *LINE_MATCH_PAGE)
        close = book.at(EX + "/Wrong9a/exitTry", *popup)
        opened, closed = [], []
        for _ in range(rounds):
            opened.append(probe.latency(*check, *area, TIMEOUT_MS))
            time.sleep(0.8)
            closed.append(probe.latency(*close, *area, TIMEOUT_MS))
            time.sleep(0.8)
        figure("line-match page with six lines, checkBtn opens the try-again popup", opened)
        figure("line-match page with six lines, exitTry closes it", closed)
    finally:
        book.kill()


if __name__ == "__main__":
    main()
