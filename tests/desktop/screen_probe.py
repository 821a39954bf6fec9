#!/usr/bin/env python3
"""Watches a small part of the X screen closely in time, the way a user's eye would, and
drives the pointer through the XTEST extension, so that a test can tell how long after a
click the screen changed. It reads a few pixels per look (not a whole screenshot), which
takes well under a millisecond on a virtual screen.

    screen_probe.py latency X Y RX RY RW RH [TIMEOUT_MS]
        click at X,Y; print the milliseconds until the rectangle RX,RY,RWxRH differs from
        how it looked just before the click (or -1 at the timeout)
    screen_probe.py lit X Y PX PY [TIMEOUT_MS]
        click at X,Y; print the milliseconds until the pixel PX,PY changed and the
        milliseconds it then stayed changed before it looked as before again
    screen_probe.py swell X Y RX RY RW RH DURATION_MS
        move the pointer to X,Y and print, one look per line, "MS WIDTH": the width of
        what differs from the screen's colour at RX,RY within the rectangle
    screen_probe.py drag X0 Y0 X1 Y1
        press at X0,Y0, move to X1,Y1 in a few steps, release
    screen_probe.py move X Y | click X Y

Uses libX11 and libXtst (Debian: libx11-6, libxtst6, which xdotool needs too).
"""
import ctypes
import ctypes.util
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
_display = None


def _open():
    """The display named by DISPLAY, opened on first use."""
    global _display
    if _display is None:
        _display = x11.XOpenDisplay(None)
        if not _display:
            sys.exit("screen_probe: cannot open the display")
    return _display


def _read(x, y, w, h):
    """The rectangle's pixels as bytes, with the image's bytes per line and per pixel."""
    d = _open()
    img = x11.XGetImage(d, x11.XDefaultRootWindow(d), x, y, w, h, ALL_PLANES, ZPIXMAP)
    if not img:
        sys.exit("screen_probe: cannot read the screen")
    im = img.contents
    line, step = im.bytes_per_line, im.bits_per_pixel // 8
    raw = ctypes.string_at(im.data, line * h)
    x11.XDestroyImage(img)
    return raw, line, step


def grab_raw(x, y, w, h):
    """The rectangle's pixels as bytes, to compare one look with another."""
    return _read(x, y, w, h)[0]


def grab(x, y, w, h):
    """The rectangle as rows of 0xRRGGBB values (24- or 32-bit screens)."""
    raw, bytes_per_line, step = _read(x, y, w, h)
    rows = []
    for r in range(h):
        line = raw[r * bytes_per_line: r * bytes_per_line + w * step]
        rows.append([int.from_bytes(line[i * step: i * step + 3], "little") for i in range(w)])
    return rows


def now_ms():
    return time.monotonic() * 1000.0


def move(x, y):
    xtst.XTestFakeMotionEvent(_open(), -1, int(x), int(y), 0)
    x11.XSync(_open(), 0)


def button(press):
    xtst.XTestFakeButtonEvent(_open(), 1, 1 if press else 0, 0)
    x11.XSync(_open(), 0)


def click(x, y):
    move(x, y)
    time.sleep(0.03)  # the program sees the pointer arrive before the press
    button(True)
    button(False)


def latency(x, y, rx, ry, rw, rh, timeout_ms=3000):
    move(x, y)
    time.sleep(0.05)
    before = grab_raw(rx, ry, rw, rh)
    button(True)
    t0 = now_ms()
    button(False)
    while now_ms() - t0 < timeout_ms:
        if grab_raw(rx, ry, rw, rh) != before:
            return now_ms() - t0
        time.sleep(0.001)
    return -1


def lit(x, y, px, py, timeout_ms=6000):
    move(x, y)
    time.sleep(0.05)
    idle = grab_raw(px, py, 1, 1)
    button(True)
    t0 = now_ms()
    button(False)
    t_on = t_off = None
    while now_ms() - t0 < timeout_ms:
        same = grab_raw(px, py, 1, 1) == idle
        if t_on is None and not same:
            t_on = now_ms()
        elif t_on is not None and same:
            t_off = now_ms()
            break
        time.sleep(0.002)
    if t_on is None:
        return -1, -1
    return t_on - t0, (t_off - t_on) if t_off is not None else -1


def width_of(rows, background):
    cols = [i for i in range(len(rows[0])) if any(r[i] != background for r in rows)]
    return cols[-1] - cols[0] + 1 if cols else 0


def swell(x, y, rx, ry, rw, rh, duration_ms):
    background = grab(rx, ry, 1, 1)[0][0]
    t0 = now_ms()
    move(x, y)
    out = []
    while now_ms() - t0 < duration_ms:
        out.append((now_ms() - t0, width_of(grab(rx, ry, rw, rh), background)))
        time.sleep(0.005)
    return out


def drag(x0, y0, x1, y1):
    move(x0, y0)
    time.sleep(0.05)
    button(True)
    steps = 8
    for i in range(1, steps + 1):
        time.sleep(0.02)
        move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
    time.sleep(0.05)
    button(False)


def main(argv):
    cmd, args = argv[1], [int(float(a)) for a in argv[2:]]
    if cmd == "latency":
        print(f"{latency(*args):.1f}")
    elif cmd == "lit":
        on, stayed = lit(*args)
        print(f"{on:.1f} {stayed:.1f}")
    elif cmd == "swell":
        for t, w in swell(*args):
            print(f"{t:.1f} {w}")
    elif cmd == "drag":
        drag(*args)
    elif cmd == "move":
        move(*args)
    elif cmd == "click":
        click(*args)
    else:
        sys.exit("screen_probe: unknown command " + cmd)


if __name__ == "__main__":
    main(sys.argv)
