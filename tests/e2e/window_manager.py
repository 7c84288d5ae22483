"""A real window manager on the test's X server, and what a player does through it: keys and
clicks sent with XTEST, and the window states the manager keeps in _NET_WM_STATE."""
import os
import shutil
import subprocess
import tempfile
import time

from Xlib import X, XK
from Xlib.ext import xtest
from waiting import wait_until


class WindowManager:
    """Openbox with its stock configuration, started and stopped by its own pid."""

    def __init__(self, x):
        self.x = x
        self.home = tempfile.mkdtemp(prefix="vellmoor-wm-")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": x.name,
                       "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                       "XDG_CACHE_HOME": os.path.join(self.home, "cache")}
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check = x.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        if not wait_until(lambda: x.x.screen().root.get_full_property(check, X.AnyPropertyType),
                          timeout=20):
            raise AssertionError("the window manager did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.home, ignore_errors=True)

    # Managed windows: the clients the manager lists, not its frames.

    def clients(self):
        """The windows the manager lists, with their titles."""
        atom = self.x.x.intern_atom("_NET_CLIENT_LIST")
        listed = self.x.x.screen().root.get_full_property(atom, X.AnyPropertyType)
        windows = [self.x.x.create_resource_object("window", window_id)
                   for window_id in (listed.value if listed else [])]
        return [(self.x._title(window), window) for window in windows]

    def client(self, title, timeout=30):
        def listed_window():
            return next((window for name, window in self.clients() if name == title), None)

        found = wait_until(listed_window, timeout)
        if found:
            return found
        raise AssertionError(f"the window manager lists no window titled {title!r}")

    def is_fullscreen(self, window):
        state = window.get_full_property(self.x.x.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
        return self.x.x.intern_atom("_NET_WM_STATE_FULLSCREEN") in (state.value if state else [])

    def wait_fullscreen(self, window, wanted, timeout=10):
        wait_until(lambda: self.is_fullscreen(window) == wanted, timeout, step=0.05)
        return self.is_fullscreen(window)

    def is_active(self, window):
        active = self.x.x.screen().root.get_full_property(
            self.x.x.intern_atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return bool(active) and active.value[0] == window.id

    def wait_active(self, window, timeout=10):
        return wait_until(lambda: self.is_active(window), timeout, step=0.05)

    # Input, as from the keyboard and mouse.

    def press(self, key_name):
        code = self.x.x.keysym_to_keycode(XK.string_to_keysym(key_name))
        xtest.fake_input(self.x.x, X.KeyPress, code)
        xtest.fake_input(self.x.x, X.KeyRelease, code)
        self.x.x.sync()

    def click(self, window):
        x, y, width, height = self.x.geometry(window)
        xtest.fake_input(self.x.x, X.MotionNotify, x=x + width // 2, y=y + height // 2)
        self.x.x.sync()
        time.sleep(0.1)
        xtest.fake_input(self.x.x, X.ButtonPress, 1)
        xtest.fake_input(self.x.x, X.ButtonRelease, 1)
        self.x.x.sync()
