"""What the benchmarks need of the X screen and of the processes they start.

The screen is read straight through libX11 (one row of pixels per look, well under a
millisecond), so a first frame is seen when it lands rather than a screenshot later.
Every process a benchmark starts gets a session of its own and its id is written to a
file, so that the calling script can end whatever is left if a step fails midway.
"""
import ctypes
import os
import signal
import subprocess

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class Screen:
    def __init__(self):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = x11.XDefaultRootWindow(self.display)
        self.width = x11.XDisplayWidth(self.display, 0)
        self.height = x11.XDisplayHeight(self.display, 0)

    def lit(self):
        """Whether the middle row of the screen shows anything but black."""
        image = self.x11.XGetImage(self.display, self.root, 0, self.height // 2, self.width, 1, _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise RuntimeError("cannot read the screen")
        # XImage starts with four ints (width, height, xoffset, format), then the data pointer.
        data = ctypes.c_void_p.from_address(image + 16).value
        row = ctypes.string_at(data, self.width * 4)
        self.x11.XFree(data)
        self.x11.XFree(image)
        return row.count(0) != len(row)


class Processes:
    """Starts processes in sessions of their own and ends each one's whole group."""

    def __init__(self, pid_file):
        self.pid_file = pid_file
        self.running = []

    def start(self, argv, **kwargs):
        proc = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self.running.append(proc)
        self._write()
        return proc

    def _write(self):
        # Only groups still running, so that the script never signals an id used again since.
        with open(self.pid_file, "w") as f:
            f.writelines(f"{p.pid}\n" for p in self.running)

    def end(self, proc, timeout=5):
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(timeout)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            except ProcessLookupError:
                proc.wait()
        # Helpers it started (Chromium's) may outlive it in its group.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if proc in self.running:
            self.running.remove(proc)
            self._write()

    def end_all(self):
        for proc in list(self.running):
            self.end(proc)
