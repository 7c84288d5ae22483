"""The real launcher under Wine past the runtime check: beside a copy of it lies a stand-in for the
WebView2 loader that finds a runtime whose web view never comes (VELLMOOR_STAND_IN=wait), so the
launcher makes its window and waits. What the Win32 half does for real is read through the probe
and the X server: the window's kind, size, centring, size limits, icon and background, closing
it, and a second start. With the stand-in's failures the start fails as a web view that cannot be
made makes it fail."""
import os
import shutil
import subprocess
import unittest

from PIL import IcoImagePlugin
from Xlib import Xatom

from wine_session import DEADLINE, WindowWatch, WineSession, wait_until

LAUNCHER = os.environ["VELLMOOR_LAUNCHER"]
PROBE = os.environ["VELLMOOR_DIALOG_PROBE"]
STAND_IN_LOADER = os.environ["VELLMOOR_STAND_IN_LOADER"]
TEMPLATE = os.environ["VELLMOOR_WINE_TEMPLATE"]
ICON_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "icons",
                         "icon.ico")

TITLE = "Vellmoor Launcher"
WINDOW_CLASS = "VellmoorLauncherWindow"
CONTENT = (1180, 740)
SMALLEST_CONTENT = (900, 600)
BACKGROUND = (20, 18, 16)
START_FAILED = 101
SECOND_START = "Vellmoor Launcher is already running: its window was brought forward\n"
NO_RUNTIME = ("Failed to setup app: runtime error: Could not find the webview runtime, make sure "
              "it is installed\n")
# Hidden windows that the system's own libraries make in any process that uses them (OLE, the
# input method); they are never shown.
SYSTEM_WINDOWS = {"IME", "OleMainThreadWndClass"}

WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_THICKFRAME = 0x00040000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_POPUP = 0x80000000
WS_CHILD = 0x40000000
WS_EX_TOPMOST = 0x00000008
WS_EX_TOOLWINDOW = 0x00000080


def size(rect):
    left, top, right, bottom = rect
    return right - left, bottom - top


def argb_pixels(image):
    return [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in image.convert("RGBA").getdata()]


def stop_watch(watch):
    """Ends a window watch once, with its pipes; gives its events."""
    events = watch.stop() if watch.process.poll() is None else []
    watch.process.stdout.close()
    return events


class LauncherWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(TEMPLATE, PROBE)
        # A Wine process that lives as long as the session: without one, the prefix's wineserver
        # and system processes end with each launcher, and a program started while they end or
        # start again can hang in Wine's own start.
        cls.keeper = WindowWatch(cls.session)
        # The launcher loads WebView2Loader.dll from its own folder: a folder of the test's own
        # with a copy of each, never the build's.
        cls.folder = os.path.join(cls.session.root, "launcher")
        os.makedirs(cls.folder)
        shutil.copy(LAUNCHER, cls.folder)
        shutil.copy(STAND_IN_LOADER, os.path.join(cls.folder, "WebView2Loader.dll"))
        cls.exe = os.path.join(cls.folder, os.path.basename(LAUNCHER))

    @classmethod
    def tearDownClass(cls):
        stop_watch(cls.keeper)
        cls.session.close()

    def run_launcher(self, stand_in="wait"):
        env = dict(self.session.env)
        if stand_in is None:
            env.pop("VELLMOOR_STAND_IN", None)
        else:
            env["VELLMOOR_STAND_IN"] = stand_in
        launcher = subprocess.Popen(["wine", self.exe], env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.end, launcher)
        return launcher

    def end(self, launcher):
        if launcher.poll() is None:
            launcher.kill()  # by its process id: a launcher that failed to end
        launcher.communicate(timeout=DEADLINE)

    def start(self, stand_in="wait"):
        """Starts the launcher; gives it and the facts of its one window."""
        launcher = self.run_launcher(stand_in)
        windows = self.session.launcher_windows()
        self.assertEqual(len(windows), 1, windows)
        return launcher, self.facts(windows[0]["handle"])

    def facts(self, handle):
        return self.session.probe_json("facts", str(handle))

    def watch(self):
        watch = WindowWatch(self.session)
        self.addCleanup(stop_watch, watch)
        return watch

    def assert_ends(self, launcher, status, err):
        out, error = launcher.communicate(timeout=DEADLINE)
        self.assertEqual((launcher.returncode, error, out), (status, err, ""))

    def test_window_as_it_opens(self):
        watch = self.watch()
        launcher, window = self.start()
        handle = window["handle"]

        self.assertEqual((window["class"], window["text"]), (WINDOW_CLASS, TITLE))
        self.assertTrue(window["visible"])
        self.assertFalse(window["iconic"] or window["zoomed"])
        style, extended = window["style"], window["exstyle"]
        for name, bit in (("title bar", WS_CAPTION), ("system menu", WS_SYSMENU),
                          ("sizing border", WS_THICKFRAME), ("minimize box", WS_MINIMIZEBOX),
                          ("maximize box", WS_MAXIMIZEBOX)):
            self.assertTrue(style & bit, f"{name}: style {style:#x}")
        self.assertFalse(style & (WS_POPUP | WS_CHILD), f"an overlapped window: {style:#x}")
        self.assertFalse(extended & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), f"{extended:#x}")

        # Wine's default 96 DPI is a scale of 1: logical pixels are physical ones.
        self.assertEqual(window["dpi"], 96)
        self.assertEqual(size(window["client"]), CONTENT)
        # Where the core's rule puts it, with the frame the window really has and the work area
        # of the primary monitor (whole pixels both; the rule divides whole numbers).
        centred = self.session.probe_json("centred", str(handle), *map(str, CONTENT))
        self.assertEqual(window["rect"][:2], [centred["x"], centred["y"]], window)

        # The X server shows the content where Win32 says it is, in the window's own colour
        # before any page paints: no web view comes.
        left, top, right, bottom = window["client"]

        def colours():
            shot = self.session.x.screenshot((left, top, right - left, bottom - top))
            return [colour for _, colour in shot.getcolors(maxcolors=1 << 16)]

        self.assertTrue(wait_until(lambda: colours() == [BACKGROUND]),
                        f"the content's colours: {colours()}")

        # Wine hands the window's big and small icons to the X server: they are the images of
        # the executable's icon 32512 at the system's icon sizes, pixel for pixel.
        x = self.session.x
        x_window = x.wait_for_window(TITLE, DEADLINE)
        icons = x_window.get_full_property(x.x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
        values = list(icons.value) if icons else []
        found = {}
        while len(values) >= 2:
            width, height = values[0], values[1]
            found[(width, height)] = values[2:2 + width * height]
            values = values[2 + width * height:]
        self.assertEqual(sorted(found), [(16, 16), (32, 32)])
        with open(ICON_FILE, "rb") as ico:
            images = IcoImagePlugin.IcoFile(ico)
            for wanted in found:
                self.assertTrue(found[wanted] == argb_pixels(images.getimage(wanted)),
                                f"the {wanted} icon is the executable's")

        # One window, made once; nothing else of the launcher's own on the desktop.
        self.assertIsNone(launcher.poll())
        events = [e for e in stop_watch(watch) if e[1] not in SYSTEM_WINDOWS]
        self.assertEqual([e for e in events if e[0] == "create"],
                         [("create", WINDOW_CLASS, TITLE)], events)

    def test_size_limits(self):
        _, window = self.start()
        handle = str(window["handle"])
        frame = (size(window["rect"])[0] - CONTENT[0], size(window["rect"])[1] - CONTENT[1])
        # Asked for less than the least, as dragging the frame inwards does: the content stops
        # at 900 x 600, with the frame around it.
        smallest = self.session.probe_json("resize", handle, "100", "100")
        self.assertEqual(size(smallest["client"]), SMALLEST_CONTENT)
        self.assertEqual(size(smallest["rect"]),
                         (SMALLEST_CONTENT[0] + frame[0], SMALLEST_CONTENT[1] + frame[1]))
        # No upper limit of its own: any size the screen has room for, and maximized.
        larger = self.session.probe_json("resize", handle, "1600", "1000")
        self.assertEqual(size(larger["rect"]), (1600, 1000))
        self.assertEqual(size(larger["client"]), (1600 - frame[0], 1000 - frame[1]))
        maximized = self.session.probe_json("show", handle, "maximize")
        self.assertTrue(maximized["zoomed"])
        work = size(maximized["work_area"])
        self.assertEqual(size(maximized["client"])[0], work[0], maximized)

    def test_closing_the_window_ends_the_launcher_with_status_0(self):
        closes = {
            "the window manager's close": lambda window: self.session.x.request_close(
                self.session.x.wait_for_window(TITLE, DEADLINE)),
            "WM_CLOSE": lambda window: self.session.probe_json("close", str(window["handle"])),
        }
        for name, close in closes.items():
            with self.subTest(name):
                launcher, window = self.start()
                close(window)
                self.assert_ends(launcher, 0, "")

    def test_second_start_brings_the_first_forward(self):
        first, window = self.start()
        handle = str(window["handle"])
        minimized = self.session.probe_json("show", handle, "minimize")
        self.assertTrue(minimized["iconic"])

        watch = self.watch()
        second = self.run_launcher()
        self.assert_ends(second, 0, SECOND_START)
        restored = wait_until(lambda: (lambda f: not f["iconic"] and f)(self.facts(handle)))
        self.assertTrue(restored, "the first window is no longer minimised")
        self.assertEqual((restored["rect"], restored["client"]), (window["rect"], window["client"]),
                         "back where it was, at its size")

        # The second start made no window, and the first one is still the only one.
        self.assertEqual([w["handle"] for w in self.session.launcher_windows()],
                         [window["handle"]])
        events = [e for e in stop_watch(watch) if e[1] not in SYSTEM_WINDOWS]
        self.assertEqual([e for e in events if e[0] == "create"], [], events)
        self.assertIsNone(first.poll())

    def test_web_view_that_cannot_be_made_fails_the_start(self):
        # The stand-in's failing modes, and the code each must be reported with.
        for stand_in, code in (("fail", "0x80004005"), ("refuse", "0x80070005")):
            with self.subTest(stand_in):
                launcher = self.run_launcher(stand_in)
                out, err = launcher.communicate(timeout=DEADLINE)
                self.assertEqual((launcher.returncode, out), (START_FAILED, ""))
                self.assertTrue(err.startswith("Failed to setup app: "), err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn(code, err)

    def test_stand_in_without_its_variable_is_no_runtime(self):
        # A launcher that found the stand-in beside it by mistake says that no runtime exists.
        launcher = self.run_launcher(stand_in=None)
        (dialog,) = self.session.launcher_windows()
        self.assertEqual((dialog["class"], dialog["text"]), ("#32770", "Error"))
        x = self.session.x
        x.request_close(x.wait_for_window("Error", DEADLINE))
        self.assert_ends(launcher, START_FAILED, NO_RUNTIME)


if __name__ == "__main__":
    unittest.main()
