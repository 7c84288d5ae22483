"""Bridge calls through WebView2's message channel, judged by the sender the engine names: the
launcher page's call is answered, a call with a wrong key, one from a child frame and one from a
document the window no longer shows get nothing, every call of the game window is refused with
the grant list's text, an answer the page does not take settles the call with an error, and an
answer that comes while its page is being navigated away settles nothing in the next page, yet
reaches its own page when that navigation brings no page."""
import re
import unittest

from launcher_runs import (GAME_OPTIONS, GAME_PAGE, LAUNCHER_PAGE, ORIGIN, StandInTestCase,
                           read_answer)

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

    def ran_in(self, run, view, ids):
        """(document, document number) of each script that carried an answer for these ids."""
        return [(e["document"], e["document_number"])
                for e in run.runtime.events("execute_script", view=view)
                if (read_answer(e["script"]) or [0])[0] in ids]

    def open_game(self, run):
        main = run.page("main")["view"]
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        document = run.page("game")
        return document["view"], document

    def test_an_answer_given_while_its_page_goes_settles_nothing_in_the_next(self):
        run = self.launch()
        game, _ = self.open_game(run)
        refused = ("rejected", "Command app_version not allowed by ACL")
        # The game goes to its next page, whose server is slow to answer: the navigation has
        # started and not committed while the host answers the old page's call.
        next_page = "https://vellmoor.example/next"
        run.runtime.command("network", prefix=next_page, hold=True)
        self.assertEqual(run.runtime.command("navigate", view=game, uri=next_page)["cancel"], False)
        ids = run.post_call(game, "app_version")
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("network", prefix=next_page)
        document = run.page("game", after=after)
        self.assertEqual(document["uri"], next_page)
        # The next page's own call is answered there: by then an answer run for the old page
        # would have been reported.
        self.assertEqual(run.call(game, "app_version"), refused)
        self.assertEqual(self.ran_in(run, game, ids), [],
                         "the answer of the old page's call ran in the page that replaced it")

    def test_an_answer_reaches_its_page_when_the_navigation_becomes_a_download(self):
        run = self.launch()
        game, first = self.open_game(run)
        self.assertEqual(first["uri"], GAME_PAGE)
        # The page's script asks for a file whose server is slow to say it is a download: no
        # page comes, and the old page stays with its calls.
        save = "https://vellmoor.example/save.bin"
        run.runtime.command("network", prefix=save, hold=True)
        download = run.runtime.send("download", view=game, uri=save, name="save.bin",
                                    content_base64="", user=False)
        started = run.runtime.wait_for("navigation_starting", view=game, uri=save)
        self.assertFalse(started["cancel"])
        ids = run.post_call(game, "app_version")
        run.runtime.command("network", prefix=save)
        self.assertTrue(run.runtime.result(download)["cancel"], "no gesture: nothing is saved")
        run.runtime.wait_for(lambda e: e.get("event") == "execute_script"
                             and e.get("view") == game
                             and (read_answer(e["script"]) or [0])[0] in ids)
        self.assertEqual(self.ran_in(run, game, ids), [(GAME_PAGE, 1)])
        self.assertEqual(run.answers(game, ids),
                         [("rejected", "Command app_version not allowed by ACL")])


if __name__ == "__main__":
    unittest.main()
