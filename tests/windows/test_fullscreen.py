"""Fullscreen of the game window, read from outside through Win32: the page's fullscreen element
takes the window into fullscreen (no frame, the whole monitor) and out again to the place, size
and frame it had; F11 typed into the page does the same and never reaches the page, also while
the window's own message stands in place of the page; F11 while the page is fullscreen asks the
page to leave; the launcher's window keeps F11 for its page; and a game window opened fullscreen
leaves by F11, while Escape only ends what the page asked for. The stand-in raises the keys the
way the runtime raises them (AcceleratorKeyPressed for F11, and Escape ending an element's
fullscreen), and the test plays the engine's part when the host asks the page to leave. A
maximised window's way back is shown by the adapter's tests only: Wine 8 without a window
manager undoes, on its own time, a maximising that follows a change of the window's rectangle."""
import unittest

from launcher_runs import GAME_OPTIONS, GAME_TITLE, TITLE, StandInTestCase
from wine_session import wait_until

WS_CAPTION = 0x00C00000
WS_THICKFRAME = 0x00040000
VK_ESCAPE = 0x1B
VK_F11 = 0x7A
END_PAGE_FULLSCREEN = "if (document.fullscreenElement) document.exitFullscreen();"


def size(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


def placed(facts):
    """What leaving fullscreen must give back: where the window is, its content, its frame and
    whether it is maximised."""
    return {key: facts[key] for key in ("rect", "client", "style", "exstyle", "zoomed")}


class Fullscreen(StandInTestCase):
    def facts(self, handle):
        return self.session.probe_json("facts", str(handle))

    def covers_monitor(self, handle):
        facts = self.facts(handle)
        return (facts["rect"] == facts["monitor"] and facts["client"] == facts["monitor"]
                and not facts["style"] & (WS_CAPTION | WS_THICKFRAME) and not facts["zoomed"]
                and facts)

    def assert_covers_monitor(self, handle, why=""):
        covering = wait_until(lambda: self.covers_monitor(handle))
        self.assertTrue(covering, f"{why}: {self.facts(handle)}")
        return covering

    def assert_placed(self, handle, before, why=""):
        back = wait_until(lambda: placed(self.facts(handle)) == before)
        self.assertTrue(back, f"{why}: {self.facts(handle)}, was {before}")

    def open_game(self, run, **options):
        main = run.page("main")["view"]
        self.assertEqual(run.call(main, "window_create", {"options": {**GAME_OPTIONS, **options}}),
                         ("resolved", None))
        view = run.page("game")["view"]
        return view, run.window(GAME_TITLE)["handle"]

    def focus(self, run, title):
        """The window becomes the active one, with its page's keys, as after the player's click."""
        window = run.window(title)
        left, top, right, bottom = window["client"]
        self.session.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        self.assertTrue(wait_until(lambda: run.window(title)["foreground"]), run.windows())

    def press(self, run, view, key_name, key):
        """Types the key into the active window; gives the stand-in's report of it as the
        runtime offered it to the host."""
        after = run.runtime.events()[-1]["seq"]
        self.session.xdotool("key", key_name)
        return run.runtime.wait_for("key", after=after, view=view, key=key, kind="KEY_DOWN")

    def page_fullscreen(self, run, view, element):
        self.assertEqual(run.runtime.command("fullscreen", view=view, element=element),
                         {"contains": element})

    def test_the_page_takes_the_window_into_fullscreen_and_back_as_it_was(self):
        run = self.launch()
        view, handle = self.open_game(run)
        before = placed(self.facts(handle))
        for _ in range(2):
            self.page_fullscreen(run, view, True)
            covering = self.assert_covers_monitor(handle, "the page's fullscreen")
            # The page fills the window.
            bounds = run.runtime.command("state", view=view)["bounds"]
            self.assertEqual(size(bounds), size(covering["monitor"]))
            self.page_fullscreen(run, view, False)
            self.assert_placed(handle, before, "the page left")
        self.assertEqual(run.runtime.events("not_implemented"), [])

    def test_f11_toggles_the_game_window_and_the_page_never_sees_it(self):
        run = self.launch()
        view, handle = self.open_game(run)
        before = placed(self.facts(handle))
        self.focus(run, GAME_TITLE)
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        self.assert_covers_monitor(handle, "F11 in")
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        self.assert_placed(handle, before, "F11 out")

    def test_f11_in_the_launchers_window_is_its_pages(self):
        run = self.launch()
        main = run.page("main")["view"]
        handle = run.window(TITLE)["handle"]
        before = placed(self.facts(handle))
        self.focus(run, TITLE)
        self.assertFalse(self.press(run, main, "F11", VK_F11)["handled"])
        # The same key in the game window is taken, so by then the launcher's would have acted.
        view, game = self.open_game(run)
        self.focus(run, GAME_TITLE)
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        self.assert_covers_monitor(game, "the game window")
        self.assertEqual(placed(self.facts(handle)), before)

    def test_f11_while_the_page_is_fullscreen_asks_the_page_to_leave(self):
        run = self.launch()
        view, handle = self.open_game(run)
        before = placed(self.facts(handle))
        self.focus(run, GAME_TITLE)
        self.page_fullscreen(run, view, True)
        self.assert_covers_monitor(handle, "the page's fullscreen")
        after = run.runtime.events()[-1]["seq"]
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        run.runtime.wait_for("execute_script", after=after, view=view, script=END_PAGE_FULLSCREEN)
        self.assertTrue(self.covers_monitor(handle), "the window waits for the page to leave")
        # The engine does what the script asks.
        self.page_fullscreen(run, view, False)
        self.assert_placed(handle, before, "the page left")

    def test_f11_reaches_the_window_while_its_message_stands_in_place_of_the_page(self):
        run = self.launch()
        view, handle = self.open_game(run)
        before = placed(self.facts(handle))
        self.focus(run, GAME_TITLE)
        for _ in range(2):
            run.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_EXITED",
                                reason="CRASHED")
        self.assertTrue(wait_until(lambda: any(
            c["class"] == "Button" and c["text"] == "Load the game again" and c["visible"]
            for w in self.session.launcher_windows() if w["text"] == GAME_TITLE
            for c in w["children"])))
        after = run.runtime.events()[-1]["seq"]
        self.session.xdotool("key", "F11")
        self.assert_covers_monitor(handle, "F11 on the message's button")
        self.session.xdotool("key", "F11")
        self.assert_placed(handle, before, "F11 again")
        self.assertEqual([e for e in run.runtime.events("key") if e["seq"] > after], [],
                         "the keys were the window's, not the page's")

    def test_a_game_window_opened_fullscreen_leaves_by_f11_and_escape_ends_the_pages_only(self):
        run = self.launch()
        view, handle = self.open_game(run, fullscreen=True)
        self.assert_covers_monitor(handle, "opened fullscreen")
        self.focus(run, GAME_TITLE)

        # The page asks for fullscreen and Escape ends it: the engine's own doing. The window
        # stays as it was opened, as it does on Linux.
        self.page_fullscreen(run, view, True)
        after = run.runtime.events()[-1]["seq"]
        self.assertFalse(self.press(run, view, "Escape", VK_ESCAPE)["handled"])
        run.runtime.wait_for("fullscreen_element", after=after, view=view, contains=False)
        self.assert_covers_monitor(handle, "after Escape")

        # F11 takes it to the place its record gives: 1280 x 800 of content, centred.
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        windowed = wait_until(lambda: (lambda f: f["style"] & WS_CAPTION and f)(self.facts(handle)))
        self.assertTrue(windowed, self.facts(handle))
        self.assertEqual(size(windowed["client"]), (1280, 800), windowed)
        centred = self.session.probe_json("centred", str(handle), "1280", "800")
        self.assertEqual(windowed["rect"][:2], [centred["x"], centred["y"]], windowed)
        self.assertTrue(self.press(run, view, "F11", VK_F11)["handled"])
        self.assert_covers_monitor(handle, "F11 again")


if __name__ == "__main__":
    unittest.main()
