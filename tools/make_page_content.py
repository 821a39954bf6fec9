#!/usr/bin/env python3
"""Lays out the lesson pages of the demo book and writes them as content.

    tools/make_page_content.py [APP_DIR]

Writes content/pages.json (the buttons and boxes every page shares) and
content/pages5.json ... pages9.json (each unit's pages and their holders), and places
the holders on the unit pagers' frames in content/unit5.json ... unit9.json, replacing
the holder lines this tool wrote before and leaving every other line alone. Run it
again after changing a text or a place below; the page tests check the result against
the page classes.

A page's buttons are its words: one paragraph button per paragraph (with the box drawn
round that paragraph), one read button per word card.
"""
import json
import os
import re
import sys

from content_common import dump_symbols, fitting_size, write

APP = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(APP, "content")

# ---------------------------------------------------------------------------- the pages
# The words pages' line: only each word's play button speaks, not the word itself.
WORDS_INTRO = "Press ▶ beside a word to hear it."

# symbol: unit, where (pager frame, holder frame, "full" | "left" | "right"), heading,
# intro (pages without paragraphs), paragraphs, words, workbook button, and example lines
# (named text fields that no code reads or writes).
P = {}


def page(symbol, unit, pager_frame, holder_frame, heading, paragraphs=(), words=(), intro=None,
         half="full", workbook=False, fields=()):
    P[symbol] = dict(unit=unit, pager_frame=pager_frame, holder_frame=holder_frame, half=half, heading=heading,
                     intro=intro, paragraphs=list(paragraphs), words=list(words), workbook=workbook,
                     fields=list(fields))


# Unit 5: Solids, Liquids, and Gases
page("Symbol54copy37__unit5_12", 5, 1, 1, "Words to Know", intro=WORDS_INTRO,
     words=["solid", "liquid", "gas", "matter", "melt", "freeze", "boil", "steam"])
page("Symbol54copy_22", 5, 2, 1, "What Is Matter?",
     ["Matter is anything that takes up space and has mass. Your desk, the water you drink and the air you "
      "breathe are all made of matter."],
     ["mass", "space", "air"])
page("Symbol53copy5_35", 5, 3, 1, "Three States of Matter",
     ["Matter can be a solid, a liquid or a gas. A solid keeps its shape. A liquid takes the shape of its "
      "container. A gas spreads out to fill any space it is in."],
     ["rock", "ice", "milk", "juice", "oxygen", "balloon", "bubble"], workbook=True)
page("Symbol53copy4_137", 5, 4, 1, "Solids",
     ["A solid has a shape of its own and a volume that does not change. The tiny particles in a solid are "
      "packed tightly together and only shake in place."],
     ["wood", "metal", "glass", "brick", "shape", "volume", "particle"])
page("Symbol53copy7_52", 5, 5, 1, "Liquids",
     ["A liquid has a fixed volume but no shape of its own.",
      "Pour water from a glass into a bowl: the amount stays the same while the shape changes.",
      "The particles of a liquid slide past one another, so a liquid can flow."],
     ["pour", "flow", "container"], fields=[("inPut0", "water poured into a bowl"), ("inPut1", "milk in a jug"),
                                     ("inPut2", "honey on a spoon")])
page("Symbol53copy6_66", 5, 6, 1, "Gases",
     ["A gas has no shape and no fixed volume of its own.",
      "Its particles move quickly and spread far apart.",
      "A gas fills whatever container it is in.",
      "Air is a mixture of gases, such as nitrogen and oxygen.",
      "We cannot see most gases, but we feel air move as wind."],
     ["wind", "nitrogen", "spread", "mixture", "tire"],
     fields=[("inPut2", "air in a bicycle tire"), ("inPut3", "steam over a kettle"),
             ("inPut4", "helium in a party balloon")])
page("Symbol53copy8_101", 5, 7, 1, "Measuring Matter",
     ["We measure mass with a balance. Mass is the amount of matter in an object.",
      "We measure the volume of a liquid with a measuring cup or a graduated cylinder."],
     ["balance", "cylinder"])
page("Symbol53copy_112", 5, 8, 1, "Changing States",
     ["Heating or cooling can change matter from one state to another. Ice melts into water, water boils "
      "into steam, and steam condenses back into drops of water."],
     ["heat", "cool", "melting", "freezing", "boiling", "condense", "evaporate", "puddle", "kettle"],
     workbook=True)
page("Symbol53copy10_153", 5, 9, 1, "Melting and Freezing",
     ["When a solid is heated it melts into a liquid. When a liquid loses heat it freezes into a solid. "
      "Water freezes at zero degrees Celsius."],
     ["ice cube", "candle", "butter", "chocolate", "thermometer"])
page("Symbol53copy7_167", 5, 10, 1, "Evaporation and Condensation",
     ["When water is heated, its particles move faster and escape into the air as water vapor. This is "
      "evaporation.",
      "When water vapor cools, it turns back into tiny drops of liquid. This is condensation, like the drops "
      "on a cold glass."],
     ["vapor", "cloud", "dew", "fog", "drop", "sun", "mirror", "window", "lid", "rain"])
page("Symbol53copy9_190", 5, 11, 2, "Mixtures",
     ["A mixture is two or more kinds of matter put together. Sand and water make a mixture, and a filter "
      "can separate them again."],
     ["sand", "filter", "salt"])
page("Symbol54copy_216", 5, 12, 1, "Solutions",
     ["In a solution one kind of matter dissolves evenly in another. Salt dissolves in water; when the water "
      "evaporates, the salt is left behind."],
     ["dissolve", "sugar", "stir", "lemonade", "solution", "crystal"])

# Unit 6: Circuits and Conductors
page("Symbol53copy3_97", 6, 1, 1, "Electricity Around Us",
     ["Electricity lights our homes, runs our computers and keeps our food cold.",
      "Electric charge that flows along a path is called an electric current."],
     ["lamp", "computer", "refrigerator"], workbook=True)
page("Symbol54copy37_14", 6, 2, 1, "Words to Know", intro=WORDS_INTRO,
     words=["circuit", "current", "battery", "wire", "switch", "bulb", "conductor", "insulator", "charge",
            "magnet", "motor", "energy"])
page("Symbol54copy3_28", 6, 3, 1, "Static Electricity",
     ["Rub a balloon on your hair and it sticks to the wall. Charges that build up on an object are called "
      "static electricity."],
     ["balloon", "spark"])
page("Symbol54copy_39", 6, 4, 1, "Lightning",
     ["Lightning is a giant spark of static electricity. It jumps between clouds or from a cloud to the "
      "ground."],
     ["lightning", "thunder", "storm", "lightning rod"])
page("Symbol54copy2_80", 6, 5, 1, "Current Electricity",
     ["Current electricity is a steady flow of charge.",
      "A battery pushes the charge along a wire to the place where it is used."],
     ["flow", "push"])
page("Symbol53copy5_89", 6, 6, 1, "A Simple Circuit",
     ["A circuit is a closed path that an electric current can follow.",
      "A simple circuit has a battery, wires and a bulb.",
      "If the path is broken, the current stops and the bulb goes out."],
     ["closed", "open", "path", "bulb", "battery"])
page("Symbol53copy_118", 6, 7, 1, "Switches",
     ["A switch opens or closes a circuit. When the switch is on, the path is closed and the current flows; "
      "when it is off, the path is open."],
     ["switch", "on", "off", "button", "doorbell", "flashlight"])
page("Symbol53copy_128", 6, 8, 2, "Series Circuits",
     ["In a series circuit the current follows a single path. If one bulb burns out, all the bulbs go "
      "dark."],
     ["series", "single path", "string of lights"])
page("Symbol53copy2_150", 6, 9, 1, "Parallel Circuits",
     ["In a parallel circuit the current has more than one path. If one bulb goes out, the others stay "
      "lit."],
     ["parallel", "branch"])
page("Symbol54copy4_154", 6, 10, 1, "Conductors and Insulators",
     ["Conductors let an electric current pass easily; most metals are good conductors. Insulators such as "
      "rubber, plastic and wood block the current."],
     ["copper", "rubber", "plastic", "wood", "metal spoon"])

# Unit 7: Habitats
page("Symbol3_un7_2_13", 7, 1, 1, "Words to Know", intro=WORDS_INTRO,
     words=["habitat", "ecosystem", "desert", "forest", "ocean", "pond", "grassland", "tundra", "food chain",
            "predator", "prey"])
page("Symbol53copy2_92", 7, 2, 1, "What Is a Habitat?",
     ["A habitat is the place where a plant or an animal lives. It gives living things the food, water and "
      "shelter they need."],
     ["food", "water", "shelter"])
page("Symbol53copy6_98", 7, 3, 1, "Living and Nonliving", intro="A habitat has living and nonliving parts.",
     words=["plant", "animal", "soil", "rock", "sunlight", "air"])
page("Symbol53copy7_28", 7, 4, 1, "Forests",
     ["Forests have many tall trees. Squirrels, owls and deer find food and shelter among the trunks and "
      "branches."],
     ["squirrel", "owl", "deer"])
page("Symbol53copy8_40", 7, 5, 1, "Deserts",
     ["Deserts get very little rain. A cactus stores water in its thick stem, and many desert animals come "
      "out only at night, when it is cool."],
     ["cactus", "camel", "lizard", "snake", "sand dune", "scorpion", "oasis"])
page("Symbol53copy9_un7_49", 7, 6, 1, "Oceans",
     ["Oceans cover most of Earth. Fish, whales and seaweed live in the salty water, and coral reefs give "
      "shelter to thousands of kinds of animals."],
     ["fish", "whale", "seaweed", "coral", "shark", "crab"])
page("Symbol53copy10_66", 7, 7, 1, "Ponds and Wetlands",
     ["A pond is a small body of fresh water. Frogs, ducks and water lilies live in it and around it."],
     ["frog", "duck", "water lily", "reed", "turtle", "dragonfly"], workbook=True)
page("Symbol53copy11_76", 7, 8, 1, "Grasslands", intro="Grasslands are wide open lands covered with grass.",
     words=["zebra", "lion", "bison"])
page("Symbol53copy7_107", 7, 9, 1, "The Arctic Tundra",
     ["The tundra is cold and windy, and the ground stays frozen for most of the year. Polar bears have thick "
      "fur to keep warm."],
     ["polar bear"])
page("Symbol53copy5_109", 7, 10, 1, "Adapting to a Habitat",
     ["An adaptation is a body part or a behavior that helps a living thing survive in its habitat, such as "
      "the long neck of a giraffe or the webbed feet of a duck."])
page("Symbol53copy8_134", 7, 11, 1, "Food Chains",
     ["A food chain shows how energy passes from one living thing to another.",
      "Plants make their own food from sunlight; animals eat plants or other animals."],
     ["grass", "grasshopper", "mouse", "snake", "hawk"])
page("Symbol53copy14_111", 7, 12, 1, "Producers and Consumers",
     ["Producers, such as plants, make their own food.",
      "Consumers eat other living things to get energy.",
      "Decomposers, such as mushrooms and worms, break down dead plants and animals."],
     ["decomposer"])
page("Symbol53copy15_114", 7, 23, 1, "Review: Habitats", intro="Say the name of each habitat.",
     words=["forest", "desert", "ocean", "tundra"])
page("Symbol3co_un7_12_152", 7, 24, 2, "Review: Changing Habitats",
     ["Floods, fires and people can change a habitat. When a habitat changes, some living things move away, "
      "some adapt and some cannot survive."],
     ["flood", "fire", "drought", "pollution", "recycle"], workbook=True)

# Unit 8: Earth Patterns and Cycles
page("Symbol53copy3_17", 8, 1, 1, "Earth in Space", intro="Earth is a planet that travels around the Sun.",
     words=["Earth", "Sun"])
page("Symbol3copy18_8", 8, 2, 3, "Words to Know", intro=WORDS_INTRO,
     words=["rotation", "revolution", "axis", "orbit", "season", "moon phase", "water cycle"])
page("Symbol53copy14_114", 8, 3, 1, "Day and Night",
     ["Earth spins on its axis once every 24 hours. The side facing the Sun has day; the side facing away "
      "from it has night."],
     ["day", "night", "spin"])
page("Symbol53copy6_50", 8, 4, 1, "The Seasons",
     ["Earth's axis is tilted.",
      "As Earth travels around the Sun, the half tilted toward the Sun has summer and the half tilted away "
      "has winter.",
      "One full trip around the Sun takes a year."],
     ["spring", "summer", "autumn", "winter", "tilt", "year", "warm", "cold", "equator"], workbook=True)
page("Symbol53copy6_69", 8, 5, 1, "The Moon",
     ["The Moon travels around Earth about once a month.",
      "The Moon makes no light of its own; it reflects sunlight.",
      "As it moves, we see more or less of its lit side.",
      "These shapes are called the phases of the Moon.",
      "The pattern repeats about every 29 and a half days."],
     ["new moon", "crescent", "first quarter", "gibbous", "full moon", "last quarter", "crater", "reflect",
      "month", "telescope"])
page("Symbol53copy2_29", 8, 6, 2, "Shadows",
     ["A shadow forms where an object blocks the light.",
      "In the morning and the evening shadows are long; at noon they are short.",
      "Shadows change as Earth turns through the day."],
     ["shadow", "morning", "noon", "evening", "sundial", "light", "object"])
page("Symbol53copy10_89", 8, 7, 1, "The Water Cycle",
     ["Water moves again and again between the land, the oceans and the air.",
      "The Sun warms the water, which evaporates and rises as vapor.",
      "The vapor cools, forms clouds and falls back as rain or snow."],
     ["evaporation", "condensation", "precipitation", "cloud", "rain", "snow", "river", "lake", "ocean"])
page("Symbol53copy8_118", 8, 8, 1, "Weather",
     ["Weather is what the air is like at one place and time: hot or cold, wet or dry, calm or windy.",
      "Scientists measure the weather with tools and look for patterns in it."],
     ["thermometer", "rain gauge", "wind vane", "anemometer", "sunny", "cloudy", "rainy", "windy", "forecast"],
     workbook=True)
page("Symbol53copy11_104", 8, 9, 1, "Rocks and Soil", intro="Earth's land is made of rock and soil.",
     words=["rock", "soil", "sand", "clay"])
page("Symbol3copy11_131", 8, 21, 2, "Review: Patterns in the Sky",
     ["Day and night, the seasons and the phases of the Moon all repeat in patterns.",
      "Because they repeat, we can predict when they will happen again."],
     ["pattern", "predict", "sunrise", "sunset", "star", "planet", "calendar", "cycle", "repeat", "hour",
      "week"], workbook=True)

# Unit 9: Simple Machines
page("Symbol3copy8_8", 9, 1, 1, "Words to Know", intro=WORDS_INTRO,
     words=["force", "work", "lever", "pulley", "wheel and axle"])
page("Symbol53copy8_15", 9, 2, 1, "Force and Work",
     ["A force is a push or a pull. Work is done when a force moves an object over a distance."],
     ["push", "pull", "distance", "move", "effort"])
page("Symbol53copy13_40", 9, 3, 1, "Levers",
     ["A lever is a bar that turns on a point called the fulcrum.",
      "You push down on one end: that push is the effort.",
      "The other end lifts the load.",
      "A fulcrum close to the load makes lifting easier.",
      "A seesaw, a crowbar and a bottle opener are levers."],
     ["bar", "fulcrum", "load", "seesaw", "crowbar", "bottle opener"])
page("Symbol53copy19_123", 9, 4, 1, "Pulleys",
     ["A pulley is a wheel with a rope around it.",
      "Pulling down on the rope lifts the load up.",
      "A fixed pulley changes the direction of a force.",
      "Several pulleys together make a heavy load easier to lift."],
     ["wheel", "rope", "flagpole", "crane", "well", "lift", "direction"])
page("Symbol53copy9_31", 9, 5, 1, "Wheel and Axle",
     ["A wheel and axle is a wheel fixed to a rod called an axle.",
      "Turning the wheel turns the axle, as in a doorknob or a steering wheel."], half="left")
page("Symbol53copy12_34", 9, 5, 2, "Inclined Plane",
     ["An inclined plane is a flat, sloping surface. A ramp lets you move a load up with less force."],
     ["ramp"], half="right")
page("Symbol53copy16_330", 9, 6, 1, "Wedge",
     ["A wedge is two inclined planes back to back.",
      "It splits things or cuts them apart.",
      "An axe and a knife are wedges."],
     ["axe"], half="left")
page("Symbol53copy21_238", 9, 6, 2, "Screw",
     ["A screw is an inclined plane wrapped around a post. Turning it drives it into wood or holds a lid "
      "tight."],
     ["screw", "jar lid", "bolt", "spiral", "thread"], half="right")
page("Symbol53copy20_187", 9, 7, 1, "Machines Make Work Easier",
     ["Simple machines change the size or the direction of a force.",
      "They let us do work with less effort."],
     ["lever", "pulley", "wheel", "axle", "ramp", "wedge", "screw", "effort", "load"], workbook=True)
page("Symbol53copy23_291", 9, 19, 1, "Review: Simple Machines",
     ["Every simple machine helps us push, pull or lift."],
     ["lift", "cut", "turn", "slide"], half="left", workbook=True)
page("Symbol53copy14_83", 9, 19, 2, "Review: Around the House",
     ["Look for simple machines at home."],
     ["scissors", "broom", "faucet", "zipper", "stapler", "tongs", "door"], half="right")
page("Symbol53copy22_256", 9, 20, 1, "Compound Machines",
     ["A compound machine is two or more simple machines working together. A bicycle uses wheels and axles, "
      "levers, and a chain over gears."],
     ["bicycle", "gear", "chain", "pedal", "brake", "wheelbarrow", "can opener", "scissors"])

# ---------------------------------------------------------------------------- the look
INK = "#1f2d3d"
TEXT = "#2d3b4a"
ICON_COLOURS = ["#3b7dd8", "#2f9e6e", "#e76f51", "#8e5bd0", "#f4a261", "#2a9d8f", "#d64f7a", "#6c8a1f"]
TOP, BOTTOM = 214, 600  # the page's area under its heading, above the pager's arrows
WORD_GAP = 12  # between a word's box and its play button


def rect(x, y, w, h, **kw):
    return dict(kind="rect", x=x, y=y, w=w, h=h, **kw)


def text(x, y, w, h, t, size, colour=TEXT, **kw):
    return dict(kind="text", x=x, y=y, w=w, h=h, text=t, size=size, colour=colour, **kw)


def shared_symbols(box_sizes):
    s = {
        # Read button: frame 1 idle, frame 2 lit; the timeline rests on either.
        "ReadButton": {"frames": 2, "stops": [1, 2], "placements": [
            dict(kind="ellipse", x=0, y=0, w=40, h=40, fill="#dbe9f7", line="#3b7dd8", lineWidth=2, frames=1),
            text(0, 9, 40, 24, "▶", 18, "#3b7dd8", align="center", frames=1),
            dict(kind="ellipse", x=0, y=0, w=40, h=40, fill="#ffb703", line="#e76f00", lineWidth=3, frames=[2, 2]),
            text(0, 9, 40, 24, "▶", 18, "#ffffff", align="center", bold=True, frames=[2, 2]),
        ]},
        "ParButton": {"frames": 2, "stops": [1, 2], "placements": [
            rect(0, 0, 44, 44, fill="#e3f1e8", line="#2f9e6e", lineWidth=2, radius=10, frames=1),
            text(0, 8, 44, 28, "¶", 22, "#2f9e6e", align="center", bold=True, frames=1),
            rect(0, 0, 44, 44, fill="#ffb703", line="#e76f00", lineWidth=3, radius=10, frames=[2, 2]),
            text(0, 8, 44, 28, "¶", 22, "#ffffff", align="center", bold=True, frames=[2, 2]),
        ]},
        "WorkbookButton": {"frames": 1, "placements": [
            rect(0, 0, 190, 44, fill="#2f9e6e", line="#ffffff", lineWidth=2, radius=22),
            text(0, 10, 190, 26, "Workbook ▸", 20, "#ffffff", align="center", bold=True),
        ]},
    }
    for w, h in sorted(box_sizes):
        s[box_name(w, h)] = {"frames": 1, "placements": [
            rect(0, 0, w, h, fill="#ffe08a55", line="#f0a500", lineWidth=3, radius=8)]}
    return s


def box_name(w, h):
    return "ParagraphBox%dx%d" % (w, h)


def icon(x, y, size, word, i):
    colour = ICON_COLOURS[i % len(ICON_COLOURS)]
    shape = dict(kind="ellipse" if i % 2 == 0 else "rect", x=x, y=y, w=size, h=size, fill=colour)
    if shape["kind"] == "rect":
        shape["radius"] = size // 5
    return [shape, text(x, y + size * 0.22, size, size * 0.6, word[0].upper(), int(size * 0.45), "#ffffff",
                        align="center", bold=True)]


def layout(symbol, p, boxes):
    """The placements of one page, in stage coordinates (its holder stands at the origin)."""
    half = p["half"]
    left = {"full": 72, "left": 72, "right": 672}[half]
    right = {"full": 1216, "left": 612, "right": 1216}[half]
    out = []
    if half == "right":
        out.append(rect(642, 168, 2, 420, fill="#c9d6e3"))  # the fold between two half pages
    wb_w = 190 if p["workbook"] else 0
    out.append(text(left, 164, right - left - wb_w - 16, 36, p["heading"], 26 if half == "full" else 22, INK,
                    bold=True))
    if p["workbook"]:
        out.append(dict(symbol="WorkbookButton", name="Wb_Btn", x=right - 190, y=160))
    top = TOP
    if p["intro"]:
        out.append(text(left, top - 6, right - left, 30, p["intro"], 20))
        top += 40

    n_par, n_words = len(p["paragraphs"]), len(p["words"])
    side = half == "full" and n_par > 0 and n_words > 0
    # Word cards: beside the paragraphs on a full page, else under them (or alone).
    card_h = 62 if (side or half != "full") else 84
    ic = 40 if card_h == 62 else 56
    largest = 20 if card_h == 62 else 24

    def word_w(words_left, cols):
        # A word's box runs from beside its icon to a gap short of its play button.
        return (right - words_left) // cols - ic - 10 - 56 - WORD_GAP

    if side:
        par_right, words_left, cols = 680, 724, 2
        if fitting_size(p["words"], word_w(words_left, cols), largest, bold=True) < largest:
            par_right, words_left = 600, 640  # long words: a wider column of cards
    else:
        par_right, words_left = right, left
        cols = 2 if half != "full" else (2 if n_words <= 4 else 3)
    # Every word of a page at one size: the largest at which the longest still fits.
    word_size = fitting_size(p["words"], word_w(words_left, cols), largest, bold=True)
    rows = -(-n_words // cols) if n_words else 0
    if n_par:
        space = BOTTOM - top
        if not side and n_words:
            space -= rows * card_h + 12
        gap = 10
        size = 20 if n_par <= 2 else 18
        bw = par_right - (left + 52)
        per_line = max(1, int((bw - 24) / (size * 0.56)))
        heights = [max(60, int(-(-len(t) // per_line) * size * 1.35) + 24) for t in p["paragraphs"]]
        fit = space - gap * (n_par - 1)
        if sum(heights) > fit:
            heights = [h * fit // sum(heights) for h in heights]
        y = top
        for i, (para, slot) in enumerate(zip(p["paragraphs"], heights)):
            boxes.add((bw, slot))
            out.append(dict(symbol=box_name(bw, slot), name="box%d" % i, x=left + 52, y=y))
            out.append(text(left + 64, y + 10, bw - 24, slot - 16, para, size))
            out.append(dict(symbol="ParButton", name="par%d" % i, x=left, y=y + (slot - 44) // 2))
            y += slot + gap
        top = y + 2 if not side else top
    if n_words:
        width = (right - words_left) // cols
        for i, word in enumerate(p["words"]):
            cx = words_left + (i % cols) * width
            cy = top + (i // cols) * card_h
            out += icon(cx, cy + (card_h - 8 - ic) // 2, ic, word, i)
            out.append(text(cx + ic + 10, cy + (card_h - 8) // 2 - 13, word_w(words_left, cols), 28, word, word_size,
                            INK, bold=True))
            out.append(dict(symbol="ReadButton", name="read%d" % i, x=cx + width - 56,
                            y=cy + (card_h - 8 - 40) // 2))
    if p["fields"]:
        # More examples, printed as a short list (the book takes no typing).
        y = top + rows * card_h + 6
        out.append(text(words_left, y, right - words_left, 26, "More examples:", 18, INK, bold=True))
        y += 32
        for name, example in p["fields"]:
            out.append(dict(kind="ellipse", x=words_left + 4, y=y + 9, w=10, h=10, fill=ICON_COLOURS[0]))
            out.append(dict(kind="text", name=name, x=words_left + 24, y=y, w=right - words_left - 40, h=28,
                            text=example, size=18, colour=TEXT))
            y += 34
    return out


def holder_name(p):
    suffix = "b" if p["half"] == "right" else ""
    return "PageHolder%d_%02d%s" % (p["unit"], p["pager_frame"], suffix)


def holder_symbol(symbol, p):
    k = p["holder_frame"]
    # A holder of k frames plays on to its frame k and rests there; the page stands on that frame
    # only, so its names always carry k.
    s = {"frames": k, "placements": [{"symbol": symbol, "name": "page", "frames": [k, k]} if k > 1 else
                                     {"symbol": symbol, "name": "page"}]}
    if k > 1:
        s["stops"] = [k]
    return s


def with_holders(raw, pages):
    """The pager's file with this unit's holder lines where they stood before, or else
    just under its tabs and arrows, so that a second run changes nothing else."""
    old = [l for l in raw.split("\n")]
    first = next((i for i, l in enumerate(old) if '"symbol": "PageHolder' in l), None)
    lines = [l for l in old if '"symbol": "PageHolder' not in l]
    if first is not None:
        at = first
    else:
        at = next(i for i, l in enumerate(lines) if '"name": "btn0"' in l)
    indent = re.match(r"\s*", lines[at]).group(0)
    new = []
    for symbol, p in sorted(pages, key=lambda sp: (sp[1]["pager_frame"], sp[1]["half"] == "right")):
        name = "holder2" if p["half"] == "right" else "holder"
        new.append(indent + json.dumps({"symbol": holder_name(p), "name": name, "frames": p["pager_frame"]}) + ",")
    lines[at:at] = new
    return "\n".join(lines)


def place_holders(unit, pages):
    path = os.path.join(CONTENT, "unit%d.json" % unit)
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    write(path, with_holders(raw, pages))


def include(files):
    path = os.path.join(CONTENT, "book.json")
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    book = json.loads(raw)
    missing = [f for f in files if f not in book["include"]]
    if not missing:
        return
    # Adds the names to the include list in place, leaving the rest of the file as it is.
    m = re.search(r'("include"\s*:\s*\[)([^\]]*)\]', raw)
    items = m.group(2).rstrip()
    joined = items + ", " + ", ".join(json.dumps(f) for f in missing)
    write(path, raw[:m.start()] + m.group(1) + joined + "]" + raw[m.end():])


def main():
    boxes = set()
    by_unit = {}
    for symbol, p in P.items():
        by_unit.setdefault(p["unit"], []).append((symbol, p))
    files = ["pages.json"]
    unit_symbols = {}
    for unit, pages in sorted(by_unit.items()):
        symbols = {}
        for symbol, p in pages:
            symbols[symbol] = {"frames": 1, "placements": layout(symbol, p, boxes)}
        for symbol, p in pages:
            symbols[holder_name(p)] = holder_symbol(symbol, p)
        unit_symbols[unit] = symbols
    write(os.path.join(CONTENT, "pages.json"), dump_symbols(shared_symbols(boxes)))
    for unit, symbols in unit_symbols.items():
        name = "pages%d.json" % unit
        write(os.path.join(CONTENT, name), dump_symbols(symbols))
        files.append(name)
        place_holders(unit, by_unit[unit])
    include(files)


if __name__ == "__main__":
    main()
