#!/usr/bin/env python3
"""Writes content/exercises.json: the feedback popups of the five units, the controls
every exercise shares, and the multi-select and choice-rows exercises of the demo book.

Run from anywhere: python3 tools/make_exercise_content.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "exercises.json")

UNIT_COLOUR = {5: "#e07a2f", 6: "#d6a21e", 7: "#2f9e6e", 8: "#3b82c4", 9: "#8a5cc2"}
INK = "#2d3a48"
SOFT = "#5b6b7c"

symbols = {}


def rect(x, y, w, h, fill, **kw):
    r = {"kind": "rect", "x": x, "y": y, "w": w, "h": h, "fill": fill}
    r.update(kw)
    return r


def text(x, y, w, h, t, size=22, colour=INK, align="left", bold=False, **kw):
    r = {"kind": "text", "x": x, "y": y, "w": w, "h": h, "text": t, "size": size, "colour": colour, "align": align}
    if bold:
        r["bold"] = True
    r.update(kw)
    return r


# ---------------------------------------------------------------- shared controls

# The popups' close control: the same clip on every frame of its popup.
symbols["PopupClose"] = {"frames": 1, "placements": [
    rect(0, 0, 40, 40, "#f1f4f8", radius=20, line="#9aa8b6", lineWidth=2),
    text(0, 3, 40, 34, "×", size=28, colour=INK, align="center", bold=True),
]}

symbols["CheckButton"] = {"frames": 1, "placements": [
    rect(0, 0, 150, 50, "#2f9e6e", radius=14),
    text(0, 10, 150, 30, "Check", size=24, colour="#ffffff", align="center", bold=True),
]}

symbols["AgainButton"] = {"frames": 1, "placements": [
    rect(0, 0, 150, 50, "#6c7a89", radius=14),
    text(0, 10, 150, 30, "Again", size=24, colour="#ffffff", align="center", bold=True),
]}

# The question button: frame 1 is its idle look; a click plays frames 2..12 (rings
# spreading from the speaker) and the timeline stops it on frame 1 again.
symbols["QuestionButton"] = {"frames": 12, "stops": [1], "placements": [
    {"kind": "ellipse", "x": 0, "y": 0, "w": 56, "h": 56, "fill": "#3b82c4", "frames": [2, 12],
     "alpha": 0.6, "to": {"x": -14, "y": -14, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}},
    {"kind": "ellipse", "x": 0, "y": 0, "w": 56, "h": 56, "fill": "#3b82c4"},
    text(0, 10, 56, 36, "?", size=30, colour="#ffffff", align="center", bold=True),
]}

# ---------------------------------------------------------------- popups
# Each popup is a dialog in the middle of its exercise: the exercise places the popup's
# origin at (-532, -260) of its own coordinates, so the dialog around (532, 260) of the
# popup's coordinates lands over the exercise's centre.
DX, DY, DW, DH = 302, 150, 460, 220


def dialog(colour):
    return [
        rect(DX + 6, DY + 8, DW, DH, "#00000022", radius=20),
        rect(DX, DY, DW, DH, "#ffffff", radius=20, line=colour, lineWidth=4),
        rect(DX, DY, DW, 14, colour, radius=6),
    ]


GOOD = [("Well done!", "Every answer is right.")]
WRONG = [
    ("Try again!", "Some answers are not right yet."),
    ("Not yet!", "Look at your answers once more."),
    ("Keep trying!", "Read the question again, then check."),
]

for unit, colour in UNIT_COLOUR.items():
    good = dialog(colour)
    good.append(text(DX, DY + 70, DW, 40, "…", size=30, colour=SOFT, align="center", frames=1))
    good.append(text(DX, DY + 55, DW, 56, GOOD[0][0], size=44, colour="#2f9e6e", align="center", bold=True, frames=2))
    good.append(text(DX, DY + 130, DW, 32, GOOD[0][1], size=24, colour=INK, align="center", frames=2))
    good.append({"symbol": "PopupClose", "name": "exitTry", "x": DX + DW - 52, "y": DY + 24})
    symbols["Good%da" % unit] = {"frames": 2, "placements": good}

    wrong = dialog(colour)
    for i, (title, line) in enumerate(WRONG):
        f = i + 2
        wrong.append(text(DX, DY + 55, DW, 56, title, size=44, colour="#c4493b", align="center", bold=True, frames=f))
        wrong.append(text(DX, DY + 130, DW, 32, line, size=24, colour=INK, align="center", frames=f))
    wrong.append({"symbol": "PopupClose", "name": "exitTry", "x": DX + DW - 52, "y": DY + 24})
    symbols["Wrong%da" % unit] = {"frames": 1 + len(WRONG), "placements": wrong}


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('{\n  "symbols": {\n')
        names = list(symbols)
        for i, name in enumerate(names):
            s = symbols[name]
            head = {k: v for k, v in s.items() if k != "placements"}
            head_txt = json.dumps(head, ensure_ascii=False)[1:-1]
            f.write('    %s: {%s, "placements": [\n' % (json.dumps(name), head_txt))
            pl = s["placements"]
            for j, p in enumerate(pl):
                f.write("      " + json.dumps(p, ensure_ascii=False) + ("," if j + 1 < len(pl) else "") + "\n")
            f.write("    ]}" + ("," if i + 1 < len(names) else "") + "\n")
        f.write("  }\n}\n")


if __name__ == "__main__":
    main()
