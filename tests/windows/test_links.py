"""Links and new windows from both windows' pages: nothing opens a window in the launcher; what the
player asked for goes to the system's browser (the stand-in browser registered in the prefix)
under the external-address rule, and what a page did by itself is cancelled."""
import unittest

from launcher_runs import GAME_OPTIONS, LAUNCHER_PAGE, StandInTestCase
from wine_session import wait_until



class Links(StandInTestCase):
    def test_links_go_to_the_browser_only_when_the_player_followed_them(self):
        run = self.launch()
        main = run.page("main")["view"]
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        game = run.page("game")["view"]
        views = {"launcher": main, "game": game}
        # (window, what the page does, address, the player's, the engine's answer, handed over)
        cases = [
            ("launcher", "new_window", "https://vellmoor.example/forum", True,
             {"handled": True, "new_window": False}, True),
            ("launcher", "new_window", "https://vellmoor.example/shop", False,
             {"handled": True, "new_window": False}, False),
            ("game", "new_window", "https://vellmoor.example/guide", True,
             {"handled": True, "new_window": False}, True),
            ("game", "new_window", "javascript:alert(1)", True,
             {"handled": True, "new_window": False}, False),
            ("launcher", "navigate", "https://vellmoor.example/news/1", True, {"cancel": True},
             True),
            ("launcher", "navigate", "https://vellmoor.example/news/2", False, {"cancel": True},
             False),
            ("game", "navigate", LAUNCHER_PAGE, True, {"cancel": True}, False),
            ("game", "navigate", "https://vellmoor.example/play/level-2", False,
             {"cancel": False}, False),
        ]
        for window, command, uri, user, answer, handed in cases:
            with self.subTest(window=window, command=command, uri=uri, user=user):
                before = len(self.session.opened_urls())
                result = run.runtime.command(command, view=views[window], uri=uri, user=user)
                self.assertEqual({k: result.get(k) for k in answer}, answer, result)
                if handed:
                    self.assertTrue(wait_until(lambda: uri in self.session.opened_urls()),
                                    self.session.opened_urls())
                else:
                    # Hand-overs are made in order on the pool: a later one arriving shows this
                    # one was never made.
                    marker = f"https://vellmoor.example/marker/{before}"
                    run.runtime.command("new_window", view=main, uri=marker, user=True)
                    self.assertTrue(wait_until(lambda: marker in self.session.opened_urls()))
                    self.assertNotIn(uri, self.session.opened_urls())
        self.assertEqual(run.runtime.events("popup"), [], "no window of the engine's own")
        self.assertEqual(len(run.windows()), 2)


if __name__ == "__main__":
    unittest.main()
