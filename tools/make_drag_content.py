#!/usr/bin/env python3
"""Writes content/drag_exercises.json: the drag exercises of the demo book (drag-match,
drag-match with alternative targets, grid-drop, group-sort and line-match), each a
school-book card of words that the user carries onto their places.

Each exercise's origin is placed by the unit pager at the card's centre (see
content/unitN.json), so its children stand around (0, 0). They keep the frame every
exercise keeps (tools/make_exercise_content.py): the title on the line under the page's
caption, the hint at the bottom left, Check then Again at the bottom right, and the items
between, y from -160 to 175, below the banner of the feedback popups. The one exercise
placed lower (its popups stand higher) has its parts raised by as much.

Run from anywhere: python3 tools/make_drag_content.py
"""
import math
import os

from content_common import INK, SOFT, UNIT_COLOUR, dump_symbols, ellipse, fitting_size, rect, write
from content_common import text as common_text

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "drag_exercises.json")

symbols = {}


def text(x, y, w, h, t, size=20, **kw):
    # The drag cards' words are a size smaller than the other exercises'.
    return common_text(x, y, w, h, t, size=size, **kw)


def clip(symbol, name, x, y):
    return {"symbol": symbol, "name": name, "x": x, "y": y}


def frame(title, hint, dy=0):
    """The title and hint of every exercise, where the picking exercises have theirs."""
    return [
        text(-570, -200 + dy, 960, 36, title, size=28, colour=INK, bold=True),
        text(-570, 192 + dy, 800, 30, hint, size=20, colour=SOFT),
    ]


def buttons(dy=0):
    return [clip("CheckButton", "checkBtn", 260, 185 + dy), clip("AgainButton", "againBtn", 420, 185 + dy)]


# ---------------------------------------------------------------- drag-match

ITEM_W, ITEM_H = 250, 44
TARGET_W, TARGET_H = 250, 100
COL_X = [-560, -275, 10, 295]


def word_item(name, word, colour, placed_look=True, w=ITEM_W, h=ITEM_H, size=21):
    """An item: frame 1 loose, frame 2 placed (a drag-match shows it as it lands)."""
    frames = 2 if placed_look else 1
    ty = (h - 28) // 2 + 1
    pl = [rect(0, 0, w, h, "#ffffff", radius=10, line=colour, lineWidth=2, frames=1),
          text(0, ty, w, 28, word, size=size, colour=INK, align="center", bold=True, frames=1)]
    if placed_look:
        pl += [rect(0, 0, w, h, colour, radius=10, frames=2),
               text(0, ty, w, 28, word, size=size, colour="#ffffff", align="center", bold=True, frames=2)]
    symbols[name] = {"frames": frames, "stops": list(range(1, frames + 1)), "placements": pl}


def slot_target(name, clue, colour):
    """A target: an empty slot on top, where its item lands, and the clue beneath."""
    symbols[name] = {"frames": 1, "placements": [
        rect(0, 0, TARGET_W, TARGET_H, "#f1f4f8", radius=12, line="#c9d3de", lineWidth=2),
        rect(6, 4, TARGET_W - 12, ITEM_H - 8, "#ffffff", radius=8, line=colour, lineWidth=1),
        text(8, ITEM_H + 6, TARGET_W - 16, 48, clue, size=17, colour=INK, align="center"),
    ]}


def drag_match(cls, unit, title, pairs, placed_look=True, hint=None):
    colour = UNIT_COLOUR[unit]
    pl = frame(title, hint or "Drag each word onto the clue it matches, then press Check.")
    n = len(pairs)
    rows = (n + 3) // 4
    # Targets, then the items' homes, as one block in the middle of the items' band.
    first = -160 + (335 - (rows * 110 + rows * 54 - 10)) // 2
    # Fewer than four pairs stand in the middle of the row.
    shift = (4 - n) * (COL_X[1] - COL_X[0]) // 2 if n < 4 else 0
    for k, (_, clue) in enumerate(pairs):
        sym = "%s_target%d" % (cls, k)
        slot_target(sym, clue, colour)
        pl.append(clip(sym, "drop%d" % k, COL_X[k % 4] + shift, first + (k // 4) * 110))
    # Homes below the targets, mixed so that no word waits under its own clue.
    order = [(k + 1) % n for k in range(n)] if n > 1 else [0]
    top = first + rows * 110 + 6
    for slot, k in enumerate(order):
        sym = "%s_item%d" % (cls, k)
        word_item(sym, pairs[k][0], colour, placed_look)
        pl.append(clip(sym, "drag%d" % k, COL_X[slot % 4] + shift, top + (slot // 4) * 54))
    pl += buttons()
    symbols[cls] = {"frames": 1, "placements": pl}


drag_match("Symbol54copy2_229", 5, "States of matter", [
    ("solid", "keeps its own shape"),
    ("liquid", "takes the shape of its cup"),
    ("gas", "spreads out to fill a room"),
    ("melting", "ice turning into water"),
])
drag_match("Symbol54copy21_266", 5, "Water in three states", [
    ("ice", "water as a solid"),
    ("water", "water as a liquid"),
    ("steam", "water as a gas"),
])
drag_match("Symbol54copy16_229", 6, "Parts of a circuit", [
    ("battery", "gives the circuit its energy"),
    ("wire", "carries the current"),
    ("switch", "opens and closes the circuit"),
    ("bulb", "gives light"),
    ("copper", "a metal that is a good conductor"),
])
drag_match("Symbol54copy_160", 7, "Who lives where?", [
    ("camel", "an animal of the hot desert"),
    ("polar bear", "an animal of the icy Arctic"),
    ("fish", "lives in the ocean"),
    ("monkey", "lives in rainforest trees"),
    ("cactus", "a plant of the hot desert"),
])
drag_match("Symbol54copy2_170", 7, "Habitats", [
    ("desert", "hot and dry, with little rain"),
    ("ocean", "deep salt water"),
    ("forest", "many tall trees"),
])
drag_match("Symbol54copy3_178", 7, "What animals need", [
    ("food", "what animals eat"),
    ("water", "what animals drink"),
    ("shelter", "a safe place to live"),
    ("air", "what animals breathe"),
])
drag_match("Symbol54copy3_139", 8, "Seasons, days and years", [
    ("spring", "flowers begin to bloom"),
    ("summer", "the hottest season"),
    ("autumn", "leaves fall from the trees"),
    ("winter", "the coldest season"),
    ("day", "our side of Earth faces the Sun"),
    ("night", "our side of Earth faces away from the Sun"),
    ("year", "Earth goes once around the Sun"),
])
drag_match("Symbol54copy3_151", 8, "Cycles of water, Moon and Earth", [
    ("evaporation", "water turns into vapour"),
    ("condensation", "vapour forms clouds"),
    ("precipitation", "rain or snow falls"),
    ("collection", "water gathers in lakes and seas"),
    ("new moon", "the Moon looks dark"),
    ("full moon", "the Moon's whole face is lit"),
    ("rotation", "Earth spins on its axis"),
    ("revolution", "Earth moves around the Sun"),
])
drag_match("Symbol54copy8_336", 9, "Simple machines around us", [
    ("lever", "a seesaw"),
    ("pulley", "raises a flag up its pole"),
    ("ramp", "helps roll a box up into a truck"),
    ("wheel and axle", "a doorknob"),
])
drag_match("Symbol54copy4_349", 9, "Which machine does the work?", [
    ("wedge", "an axe splits the wood"),
    ("screw", "holds a jar lid tight"),
    ("lever", "a crowbar lifts a rock"),
])
drag_match("Symbol54copy_360", 9, "The six simple machines", [
    ("lever", "a bar that turns on a fulcrum"),
    ("pulley", "a wheel with a rope in its groove"),
    ("wheel and axle", "a wheel that turns on a rod"),
    ("inclined plane", "a flat, slanted surface"),
    ("wedge", "two ramps back to back"),
    ("screw", "a ramp wrapped around a pole"),
    ("force", "a push or a pull"),
])
# Either warm season fits either warm clue, either cool season either cool clue.
drag_match("Symbol54copy4_173", 8, "Sun, Moon and seasons", [
    ("Sun", "the star at the centre of our solar system"),
    ("Moon", "travels around Earth"),
    ("summer", "a warm season"),
    ("winter", "a cool season"),
    ("spring", "a warm season"),
    ("autumn", "a cool season"),
], placed_look=False)


# ---------------------------------------------------------------- grid-drop

CELL_W, CELL_H = 130, 48


def cell(name, colour, w=CELL_W, h=CELL_H):
    symbols[name] = {"frames": 1, "placements": [
        rect(0, 0, w, h, "#ffffff", radius=8, line=colour, lineWidth=2),
    ]}


def grid_item(name, word, colour):
    """A grid item: its word, and the empty label field inPut that the exercise may fill."""
    symbols[name] = {"frames": 1, "placements": [
        rect(0, 0, CELL_W, CELL_H, "#fff7ec", radius=8, line=colour, lineWidth=2),
        text(0, 10, CELL_W, 28, word, size=19, colour=INK, align="center", bold=True),
        dict(text(0, 30, CELL_W, 16, "", size=12, colour=SOFT, align="center"), name="inPut"),
    ]}


PICTURE_W, PICTURE_H = 190, 52


def picture(name, caption, colour):
    """A picture of the lesson beside the grid: flat, borderless and captioned, so that it
    does not look like one of the items the user drags."""
    symbols[name] = {"frames": 1, "placements": [
        rect(0, 0, PICTURE_W, PICTURE_H, "#f1f4f8", radius=6),
        rect(6, 8, 36, 36, colour + "55", radius=4),
        ellipse(15, 17, 18, 18, colour),
        text(50, 4, PICTURE_W - 56, 44, caption, size=16, colour=INK),
    ]}


def mixer(n):
    """A step that visits every one of n home slots once, in a mixed order."""
    return next(m for m in (3, 5, 7) if math.gcd(m, n) == 1)


def grid_drop(cls, unit, title, groups, extras):
    """groups: (heading, cells, words); the cells of all groups are drop0.. in order.
    extras: captions of the lesson's pictures, which follow the items as drag8, drag9, ..."""
    colour = UNIT_COLOUR[unit]
    pl = frame(title, "Drag each word into a box of its group, then press Check.")
    group_x = [-560, -140, 280]
    cell_no = 0
    words = []
    for g, (heading, cells, ws) in enumerate(groups):
        gx = group_x[g] if len(groups) == 3 else [-480, 120][g]
        pl.append(text(gx, -160, 270, 30, heading, size=22, colour=colour, align="center", bold=True))
        for c in range(cells):
            sym = "%s_cell%d" % (cls, cell_no)
            cell(sym, colour)
            pl.append(clip(sym, "drop%d" % cell_no, gx + (c % 2) * 140, -124 + (c // 2) * 56))
            cell_no += 1
        words += ws
    for k, w in enumerate(words):
        sym = "%s_item%d" % (cls, k)
        grid_item(sym, w, colour)
        slot = (k * mixer(len(words))) % len(words)  # homes mixed across the groups
        pl.append(clip(sym, "drag%d" % k, -560 + (slot % 6) * 150, 0 + (slot // 6) * 58))
    if extras:
        pl.append(text(-560, 124, 140, 44, "From the lesson:", size=16, colour=SOFT, bold=True))
    for k, caption in enumerate(extras):
        sym = "%s_picture%d" % (cls, k)
        picture(sym, caption, colour)
        pl.append(clip(sym, "drag%d" % (len(words) + k), -400 + k * (PICTURE_W + 10), 118))
    pl += buttons()
    symbols[cls] = {"frames": 1, "placements": pl}


# drag8 .. drag11 of the unit 5 exercise are pictures of the lesson, not answers.
grid_drop("Symbol54copy4_238", 5, "Solid, liquid or gas?", [
    ("Solids", 4, ["rock", "ice cube", "pencil"]),
    ("Liquids", 4, ["milk", "juice", "rain"]),
    ("Gases", 4, ["steam", "air"]),
], ["a rock keeps its shape", "milk fills its glass", "air fills a balloon", "steam floats up"])
grid_drop("Symbol54copy5_189", 7, "On land or in water?", [
    ("Lives on land", 3, ["lion", "camel", "rabbit"]),
    ("Lives in water", 3, ["shark", "octopus", "whale"]),
], [])


# ---------------------------------------------------------------- group-sort

# A group's cells and the items that fill them are one size, so a placed item covers its
# cell exactly; two by two, they are wide enough for the longest word.
SORT_W, SORT_H = 265, 48


def group_sort(cls, unit, title, groups):
    colour = UNIT_COLOUR[unit]
    pl = frame(title, "Drag each thing into its group, then press Check.")
    words = []
    for g, (heading, ws) in enumerate(groups):
        gx = [-570, 10][g]
        pl.append(rect(gx, -160, 560, 156, "#f1f4f8", radius=12))
        pl.append(text(gx + 10, -154, 540, 30, heading, size=22, colour=colour, align="center", bold=True))
        for j in range(4):
            sym = "%s_cell%d%d" % (cls, g, j)
            cell(sym, colour, SORT_W, SORT_H)
            pl.append(clip(sym, "ch%d%d" % (g, j), gx + 10 + (j % 2) * (SORT_W + 10), -118 + (j // 2) * 56))
        words += ws
    size = fitting_size(words, SORT_W - 16, 21, bold=True)
    for k, w in enumerate(words):
        sym = "%s_item%d" % (cls, k)
        word_item(sym, w, colour, placed_look=False, w=SORT_W, h=SORT_H, size=size)
        slot = (k * mixer(len(words))) % len(words)
        pl.append(clip(sym, "drag%d" % k, -570 + (slot % 4) * (SORT_W + 20), 14 + (slot // 4) * 58))
    pl += buttons()
    symbols[cls] = {"frames": 1, "placements": pl}


group_sort("Symbol54copy5_194", 6, "Conductor or insulator?", [
    ("Conductors: current flows through", ["copper", "iron nail", "foil", "steel spoon"]),
    ("Insulators: current does not flow", ["rubber", "plastic", "wood", "glass"]),
])


# ---------------------------------------------------------------- line-match

# Item and target symbols of the line-match exercises, centred on their origins so that
# a line from an item's home to where it rests joins the dots.
symbols["drag_s9a"] = {"frames": 1, "placements": [ellipse(-17, -17, 34, 34, UNIT_COLOUR[9], line="#ffffff", lineWidth=3)]}
symbols["drop_s9a"] = {"frames": 1, "placements": [ellipse(-22, -22, 44, 44, "#ffffff", line=UNIT_COLOUR[9], lineWidth=3)]}
symbols["drag_s9aa"] = {"frames": 1, "placements": [ellipse(-20, -20, 40, 40, "#5bb78d", line="#ffffff", lineWidth=3)]}
symbols["drop_s9aa"] = {"frames": 1, "placements": [ellipse(-25, -25, 50, 50, "#ffffff", line="#5bb78d", lineWidth=3)]}


# The exercise placed lower on its page stands this much further down the stage, so its
# parts are raised by as much to keep the common frame.
LOW = -144


def line_match(cls, title, pairs, item_sym, target_sym, top, step, question=False, low=False):
    dy = LOW if low else 0
    pl = frame(title, "Drag the dot beside each word to the dot of its match, then press Check.", dy)
    n = len(pairs)
    answers = list(range(n))
    answers = answers[1::2] + answers[0::2]  # the answers stand in another order
    for row, k in enumerate(answers):
        y = top + dy + row * step
        pl.append(clip(target_sym, "drop%d" % k, 150, y))
        pl.append(text(190, y - 14, 360, 28, pairs[k][1], size=21, colour=INK))
    # The items after the targets, so that one lying on its target is still on top.
    for k, (word, _) in enumerate(pairs):
        y = top + dy + k * step
        pl.append(text(-560, y - 14, 250, 28, word, size=21, colour=INK, align="right", bold=True))
        pl.append(clip(item_sym, "drag%d" % k, -270, y))
    if question:
        pl.append(clip("QuestionButton", "read0", 500, -246 + dy))
    pl += buttons(dy)
    symbols[cls] = {"frames": 1, "placements": pl}


line_match("Symbol53copy15_323", "Join each machine to an example", [
    ("lever", "a seesaw"),
    ("pulley", "a flagpole rope"),
    ("wheel and axle", "a bicycle wheel"),
    ("inclined plane", "a slide in the park"),
    ("wedge", "a knife"),
    ("screw", "a jar lid"),
    ("fulcrum", "where a lever turns"),
], "drag_s9a", "drop_s9a", top=-130, step=46, question=True, low=True)
line_match("Symbol54copy_345", "Join each example to its machine", [
    ("seesaw", "lever"),
    ("ramp", "inclined plane"),
    ("flagpole", "pulley"),
    ("doorknob", "wheel and axle"),
], "drag_s9aa", "drop_s9aa", top=-120, step=80)
line_match("Symbol54copy6_356", "Join each tool to its machine", [
    ("axe", "wedge"),
    ("light bulb base", "screw"),
    ("wheelchair ramp", "inclined plane"),
], "drag_s9aa", "drop_s9aa", top=-110, step=95)


def main():
    write(OUT, dump_symbols(symbols))


if __name__ == "__main__":
    main()
