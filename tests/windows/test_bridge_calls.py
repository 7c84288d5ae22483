"""Bridge calls through WebView2's message channel, judged by the sender the engine names: the
launcher page's call is answered, a call with a wrong key, one from a child frame and one from a
document the window no longer shows get nothing, every call of the game window is refused with
the grant list's text, and an answer the page does not take settles the call with an error."""
import re
import unittest

from launcher_runs import GAME_OPTIONS, LAUNCHER_PAGE, ORIGIN, StandInTestCase

E_FAIL = 0x80004005


class BridgeCalls(StandInTestCase):
    def test_launcher_page_is_answered_and_others_get_nothing(self):
        run = self.launch()
        view = run.page("main")["view"]
        kind, version = run.call(view, "app_version")
        self.assertEqual(kind, "resolved")
        self.assertRegex(version, r"^\d+\.\d+\.\d+")

        silent = {
            "a wrong key": run.post_call(view, "app_version", key="0" * 20),
            "a child frame of the launcher's origin": run.post_call(
                view, "app_version", source=ORIGIN + "/frame.html"),
            "a child frame elsewhere that wrote the launcher's address": run.post_call(
                view, "app_version", source="https://ads.example/", written_sender=LAUNCHER_PAGE),
            "a document the window left": run.post_call(
                view, "app_version", source=ORIGIN + "/about.html"),
        }
        # Messages are handled in order: once a later call is answered, the earlier ones were
        # handled too.
        self.assertEqual(run.call(view, "app_version"), ("resolved", version))
        for name, ids in silent.items():
            self.assertEqual(run.answers(view, ids), [], name)

    def test_every_call_of_the_game_window_is_refused(self):
        run = self.launch()
        main = run.page("main")["view"]
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        game = run.page("game")["view"]
        for command, args in (("app_version", {}), ("window_list", {}),
                              ("window_create", {"options": {**GAME_OPTIONS, "label": "x"}}),
                              ("window_close", {"label": "main"}),
                              ("open_external", {"url": "https://vellmoor.example/"})):
            with self.subTest(command):
                self.assertEqual(run.call(game, command, args),
                                 ("rejected", f"Command {command} not allowed by ACL"))
        self.assertEqual(len(run.windows()), 2, "the game window changed nothing")

    def test_an_answer_the_page_does_not_take_settles_the_call_with_an_error(self):
        run = self.launch()
        view = run.page("main")["view"]
        run.runtime.command("fail", method="ExecuteScript", hr=E_FAIL, count=1)
        self.assertEqual(run.call(view, "app_version"),
                         ("rejected", "the host's answer could not reach the page"))
        run.stop()
        _, err = run.end()
        self.assertRegex(err, re.compile(r"^window `main`: an answer could not reach the page "
                                         r"\(0x80004005\); the call is rejected instead$", re.M))


if __name__ == "__main__":
    unittest.main()
