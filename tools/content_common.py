"""What the demo book's content tools share: the book's colours, the placement helpers
and the way a symbols file is written (a symbol's head on one line, then one placement
a line, so that a diff of the content shows what moved).

Imported by the tools beside it; not run on its own.
"""
import json

UNIT_COLOUR = {5: "#e07a2f", 6: "#d6a21e", 7: "#2f9e6e", 8: "#3b82c4", 9: "#8a5cc2"}
INK = "#2d3a48"
SOFT = "#5b6b7c"


# Advance widths of DejaVu Sans and DejaVu Sans Bold (the renderer's faces), in thousandths
# of the text size, for the characters 32..126; any other character counts as a full em.
# Enough to choose a size that fits a box; the book's layout check measures exactly.
_ADVANCE = {
    False: [318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, 636, 636, 636, 636, 636,
            636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632, 575, 775, 752, 295,
            295, 656, 557, 863, 748, 787, 603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838,
            500, 500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612, 635, 635, 411, 521,
            392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838],
    True: [348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365, 696, 696, 696, 696, 696, 696,
           696, 696, 696, 696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775,
           637, 995, 837, 850, 733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500, 500,
           675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687, 716, 716, 493, 595, 478, 712,
           652, 924, 645, 652, 582, 712, 365, 712, 838],
}


def text_width(t, size, bold=False):
    """About how wide `t` is drawn at `size`, with a margin for hinting at small sizes."""
    table = _ADVANCE[bool(bold)]
    units = sum(table[ord(c) - 32] if 32 <= ord(c) < 127 else 1000 for c in t)
    return units * size / 1000 * 1.05 + 2


def fitting_size(words, width, largest, smallest=14, bold=False):
    """The largest size from `largest` down at which every one of `words` fits `width`."""
    size = largest
    while size > smallest and any(text_width(w, size, bold) > width for w in words):
        size -= 1
    return size


def rect(x, y, w, h, fill, **kw):
    r = {"kind": "rect", "x": x, "y": y, "w": w, "h": h, "fill": fill}
    r.update(kw)
    return r


def ellipse(x, y, w, h, fill, **kw):
    r = {"kind": "ellipse", "x": x, "y": y, "w": w, "h": h, "fill": fill}
    r.update(kw)
    return r


def text(x, y, w, h, t, size=22, colour=INK, align="left", bold=False, **kw):
    r = {"kind": "text", "x": x, "y": y, "w": w, "h": h, "text": t, "size": size, "colour": colour, "align": align}
    if bold:
        r["bold"] = True
    r.update(kw)
    return r


def dump_symbols(symbols):
    """The text of a content file holding `symbols` (name -> symbol), in their order."""
    lines = ['{', '  "symbols": {']
    items = list(symbols.items())
    for n, (name, s) in enumerate(items):
        head = {k: v for k, v in s.items() if k != "placements"}
        head_txt = json.dumps(head, ensure_ascii=False)[1:-1]
        lines.append('    %s: {%s%s"placements": [' % (json.dumps(name), head_txt, ", " if head_txt else ""))
        pl = s["placements"]
        for i, p in enumerate(pl):
            lines.append("      " + json.dumps(p, ensure_ascii=False) + ("," if i + 1 < len(pl) else ""))
        lines.append("    ]}" + ("," if n + 1 < len(items) else ""))
    lines += ['  }', '}', '']
    return "\n".join(lines)


def write(path, text_):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_)
