"""What the host tells a web view of the window around it, which the runtime does not learn by
itself: that the view is to take the keyboard focus once it exists (no click, no key), where its
window moved to, that its window was minimised or restored, and the colour the view is made with,
so that its first frame is the page's own dark and never white."""
import unittest

from launcher_runs import GAME_OPTIONS, GAME_TITLE, TITLE, StandInTestCase
from wine_session import wait_until

WHITE = {"a": 255, "r": 255, "g": 255, "b": 255}
# The launcher window's record: the page's own background.
LAUNCHER_DARK = {"a": 255, "r": 0x14, "g": 0x12, "b": 0x10}


class ViewInWindow(StandInTestCase):
    def facts(self, handle):
        return self.session.probe_json("facts", str(handle))

    def state(self, run, view):
        return run.runtime.command("state", view=view)

    def open_game(self, run, main):
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        return run.page("game")["view"]

    def assert_takes_the_keys(self, run, view, title):
        """The view was told to take the focus, by the host's program, and the view's own window
        holds the keyboard focus in an active window, with no click or key of the player's."""
        self.assertEqual(run.runtime.wait_for("focus", view=view)["reason"], "PROGRAMMATIC")
        self.assertTrue(wait_until(lambda: self.state(run, view)["focused"]),
                        f"view {view}: {self.state(run, view)}")
        self.assertTrue(run.window(title)["foreground"], run.windows())

    def test_each_new_view_takes_the_keys(self):
        run = self.launch()
        main = run.page("main")["view"]
        self.assert_takes_the_keys(run, main, TITLE)
        game = self.open_game(run, main)
        self.assert_takes_the_keys(run, game, GAME_TITLE)

    def test_a_view_made_again_takes_the_keys(self):
        run = self.launch()
        main = run.page("main")["view"]
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("process_failed", view=main, kind="BROWSER_PROCESS_EXITED")
        again = run.page("main", after=after)["view"]
        self.assertNotEqual(again, main)
        self.assert_takes_the_keys(run, again, TITLE)

    def test_each_move_of_the_window_is_told_to_its_view(self):
        run = self.launch()
        main = run.page("main")["view"]
        handle = run.window(TITLE)["handle"]
        left, top = self.facts(handle)["rect"][:2]
        # A drag of the title bar: the window moves a step at a time.
        for step in range(1, 4):
            after = run.runtime.events()[-1]["seq"]
            moved = self.session.probe_json("move", str(handle), str(left + 25 * step),
                                            str(top + 10 * step))
            told = run.runtime.wait_for("parent_moved", after=after, view=main)
            self.assertEqual(told["rect"], moved["rect"])

    def test_fullscreen_moves_are_told_to_the_view(self):
        run = self.launch()
        game = self.open_game(run, run.page("main")["view"])
        handle = run.window(GAME_TITLE)["handle"]
        before = self.facts(handle)["rect"]
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("fullscreen", view=game, element=True)
        covering = wait_until(lambda: (lambda f: f["rect"] == f["monitor"] and f)(
            self.facts(handle)))
        self.assertTrue(covering, self.facts(handle))
        run.runtime.wait_for(lambda e: e.get("event") == "parent_moved" and e["view"] == game
                             and e["rect"] == covering["monitor"], after=after)
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("fullscreen", view=game, element=False)
        run.runtime.wait_for(lambda e: e.get("event") == "parent_moved" and e["view"] == game
                             and e["rect"] == before, after=after)

    def test_a_minimised_window_hides_its_view_until_restored(self):
        run = self.launch()
        main = run.page("main")["view"]
        handle = str(run.window(TITLE)["handle"])
        for _ in range(2):
            after = run.runtime.events()[-1]["seq"]
            self.assertTrue(self.session.probe_json("show", handle, "minimize")["iconic"])
            run.runtime.wait_for("visible", after=after, view=main, visible=False)
            self.assertFalse(self.state(run, main)["visible"])
            after = run.runtime.events()[-1]["seq"]
            self.assertFalse(self.session.probe_json("show", handle, "restore")["iconic"])
            run.runtime.wait_for("visible", after=after, view=main, visible=True)
            self.assertTrue(self.state(run, main)["visible"])

    def test_a_restore_never_shows_the_page_under_a_standing_message(self):
        run = self.launch()
        main = run.page("main")["view"]
        handle = str(run.window(TITLE)["handle"])
        run.end_page_until_the_message("main", main)
        self.assertTrue(wait_until(lambda: not self.state(run, main)["visible"]))
        self.assertTrue(self.session.probe_json("show", handle, "minimize")["iconic"])
        self.assertFalse(self.session.probe_json("show", handle, "restore")["iconic"])
        # The restore was handled before the probe's ShowWindow returned; the state answers
        # after anything it put.
        self.assertFalse(self.state(run, main)["visible"])
        self.assertFalse(run.runtime.events("visible", view=main)[-1]["visible"])

    def test_each_view_is_made_with_its_windows_colour(self):
        run = self.launch()
        main = run.page("main")["view"]
        made = run.runtime.events("controller", view=main)[0]
        self.assertEqual(made["background"], LAUNCHER_DARK,
                         "the launcher's view paints its first frame in the page's dark")
        # The game window's record gives no colour: the engine's default.
        game = self.open_game(run, main)
        self.assertEqual(run.runtime.events("controller", view=game)[0]["background"], WHITE)
        self.assertEqual(run.runtime.events("not_implemented"), [])


if __name__ == "__main__":
    unittest.main()
