"""The real launcher under Wine without a WebView2 runtime: it shows the missing-runtime dialog
and nothing else, the dialog's link opens the download page in the system's browser (a stand-in
that records the address) and leaves the dialog open, and ending the dialog ends the launcher
with status 101 and the start-up failure on stderr."""
import os
import subprocess
import unittest


from wine_session import DEADLINE, WindowWatch, WineSession, wait_until

LAUNCHER = os.environ["VELLMOOR_LAUNCHER"]
PROBE = os.environ["VELLMOOR_DIALOG_PROBE"]
TEMPLATE = os.environ["VELLMOOR_WINE_TEMPLATE"]

DOWNLOAD_PAGE = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/"
CONTENT = ("Could not find the WebView2 Runtime.\n"
           "\n"
           f'Make sure it is installed or download it from <a href="{DOWNLOAD_PAGE}">'
           f"{DOWNLOAD_PAGE}</a>\n"
           "\n"
           "You may have it installed on another user account, but it is not available for this "
           "one.\n")
FAILURE = ("Failed to setup app: runtime error: Could not find the webview runtime, make sure it "
           "is installed\n")
START_FAILED = 101
# Hidden windows that the system's own libraries make in any process that uses them (OLE, the
# input method); they are never shown.
SYSTEM_WINDOWS = {"IME", "OleMainThreadWndClass"}


def centre(rect):
    left, top, right, bottom = rect
    return str((left + right) // 2), str((top + bottom) // 2)


class MissingRuntime(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(TEMPLATE, PROBE)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def start(self):
        """Starts the launcher with a watch on its windows; gives the launcher's one window,
        which must be the dialog."""
        self.watch = WindowWatch(self.session)
        self.launcher = self.session.start(LAUNCHER, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.stop)
        windows = self.session.launcher_windows()
        self.assertEqual(len(windows), 1, windows)
        return windows[0]

    def stop(self):
        if self.launcher.poll() is None:
            self.launcher.kill()  # by its process id: a launcher that failed to end
            self.launcher.wait(DEADLINE)
        if self.watch.process.poll() is None:
            self.watch.stop()

    def assert_ended_as_start_failure(self):
        out, err = self.launcher.communicate(timeout=DEADLINE)
        self.assertEqual(self.launcher.returncode, START_FAILED)
        self.assertEqual(err, FAILURE)
        self.assertEqual(out, "")
        events = self.watch.stop()
        dialogs = [e for e in events if e[1:] == ("#32770", "Error")]
        self.assertEqual(len(dialogs), 1, f"the dialog is made once: {events}")
        others = [e for e in events if e[1] not in SYSTEM_WINDOWS and e[1:] != ("#32770", "Error")]
        self.assertEqual(others, [], "no launcher window, before or after the dialog")

    def test_dialog_its_link_and_ok(self):
        dialog = self.start()
        self.assertEqual(dialog["class"], "#32770")
        self.assertEqual(dialog["text"], "Error")
        visible = [c for c in dialog["children"] if c["visible"]]
        self.assertEqual([c["text"] for c in visible if c["class"] == "SysLink"], [CONTENT])
        self.assertEqual([c["text"] for c in visible if c["class"] == "Button"], ["OK"])
        self.assertTrue([c for c in visible if c["class"] == "Static" and c["icon"]],
                        "a main icon")
        # The task dialog draws a main instruction as a static text of its own; there is none.
        self.assertEqual([c["text"] for c in visible if c["class"] == "Static" and c["text"]], [])

        point = self.session.probe_json("link-point")
        self.session.xdotool("mousemove", str(point["x"]), str(point["y"]), "click", "1")
        self.assertEqual(wait_until(self.session.opened_urls), [DOWNLOAD_PAGE])
        # The link leaves the dialog as it was, and the launcher waiting in it.
        self.assertEqual(self.session.launcher_windows(), [dialog])
        self.assertIsNone(self.launcher.poll())

        (ok,) = [c for c in visible if c["class"] == "Button"]

        # A click can be lost the same way while the browser the link started takes the
        # desktop's attention (seen once in a clean run): clicked again, as a player would.
        def pressed():
            self.session.xdotool("mousemove", *centre(ok["rect"]), "click", "1")
            return wait_until(lambda: self.launcher.poll() is not None, timeout=5)

        self.assertTrue(wait_until(pressed), "OK ends the dialog")
        self.assert_ended_as_start_failure()
        self.assertEqual(self.session.opened_urls(), [DOWNLOAD_PAGE], "opened once")

    def test_close_button_ends_like_ok(self):
        self.start()
        x = self.session.x
        dialog = x.wait_for_window("Error", DEADLINE)

        # Wine's X11 driver drops a delete request that reaches a dialog still being set up (it
        # was seen once in a slow run): the request is made again, as a player clicks again,
        # until the launcher has ended or the deadline has passed.
        def closed():
            x.request_close(dialog)
            return wait_until(lambda: self.launcher.poll() is not None, timeout=5)

        self.assertTrue(wait_until(closed), "the close button ends the dialog")
        self.assert_ended_as_start_failure()


if __name__ == "__main__":
    unittest.main()
