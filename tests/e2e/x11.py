"""A private X server for end-to-end tests, and what a window manager or a person does to
windows on it: find them, read their geometry, ask them to close, take screenshots."""
import os
import subprocess
import time

from PIL import Image
from Xlib import X, Xatom, display as xdisplay, protocol
from waiting import wait_until

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080


class Xvfb:
    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)

    def close(self):
        self.x.close()
        self.process.terminate()
        self.process.wait(10)

    # Windows

    def _title(self, window):
        try:
            name = window.get_full_property(self.x.intern_atom("_NET_WM_NAME"),
                                            self.x.intern_atom("UTF8_STRING"))
            if name:
                return name.value.decode()
            return window.get_wm_name()
        except Exception:
            return None

    def windows(self):
        """Mapped top-level windows with their titles."""
        found = []
        for window in self.x.screen().root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
            except Exception:
                continue
            title = self._title(window)
            if title is not None:
                found.append((title, window))
        return found

    def wait_for_window(self, title, timeout=30):
        found = wait_until(lambda: next((w for n, w in self.windows() if n == title), None),
                           timeout)
        if found:
            return found
        raise AssertionError(f"no window titled {title!r}; open: {[n for n, _ in self.windows()]}")

    def geometry(self, window):
        g = window.get_geometry()
        origin = window.translate_coords(self.x.screen().root, 0, 0)
        return (-origin.x, -origin.y, g.width, g.height)

    def request_close(self, window):
        """What a title bar's close button does: WM_DELETE_WINDOW."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.flush()

    def screenshot(self, box=None):
        root = self.x.screen().root
        x, y, w, h = box or (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
        raw = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")

    # Menus

    def popup_menus(self):
        """Mapped top-level windows that say they are a popup menu, as GTK's menus do."""
        kind = self.x.intern_atom("_NET_WM_WINDOW_TYPE")
        popup = self.x.intern_atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")
        found = []
        for window in self.x.screen().root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                types = window.get_full_property(kind, Xatom.ATOM)
            except Exception:
                continue
            if types and popup in types.value:
                found.append(window)
        return found
