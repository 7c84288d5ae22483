"""What the windows do when the engine fails them: a page whose process ends is loaded again, and
after the third end within a minute the window's own message stands, as it does when the engine
refuses to load the page; a hung page gets the bar,
whose buttons take Tab and Enter; a game page that cannot be reached is tried again until it
loads; the browser process ending makes every view again; and a window whose web view cannot be
made ends a run that has no other window. The retry clock runs twenty times faster here."""
import re
import unittest

from launcher_runs import (GAME_OPTIONS, GAME_PAGE, LAUNCHER_PAGE, START_FAILED, TITLE,
                           StandInTestCase)
from wine_session import wait_until

FAST_RETRIES = {"VELLMOOR_TEST_RETRY_DIVISOR": "20"}
E_FAIL = 0x80004005
HANG_TEXT = "This page is not responding. You can wait for it or reload it."
UNREACHABLE = "Can't reach the Vellmoor servers. Check your internet connection."


class PageFaults(StandInTestCase):
    def children(self, title):
        """The visible children of the launcher's window with this title, as Win32 shows them:
        (class, text) pairs."""
        for window in self.session.launcher_windows():
            if window["text"] == title:
                return [(c["class"], c["text"]) for c in window["children"] if c["visible"]]
        return []

    def wait_for_children(self, title, wanted):
        found = wait_until(lambda: all(w in self.children(title) for w in wanted))
        self.assertTrue(found, self.children(title))

    def open_game(self, run, main):
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))

    def test_a_page_that_ends_is_loaded_again_then_the_message_stands(self):
        run = self.launch()
        view = run.page("main")["view"]
        documents = run.end_page_until_the_message("main", view)
        self.assertEqual([d["uri"] for d in documents], [LAUNCHER_PAGE] * 2)
        self.wait_for_children(TITLE, [
            ("Static", "The launcher stopped working several times in a row."),
            ("Button", "Try again")])
        self.assertFalse(run.runtime.events("visible", view=view)[-1]["visible"],
                         "the message stands in place of the page")

    def test_a_load_the_engine_refuses_is_said_and_the_message_stands(self):
        run = self.launch()
        view = run.page("main")["view"]
        # The page's process ends, and the engine refuses the load that would bring it back.
        run.runtime.command("fail", method="Navigate", hr=E_FAIL)
        run.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_EXITED",
                            reason="CRASHED")
        self.wait_for_children(TITLE, [("Static", "The page could not be loaded."),
                                       ("Button", "Try again")])
        self.assertFalse(run.runtime.events("visible", view=view)[-1]["visible"])
        run.stop()
        _, err = run.end()
        self.assertIn(f"window `main`: the engine refused to load {LAUNCHER_PAGE} (0x80004005)\n",
                      err)

    def test_a_hung_page_gets_the_bar_whose_buttons_take_the_keys(self):
        run = self.launch()
        view = run.page("main")["view"]
        run.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_UNRESPONSIVE",
                            reason="UNRESPONSIVE")
        bar = [("Static", HANG_TEXT), ("Button", "&Wait"), ("Button", "&Reload")]
        self.wait_for_children(TITLE, bar)
        # The player's window made the active one by a click on the bar's text, so that no click
        # in the page (which gives the page the keys) can arrive after the bar took them.
        text = next(c["rect"] for w in self.session.launcher_windows() if w["text"] == TITLE
                    for c in w["children"] if c["text"] == HANG_TEXT)
        self.session.xdotool("mousemove", str((text[0] + text[2]) // 2),
                             str((text[1] + text[3]) // 2), "click", "1")
        self.assertTrue(wait_until(lambda: run.window(TITLE)["foreground"]))
        # Enter on Wait, which has the focus: the bar goes while the player waits.
        self.session.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: ("Static", HANG_TEXT) not in self.children(TITLE)))
        # Still hung: asked again; Tab to Reload and Enter load the page again.
        self.wait_for_children(TITLE, bar)
        after = run.runtime.events()[-1]["seq"]
        self.session.xdotool("key", "Tab", "Return")
        navigated = run.runtime.wait_for("navigate", after=after, view=view)
        self.assertEqual(navigated["uri"], LAUNCHER_PAGE)
        run.page("main", after=after)
        self.assertTrue(wait_until(lambda: ("Static", HANG_TEXT) not in self.children(TITLE)))

    def test_an_unreachable_game_is_tried_again_until_it_loads(self):
        run = self.launch(**FAST_RETRIES)
        main = run.page("main")["view"]
        run.runtime.command("network", prefix="https://vellmoor.example/", error="CANNOT_CONNECT")
        self.open_game(run, main)
        controller = run.runtime.wait_for(
            lambda e: e["event"] == "navigate" and e["uri"] == GAME_PAGE)["view"]
        self.wait_for_children("Vellmoor", [("Button", "Try again")])
        self.assertTrue(any(UNREACHABLE in text for _, text in self.children("Vellmoor")),
                        self.children("Vellmoor"))
        # Tried again by itself, each time failing, until the website answers.
        self.assertTrue(wait_until(
            lambda: len(run.runtime.events("navigate", view=controller)) >= 4))
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("network", prefix="https://vellmoor.example/", error=None)
        run.runtime.wait_for("navigation_completed", after=after, view=controller, success=True)
        self.assertTrue(wait_until(lambda: ("Button", "Try again") not in self.children(
            "Vellmoor")))
        self.assertTrue(run.runtime.events("visible", view=controller)[-1]["visible"])
        run.stop()
        _, err = run.end()
        waits = re.findall(r"^window `game`: the page could not be loaded \(web error status "
                           r"\d+\); showing a message and trying again in (\d+) s$", err, re.M)
        self.assertEqual(waits[:3], ["5", "10", "20"], err)

    def test_the_browser_process_ending_makes_every_view_again(self):
        run = self.launch()
        main = run.page("main")["view"]
        self.open_game(run, main)
        game = run.page("game")["view"]
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("process_failed", view=main, kind="BROWSER_PROCESS_EXITED")
        new_main = run.page("main", after=after)["view"]
        new_game = run.runtime.wait_for("navigation_completed", after=after, uri=GAME_PAGE,
                                        success=True)["view"]
        self.assertNotIn(new_main, (main, game))
        self.assertNotIn(new_game, (main, game, new_main))
        self.assertEqual(len(run.runtime.events("environment")), 2,
                         "one new environment for both windows")
        # The old views and environment were let go of: once the windows close, nothing of the
        # host's is left in the stand-in.
        for title in (TITLE, "Vellmoor"):
            self.session.probe_json("close", str(run.window(title)["handle"]))
        self.assert_clean_exit(run, 0)

    def test_a_window_that_cannot_be_made_ends_a_run_left_without_one(self):
        run = self.launch(**FAST_RETRIES)
        main = run.page("main")["view"]
        # The game window's web view is still being made when the launcher closes on Play.
        run.runtime.command("hold", method="CreateCoreWebView2Controller")
        self.open_game(run, main)
        # The window may close before its page gets the call's answer: the close is what counts.
        run.post_call(main, "window_close", {"label": "main"})
        run.runtime.wait_for("closed", view=main)
        self.assertIsNone(run.process.poll())
        # It fails, and so does each try again.
        run.runtime.command("fail", method="CreateCoreWebView2Controller", hr=E_FAIL, count=4,
                            where="completion")
        run.runtime.command("release", method="CreateCoreWebView2Controller")
        code, err = run.end()
        self.assertEqual(code, START_FAILED, err)
        self.assertRegex(err, re.compile(r"^window `game` could not be made: the web view could "
                                         r"not be made \(0x80004005\)$", re.M))


if __name__ == "__main__":
    unittest.main()
