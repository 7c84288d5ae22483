"""What Orca itself says of the real launcher: Orca and its speech server on the test's private
display, session bus and accessibility bus (orca_session.py), the launcher driven with keys
sent with XTEST under Openbox, and each utterance read from Orca's debug log. The website holds
back its news and then has none, so the page goes offline while Orca listens."""
import os
import tempfile
import threading
import unittest

from accessibility_bus import AccessibilityBus
from host_case import HostCase
from launcher import Launcher
from orca_session import ORCA, SPEECH_DISPATCHER, Orca
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
LATE_TREE = os.environ.get("VELLMOOR_LATE_ACCESSIBLE_TREE")
ARTIFACTS = os.environ.get("VELLMOOR_ARTIFACTS", tempfile.gettempdir())

START = ["Vellmoor Launcher frame.", "Play panel.", "Play push button."]
OFFLINE = "Offline: showing saved news."
GAME_LOADED = "Finished loading Game."


def mentions_launcher(utterance):
    """Whether an utterance names anything of the launcher's window or page."""
    return any(word in utterance for word in ("Vellmoor Launcher", "Play", "panel", "Settings"))


@unittest.skipUnless(EXECUTABLE and ORCA and SPEECH_DISPATCHER,
                     "needs the remote-controlled launcher build, Orca and speech-dispatcher")
class OrcaSpeech(HostCase):
    def setUp(self):
        super().setUp()
        self.bus = AccessibilityBus()
        self.addCleanup(self.bus.close)
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        self.orca = Orca(self.x.name, self.bus)
        self.addCleanup(self.orca.close)
        self.addCleanup(self.orca.save_log,
                        os.path.join(ARTIFACTS, f"orca-{self._testMethodName}.txt"))
        # The website answers for its news only when the test says so, and then has none.
        self.news = threading.Event()
        self.site.held["/news.json"] = self.news
        self.addCleanup(self.news.set)

    def heard_since(self, mark):
        return self.orca.spoken()[mark:]

    def wait_heard(self, mark, condition, what, timeout=60):
        """Waits until what Orca said since `mark` meets `condition` and Orca has finished the
        event it spoke for; fails naming `what` otherwise."""
        heard = self.orca.wait(lambda: condition(self.heard_since(mark)), timeout)
        if not heard:
            self.fail(f"Orca did not say {what}; it said {self.heard_since(mark)}")
        return self.heard_since(mark)

    def start(self, **env):
        """The launcher's window opens and Orca says where the player is; then the page goes
        offline and Orca says so."""
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE,
                                 env={**self.bus.environment(), **env})
        self.addCleanup(self.launcher.stop)
        heard = self.wait_heard(0, lambda heard: heard[-1:] == ["Play push button."],
                                "that Play has the focus")
        # A window that becomes active before its new program has joined the accessibility bus
        # sends Orca nothing of it (AT-SPI's registration runs on its own after GTK starts): then
        # Orca says only where the focus is.
        self.assertIn(heard, (["Screen reader on."] + START,
                              ["Screen reader on.", "Play push button."]))
        mark = len(self.orca.spoken())
        self.news.set()
        self.assertEqual(self.wait_heard(mark, lambda heard: heard, "the status line"),
                         [OFFLINE])

    def press(self, key, what):
        """Presses a key and returns what Orca said about it."""
        mark = len(self.orca.spoken())
        self.wm.press(key)
        return self.wait_heard(mark, lambda heard: heard, f"anything after {key} ({what})",
                               timeout=20)

    def test_the_start_the_status_line_tab_round_the_page_and_the_settings_dialog(self):
        self.start()

        # Tab from Play round the page and back to it: every press is heard, and the last
        # control leads straight to the first.
        stops = []
        for _ in range(40):
            stops.append(" ".join(self.press("Tab", f"after {stops[-1:]}")))
            if stops[-1].endswith("Play push button."):
                break
        self.assertTrue(stops[-1].endswith("Play push button."), stops)
        self.assertEqual(stops[:3], ["Display combo box. Windowed.",
                                     "Account and character settings link.",
                                     "leaving panel. Read the world guide push button."])
        last_link = stops.index("Orrinvale (art and items by Pellow) link.")
        self.assertEqual(stops[last_link + 1], "landmark Games Vellmoor push button.", stops)
        self.assertEqual(stops[last_link + 2:last_link + 4],
                         ["Settings push button.", "Website push button."])
        self.assertEqual(sum(stop.endswith(" link.") for stop in stops), 12, stops)
        # On to Settings. The dialog, opened with the keyboard, says what it is and where the
        # focus is; Escape closes it and the focus is back on its button.
        for _ in range(20):
            if self.press("Tab", "towards Settings")[-1] == "Settings push button.":
                break
        else:
            self.fail("Tab never reached Settings")
        opened = self.press("Return", "the settings dialog")
        self.assertIn("Settings", " ".join(opened))
        self.assertTrue(any("check box" in utterance for utterance in opened), opened)
        self.assertEqual(self.press("Escape", "the dialog closing")[-1], "Settings push button.")

        # The status message was said once, when it appeared.
        self.assertEqual(self.orca.spoken().count(OFFLINE), 1)

    def test_play_is_silent_about_the_launcher_until_the_game_window_has_the_focus(self):
        self.start()

        mark = len(self.orca.spoken())
        self.wm.press("Return")
        game = self.wm.client("Vellmoor")
        self.wait_heard(mark, lambda heard: "Vellmoor frame." in heard, "the game window")
        # The launcher page is done with Play (the button is back) and the game page is there;
        # then the game window closes. Orca presents events in order, so anything the launcher
        # had it say while the game window opened comes before what it says of the return.
        self.assertTrue(self.orca.wait(
            lambda: self.main("return !document.getElementById('play').disabled;")))
        self.assertEqual(self.site.run("game", "return document.title;"), "Game")
        back = len(self.orca.spoken())
        self.x.request_close(game)
        self.wait_heard(back, lambda heard: heard[-1:] == ["Play push button."],
                        "that Play has the focus again")
        # The first thing said is the game window, after Orca's own note that the focus left the
        # launcher's Play panel (it says so whenever the focus goes on to another window of the
        # same program); then nothing of the launcher.
        opening = self.orca.spoken()[mark:back]
        self.assertEqual(opening[:2], ["leaving panel.", "Vellmoor frame."], opening)
        self.assertEqual([utterance for utterance in opening[2:] if mentions_launcher(utterance)],
                         [], opening)
        # Back in the launcher, Orca says where the player is, as at the start. On a busy machine
        # the game page's load can end after it had the focus, and Orca's word on that may come
        # only once the window has closed: it is about the game, not the launcher.
        self.assertEqual([said for said in self.heard_since(back) if said != GAME_LOADED], START)

    @unittest.skipUnless(LATE_TREE, "needs the library that holds back the page's tree")
    def test_the_start_when_the_page_joins_the_bus_after_placing_its_focus(self):
        # As on a machine too busy for the engine to tell the bus of the page before the page
        # has loaded and put its focus on Play: the tree joins the window's three seconds late.
        self.start(LD_PRELOAD=LATE_TREE, VELLMOOR_TEST_EMBED_DELAY_MS="3000")


if __name__ == "__main__":
    unittest.main()
