#!/usr/bin/env python3
"""Writes content/exercises.json: the feedback popups of the five units, the controls
every exercise shares, and the multi-select and choice-rows exercises of the demo book.

Run from anywhere: python3 tools/make_exercise_content.py
"""
import os

from content_common import INK, SOFT, UNIT_COLOUR, dump_symbols, rect, text, write

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "exercises.json")

symbols = {}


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

# Again works whenever it is shown: a colour of its own, never the grey of a control
# that is off.
symbols["AgainButton"] = {"frames": 1, "placements": [
    rect(0, 0, 150, 50, "#2b6cb0", radius=14),
    text(0, 10, 150, 30, "Again", size=24, colour="#ffffff", align="center", bold=True),
]}

# The question button, the same in every exercise: a "Listen" pill ending in the round
# speaker button (its origin). Frame 1 is its idle look; a click plays frames 2..12 (rings
# spreading from the speaker) and the timeline stops it on frame 1 again.
QUESTION_PILL = 92  # how far the pill reaches left of the origin
symbols["QuestionButton"] = {"frames": 12, "stops": [1], "placements": [
    rect(-QUESTION_PILL, 0, QUESTION_PILL + 56, 56, "#e6eff9", radius=28, line="#3b82c4", lineWidth=2),
    text(-QUESTION_PILL + 12, 16, 76, 26, "Listen", size=19, colour="#3b82c4", bold=True),
    {"kind": "ellipse", "x": 0, "y": 0, "w": 56, "h": 56, "fill": "#3b82c4", "frames": [2, 12],
     "alpha": 0.6, "to": {"x": -14, "y": -14, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}},
    {"kind": "ellipse", "x": 0, "y": 0, "w": 56, "h": 56, "fill": "#3b82c4"},
    text(0, 10, 56, 36, "?", size=30, colour="#ffffff", align="center", bold=True),
]}

# ---------------------------------------------------------------- popups
# Each popup is a banner over the exercise's title line, so the items, the ticks and the
# placed words stay in sight while it is open. An exercise places the popup's origin at
# (-532, -260) of its own coordinates, which is the stage's (108, 102) for an exercise
# standing at the card's centre (and (165, 102) for the one placed lower); the banner
# runs from x BX to BX + BW and y BY to BY + BH around that origin, above every item.
BX, BY, BW, BH = -40, 11, 920, 84
BAR = 10  # the coloured strip along the banner's top, rounded like its corners
RADIUS = 16


def banner(colour, mark, mark_colour):
    return [
        rect(BX + 4, BY + 4, BW, BH, "#00000022", radius=RADIUS),
        rect(BX, BY, BW, BH, "#ffffff", radius=RADIUS),
        # The strip: a rounded bar whose lower half a white band squares off again.
        rect(BX, BY, BW, 2 * RADIUS, colour, radius=RADIUS),
        rect(BX, BY + BAR, BW, 2 * RADIUS - BAR + 2, "#ffffff"),
        rect(BX, BY, BW, BH, "#ffffff00", radius=RADIUS, line=colour, lineWidth=3),
        {"kind": "ellipse", "x": BX + 22, "y": BY + 17, "w": 52, "h": 52, "fill": mark_colour},
        text(BX + 22, BY + 23, 52, 40, mark, size=28, colour="#ffffff", align="center", bold=True),
    ]


def close_control():
    return {"symbol": "PopupClose", "name": "exitTry", "x": BX + BW - 60, "y": BY + 24}


TITLE_AT = (BX + 92, BY + 10, 560, 40)
LINE_AT = (BX + 92, BY + 50, 700, 28)
GOOD = [("Well done!", "Every answer is right.")]
WRONG = [
    ("Try again!", "Some answers are not right yet."),
    ("Not yet!", "Look at your answers once more."),
    ("Keep trying!", "Read the question again, then check."),
]

for unit, colour in UNIT_COLOUR.items():
    good = banner(colour, "✓", "#2f9e6e")
    good.append(text(*TITLE_AT, "…", size=30, colour=SOFT, frames=1))
    good.append(text(*TITLE_AT, GOOD[0][0], size=30, colour="#2f9e6e", bold=True, frames=2))
    good.append(text(*LINE_AT, GOOD[0][1], size=20, colour=INK, frames=2))
    good.append(close_control())
    symbols["Good%da" % unit] = {"frames": 2, "placements": good}

    wrong = banner(colour, "!", "#c4493b")
    for i, (title, line) in enumerate(WRONG):
        f = i + 2
        wrong.append(text(*TITLE_AT, title, size=30, colour="#c4493b", bold=True, frames=f))
        wrong.append(text(*LINE_AT, line, size=20, colour=INK, frames=f))
    wrong.append(close_control())
    symbols["Wrong%da" % unit] = {"frames": 1 + len(WRONG), "placements": wrong}


# ---------------------------------------------------------------- exercise parts
# Every exercise's origin sits at the card's centre (640, 362); its parts are drawn
# around it, x from -570 to 570 and y from -246 to 240, the title below the page's
# caption.
# Every exercise, of whichever kind, keeps this frame: its title on the line under the
# page's caption, its hint at the bottom left, Check and then Again at the bottom right,
# the question button at the top right, and its items between, below the popups' banner
# (y from -160 to 175).
CHECK_AT = (260, 185)
AGAIN_AT = (420, 185)
QUESTION_AT = (500, -246)
ITEMS_TOP, ITEMS_BOTTOM = -160, 175


def controls():
    return [
        {"symbol": "CheckButton", "name": "checkBtn", "x": CHECK_AT[0], "y": CHECK_AT[1]},
        {"symbol": "AgainButton", "name": "againBtn", "x": AGAIN_AT[0], "y": AGAIN_AT[1]},
    ]


def heading(title, hint):
    return [
        text(-570, -200, 960, 36, title, size=28, colour=INK, bold=True),
        text(-570, 192, 800, 30, hint, size=20, colour=SOFT),
    ]


# A tick item: frame 1 an empty box, frame 2 ticked; its label lies beneath it on the
# exercise, seen through the item's clear face.
ITEM_W, ITEM_H = 176, 44
symbols["TickItem"] = {"frames": 2, "stops": [1], "placements": [
    rect(0, 0, ITEM_W, ITEM_H, "#ffffff00", radius=10, line="#9aa8b6", lineWidth=2),
    rect(8, 10, 24, 24, "#ffffff", radius=4, line="#5b6b7c", lineWidth=2),
    rect(0, 0, ITEM_W, ITEM_H, "#2f9e6e33", radius=10, line="#2f9e6e", lineWidth=3, frames=2),
    text(8, 4, 24, 34, "✓", size=26, colour="#2f9e6e", align="center", bold=True, frames=2),
]}

# The picture cards of the unit 7 ocean exercise.
CARD_W, CARD_H = 220, 150
symbols["chooseMccopy4_uni7"] = {"frames": 2, "stops": [1], "placements": [
    rect(0, 0, CARD_W, CARD_H, "#ffffff00", radius=14, line="#2f9e6e", lineWidth=3),
    rect(10, 10, 30, 30, "#ffffff", radius=6, line="#5b6b7c", lineWidth=2),
    rect(0, 0, CARD_W, CARD_H, "#2f9e6e33", radius=14, line="#2f9e6e", lineWidth=5, frames=2),
    text(10, 6, 30, 38, "✓", size=30, colour="#2f9e6e", align="center", bold=True, frames=2),
]}


def multi_select(name, title, labels, cols, symbol="TickItem", question=False, size=(ITEM_W, ITEM_H), gap=(14, 10),
                 picture=None):
    w, h = size
    rows = (len(labels) + cols - 1) // cols
    left = -((cols * w + (cols - 1) * gap[0]) // 2)
    # The items as one block in the middle of the band between the title and the hint.
    top = ITEMS_TOP + (ITEMS_BOTTOM - ITEMS_TOP - (rows * h + (rows - 1) * gap[1])) // 2
    pl = heading(title, "Click an item to tick it, click again to untick. Then press Check.")
    items = []
    for i, label in enumerate(labels):
        r, c = divmod(i, cols)
        x, y = left + c * (w + gap[0]), top + r * (h + gap[1])
        if picture:
            pl.append(rect(x + 50, y + 10, w - 60, h - 60, picture[i], radius=10))
            pl.append(text(x + 10, y + h - 44, w - 20, 34, label, size=24, colour=INK, align="center", bold=True))
        else:
            pl.append(text(x + 38, y + 9, w - 44, 28, label, size=20, colour=INK))
        items.append({"symbol": symbol, "name": "ch%d" % (i + 1), "x": x, "y": y})
    pl += items + controls()
    if question:
        pl.append({"symbol": "QuestionButton", "name": "read0", "x": QUESTION_AT[0], "y": QUESTION_AT[1]})
    symbols[name] = {"frames": 1, "placements": pl}


multi_select("Symbol54copy2_129", "Tick every solid.", [
    "rock", "ice", "water", "wood", "milk", "steam", "coin", "juice", "air", "oil", "oxygen", "brick",
    "pencil", "spoon", "honey", "book", "chair", "vinegar", "key", "smoke", "glass cup", "shoe", "sand", "rain",
    "apple", "nail", "shampoo", "crayon", "helium", "tea", "plate", "soup", "ruler", "stone", "toy block", "eraser",
], cols=6, question=True)
multi_select("Symbol54copy8_166", "Tick the things that conduct electricity.", [
    "rubber band", "plastic spoon", "wooden ruler", "glass marble", "iron nail", "copper wire",
], cols=3, size=(220, 56), gap=(40, 30))
multi_select("Symbol54copy13_243", "Tick the things that use electricity.", [
    "lamp", "television", "bicycle", "fridge", "kite", "computer",
], cols=3, size=(220, 56), gap=(40, 30))
multi_select("Symbol54copy14_249", "Tick the parts of a simple circuit.", [
    "battery", "wires", "bulb", "switch",
], cols=4, size=(220, 56), gap=(40, 30))
multi_select("unit09WB1010_186", "Tick the animals that live in the ocean.", ["shark", "octopus", "camel"],
             cols=3, symbol="chooseMccopy4_uni7", size=(CARD_W, CARD_H), gap=(60, 0),
             picture=["#6fa8dc", "#8e7cc3", "#e6b86a"])
multi_select("Symbol54copy4_208", "Tick the animal that lives in the desert.", [
    "penguin", "polar bear", "dolphin", "frog", "camel", "whale",
], cols=3, size=(220, 56), gap=(40, 30))
multi_select("Symbol54copy_211", "Tick the animals that live in a forest.", [
    "deer", "owl", "shark", "squirrel", "camel", "penguin",
], cols=3, size=(220, 56), gap=(40, 30))

# ---------------------------------------------------------------- choice rows
# A selector: frame 1 the clear face of a placed choice (its word lies beneath it),
# frame 2 a pressed look, frame 3 the row highlight; unit 9's highlight is frame 2.
SEL_W, SEL_H = 200, 40
for unit in (5, 6, 8, 9):
    colour = UNIT_COLOUR[unit]
    face = rect(0, 0, SEL_W, SEL_H, "#ffffff00", radius=10, line="#9aa8b6", lineWidth=2, frames=1)
    mark = rect(0, 0, SEL_W, SEL_H, colour + "40", radius=10, line=colour, lineWidth=4)
    if unit == 9:
        mark["frames"] = 2
        symbols["Selector9a"] = {"frames": 2, "stops": [1], "placements": [face, mark]}
    else:
        mark["frames"] = 3
        press = rect(0, 0, SEL_W, SEL_H, "#e8eef5", radius=10, line="#9aa8b6", lineWidth=2, frames=2)
        symbols["Selector%da" % unit] = {"frames": 3, "stops": [1], "placements": [face, press, mark]}


def choice_rows(name, unit, title, rows):
    pl = heading(title, "Pick one answer in each row. Then press Check.")
    top = -150
    step = 48 if len(rows) > 5 else 62
    choices = []
    for q, (sentence, a, b) in enumerate(rows, start=1):
        y = top + (q - 1) * step
        pl.append(text(-570, y + 7, 640, 30, "%d. %s" % (q, sentence), size=21, colour=INK))
        x = 110
        for c, word in enumerate((a, b), start=1):
            w = max(130, min(230, 28 + 12 * len(word)))
            pl.append(text(x, y + 7, w, 28, word, size=21, colour=INK, align="center"))
            choices.append({"symbol": "Selector%da" % unit, "name": "ch%d%d" % (q, c), "x": x, "y": y,
                            "scaleX": round(w / SEL_W, 4)})
            x += w + 30
    pl += choices + controls()
    symbols[name] = {"frames": 1, "placements": pl}


choice_rows("Symbol54copy8_274", 5, "Solid, liquid or gas? Choose the right word.", [
    ("Ice is a …", "solid", "gas"),
    ("Milk is a …", "solid", "liquid"),
    ("The air in a balloon is a …", "liquid", "gas"),
    ("A rock keeps its own shape. It is a …", "solid", "liquid"),
    ("Juice takes the shape of its cup. It is a …", "solid", "liquid"),
    ("Steam is water as a …", "gas", "solid"),
    ("A wooden block is a …", "gas", "solid"),
])
choice_rows("Symbol54copy10_279", 5, "How does matter change? Choose the right word.", [
    ("Ice melts when you … it.", "cool", "heat"),
    ("Water freezes when you … it.", "heat", "cool"),
    ("Melting turns a solid into a …", "liquid", "gas"),
    ("Freezing turns a liquid into a …", "gas", "solid"),
    ("Boiling water turns into …", "steam", "ice"),
    ("A gas fills … of its container.", "all", "half"),
    ("Evaporation turns a liquid into a …", "gas", "solid"),
])
choice_rows("Symbol54copy4_185", 6, "Conductor or insulator?", [
    ("plastic", "conductor", "insulator"),
    ("wood", "conductor", "insulator"),
    ("copper", "conductor", "insulator"),
    ("rubber", "conductor", "insulator"),
    ("glass", "conductor", "insulator"),
])
choice_rows("Symbol54copy11_191", 6, "True or false?", [
    ("A battery gives a circuit its energy.", "true", "false"),
    ("A bulb lights only in a closed circuit.", "true", "false"),
    ("A switch can open and close a circuit.", "true", "false"),
    ("Metals are good conductors.", "true", "false"),
    ("Electricity can be dangerous.", "true", "false"),
])
choice_rows("Symbol54copy5_187", 8, "Day, night and year. Choose the right word.", [
    ("The Earth spins once every …", "year", "day"),
    ("The Earth goes around the Sun once every …", "day", "year"),
    ("When your side of the Earth faces the Sun it is …", "day", "night"),
    ("The Moon shines with light from the …", "Sun", "Earth"),
])
choice_rows("Symbol54copy9_192", 8, "The water cycle. Choose the right word.", [
    ("Water that rises into the air as a gas has …", "evaporated", "frozen"),
    ("Clouds are made of tiny drops of …", "sand", "water"),
    ("Rain and snow falling from clouds are …", "evaporation", "precipitation"),
    ("Water vapour cooling into drops is …", "condensation", "melting"),
    ("The Sun's heat makes water …", "evaporate", "freeze"),
    ("Rivers carry water back to the …", "clouds", "ocean"),
])
choice_rows("Symbol54copy10_197", 8, "Patterns in the sky. Choose the right word.", [
    ("In summer the days are …", "longer", "shorter"),
    ("The Moon goes around the …", "Earth", "Sun"),
    ("In winter the days are …", "longer", "shorter"),
    ("A full Moon looks like a whole …", "circle", "half circle"),
    ("The Sun rises in the …", "west", "east"),
    ("The Sun sets in the …", "east", "west"),
    ("A year has … seasons.", "four", "two"),
])
choice_rows("Symbol54copy3_384", 9, "Simple machines. Choose the right word.", [
    ("A ramp is an …", "lever", "inclined plane"),
    ("A seesaw is a …", "lever", "pulley"),
    ("A flagpole uses a … to raise its flag.", "pulley", "wedge"),
    ("The blade of an axe is a …", "screw", "wedge"),
])


def main():
    write(OUT, dump_symbols(symbols))


if __name__ == "__main__":
    main()
