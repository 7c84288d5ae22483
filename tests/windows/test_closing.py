"""Closing a window that shows a page, as a browser tab closes: the page gets beforeunload,
pagehide and visibilitychange (what a game saves or sends its progress on) before its view is
closed, whether the player closed the window or a page called window_close; a page that asks to
keep the player gets the engine's own question, whose "stay" keeps the window; a hung page is
waited for a few seconds and then the window goes anyway. The last window gone still ends the run
with status 0. The stand-in reports what the page got (README.md, "Closing")."""
import unittest

from launcher_runs import (GAME_OPTIONS, GAME_PAGE, GAME_TITLE, LAUNCHER_PAGE, TITLE,
                           StandInTestCase)
from wine_session import wait_until

BLANK = "about:blank"


class Closing(StandInTestCase):
    def open_game(self, run, main):
        after = run.runtime.events()[-1]["seq"]
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        return run.page("game", after=after)["view"]

    def close_by_title_bar(self, run, view, title):
        self.session.probe_json("close", str(run.window(title)["handle"]))

    def assert_page_ended_before_its_view_closed(self, run, view, page, after):
        """The view's `closed` says its page was unloaded first, and the page got its way out."""
        closed = run.runtime.wait_for("closed", after=after, view=view)
        self.assertTrue(closed["unloaded"],
                        f"the view was closed with its page {closed['page']} still in it: the "
                        f"page got no beforeunload, pagehide or visibilitychange")
        asked = run.runtime.events("before_unload", view=view)
        self.assertTrue([e for e in asked if e["seq"] > after and e["uri"] == page], asked)
        unloaded = [e for e in run.runtime.events("unloaded", view=view)
                    if after < e["seq"] < closed["seq"]]
        self.assertEqual([(e["uri"], e["events"]) for e in unloaded],
                         [(page, ["pagehide", "visibilitychange", "unload"])])
        self.assertEqual([e["uri"] for e in run.runtime.events("navigate", view=view)
                          if e["seq"] > after], [BLANK])

    def test_each_way_of_closing_lets_the_page_end_first_and_the_last_window_ends_the_run(self):
        run = self.launch()
        main = run.page("main")["view"]
        ways = [
            ("the game window's title bar",
             lambda game: self.close_by_title_bar(run, game, GAME_TITLE)),
            ("window_close from the launcher page",
             lambda game: run.post_call(main, "window_close", {"label": "game"})),
        ]
        for way, close in ways:
            with self.subTest(way):
                game = self.open_game(run, main)
                after = run.runtime.events()[-1]["seq"]
                close(game)
                self.assert_page_ended_before_its_view_closed(run, game, GAME_PAGE, after)
                self.assertTrue(wait_until(lambda: [w["title"] for w in run.windows()] == [TITLE]),
                                run.windows())
        with self.subTest("the launcher page closes its own window, the last one"):
            after = run.runtime.events()[-1]["seq"]
            run.post_call(main, "window_close", {"label": "main"})
            self.assert_page_ended_before_its_view_closed(run, main, LAUNCHER_PAGE, after)
            self.assert_clean_exit(run, 0)

    def test_a_page_that_keeps_the_player_keeps_its_window_while_the_player_stays(self):
        run = self.launch()
        main = run.page("main")["view"]
        game = self.open_game(run, main)
        run.runtime.command("keep_player", view=game, answer="stay")
        after = run.runtime.events()[-1]["seq"]
        self.close_by_title_bar(run, game, GAME_TITLE)
        # The engine asked, the player stayed: the navigation away ends cancelled, the view lives.
        first = run.runtime.wait_for(
            lambda e: e["event"] == "closed" and e["view"] == game
            or e["event"] == "navigation_completed" and e["view"] == game and e["uri"] == BLANK,
            after=after)
        self.assertEqual(first["event"], "navigation_completed",
                         f"the window was closed without asking its page: {first}")
        self.assertEqual(first["web_error_status"], "OPERATION_CANCELED")
        asked = run.runtime.events("before_unload", view=game)[-1]
        self.assertEqual((asked["asked"], asked["answer"]), (True, "stay"))
        state = run.runtime.command("state", view=game)
        self.assertEqual((state["closed"], state["source"]), (False, GAME_PAGE))
        self.assertEqual(run.window(GAME_TITLE)["title"], GAME_TITLE)
        self.assertFalse(run.runtime.events("unloaded", view=game))

        # Closed again, the player leaves this time: the page ends and the window goes.
        run.runtime.command("keep_player", view=game, answer="leave")
        after = run.runtime.events()[-1]["seq"]
        self.close_by_title_bar(run, game, GAME_TITLE)
        self.assert_page_ended_before_its_view_closed(run, game, GAME_PAGE, after)
        self.assertIsNone(run.process.poll(), "the launcher's window is still open")

    def test_a_hung_page_is_waited_for_and_then_its_window_goes_anyway(self):
        run = self.launch()
        main = run.page("main")["view"]
        game = self.open_game(run, main)
        run.runtime.command("process_failed", view=game, kind="RENDER_PROCESS_UNRESPONSIVE",
                            reason="UNRESPONSIVE")
        after = run.runtime.events()[-1]["seq"]
        self.close_by_title_bar(run, game, GAME_TITLE)
        closed = run.runtime.wait_for("closed", after=after, view=game)
        # The host asked the page to end, and the page never answered: after the wait the view
        # was closed with the page still in it, which is all a hung page allows.
        waited = [e for e in run.runtime.events("page_waited_for", view=game)
                  if after < e["seq"] < closed["seq"]]
        self.assertEqual([e["uri"] for e in waited], [BLANK],
                         "the window went without asking its page to end first")
        self.assertEqual((closed["unloaded"], closed["page"]), (False, GAME_PAGE))
        self.assertTrue(wait_until(lambda: GAME_TITLE not in [w["title"] for w in run.windows()]))
        self.assertIsNone(run.process.poll(), "the launcher's window is still open")


if __name__ == "__main__":
    unittest.main()
