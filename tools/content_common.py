"""What the demo book's content tools share: the book's colours, the placement helpers
and the way a symbols file is written (a symbol's head on one line, then one placement
a line, so that a diff of the content shows what moved).

Imported by the tools beside it; not run on its own.
"""
import json

UNIT_COLOUR = {5: "#e07a2f", 6: "#d6a21e", 7: "#2f9e6e", 8: "#3b82c4", 9: "#8a5cc2"}
INK = "#2d3a48"
SOFT = "#5b6b7c"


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
