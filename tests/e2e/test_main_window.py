"""The real launcher under a private X server: its main window, its page and its exits."""
import os
import tempfile
import time
import unittest

from launcher import Launcher
from waiting import wait_until
from x11 import SCREEN_HEIGHT, SCREEN_WIDTH, Xvfb

ARTIFACTS = os.environ.get("VELLMOOR_ARTIFACTS", tempfile.gettempdir())
BACKGROUND = (20, 18, 16)


class MainWindow(unittest.TestCase):
    def setUp(self):
        self.x = Xvfb()
        self.addCleanup(self.x.close)

    def start(self, **kwargs):
        launcher = Launcher(self.x.name, **kwargs)
        self.addCleanup(launcher.stop)
        return launcher

    def test_opens_centred_paints_the_page_and_exits_0_when_closed(self):
        launcher = self.start()
        window = self.x.wait_for_window("Vellmoor Launcher")
        x, y, width, height = self.x.geometry(window)
        self.assertEqual((width, height), (1180, 740))
        # The class desktops match against the desktop entry's StartupWMClass.
        self.assertEqual(window.get_wm_class(),
                         ("example.vellmoor.launcher", "example.vellmoor.launcher"))
        # The brand mark is the window's icon: _NET_WM_ICON starts with its width and height.
        icon = window.get_full_property(self.x.x.intern_atom("_NET_WM_ICON"), 0)
        self.assertIsNotNone(icon, "the window has no icon")
        self.assertEqual(list(icon.value[:2]), [64, 64])
        # No window manager here, so no frame: the content is centred on the whole screen.
        self.assertEqual((x, y), ((SCREEN_WIDTH - 1180) // 2, (SCREEN_HEIGHT - 740) // 2))

        def painted():
            shot = self.x.screenshot((x, y, width, height))
            colours = shot.getcolors(1 << 20) or []
            return shot if len(colours) > 50 else None

        self.assertIsNotNone(wait_until(painted, timeout=30), "the page never painted")
        # And it stays painted once the page has settled: a renderer that draws nothing into
        # the window would leave a flat toolkit grey here.
        time.sleep(3)
        shot = painted()
        self.assertIsNotNone(shot, "the page was painted, then the window went blank")
        shot.save(os.path.join(ARTIFACTS, "main-window.png"))

        self.x.request_close(window)
        status, err = launcher.wait()
        self.assertEqual(status, 0, err)

    def test_background_is_the_page_colour_before_it_paints(self):
        # With scripts and pictures still loading, whatever shows is the dark background,
        # never a white flash.
        launcher = self.start()
        window = self.x.wait_for_window("Vellmoor Launcher")
        x, y, width, height = self.x.geometry(window)
        corner = self.x.screenshot((x + width - 4, y + height - 4, 2, 2)).getpixel((0, 0))
        self.assertNotEqual(corner, (255, 255, 255))
        self.x.request_close(window)
        self.assertEqual(launcher.wait()[0], 0)

    def test_without_a_display_start_up_fails_with_101_naming_what_it_tried(self):
        # The private runtime folder is the launcher's home, where no compositor listens.
        for env, names in [({}, "neither WAYLAND_DISPLAY nor DISPLAY is set"),
                           ({"WAYLAND_DISPLAY": "wayland-gone"}, "the Wayland socket {home}/wayland-gone")]:
            with self.subTest(env=env):
                launcher = Launcher(None, env=env)
                self.addCleanup(launcher.stop)
                status, err = launcher.wait()
                self.assertEqual(status, 101)
                self.assertTrue(err.startswith("error while running the Vellmoor Launcher: "), err)
                self.assertIn(names.format(home=launcher.home), err)

    def test_a_missing_web_runtime_shows_the_dialog_then_fails_with_101(self):
        empty = tempfile.mkdtemp(prefix="no-webkit-")
        launcher = self.start(env={"WEBKIT_EXEC_PATH": empty})
        dialog = self.x.wait_for_window("Error")
        self.assertTrue(launcher.running_after(0.5), "the dialog must wait for the player")
        self.x.request_close(dialog)
        status, err = launcher.wait()
        self.assertEqual(status, 101)
        self.assertIn("Failed to setup app: runtime error: Could not find the webview runtime, "
                      "make sure it is installed", err)
        self.assertNotIn("Vellmoor Launcher", [title for title, _ in self.x.windows()])


if __name__ == "__main__":
    unittest.main()
