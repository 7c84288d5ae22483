"""A game's exported saves under Wine: the game page's own file (a Blob or a data: address) that the
player's click set off opens the system's save dialog (Wine's IFileSaveDialog, driven through
Win32 by the probe as a player's clicks would, and by the player's keys), owned by the game
window, in the Downloads folder, with the page's name; the file is written only where the player
chose, a file that is there is replaced only when the player says Yes, Cancel writes nothing, and
the window closing while the dialog waits cancels the download. A save with no navigation before
it, as WebView2 starts a page's link with `download`, is asked through the dialog too, one at a
time. After the page's own navigation, in the launcher's window, and for a file that answers the
host's own load of the game page (which WebView2 calls user initiated), nothing is saved or handed
to the browser."""
import base64
import os
import unittest

from launcher_runs import GAME_OPTIONS, GAME_PAGE, GAME_TITLE, TITLE, StandInTestCase
from wine_session import wait_until

BLOB = "blob:https://vellmoor.example/6f1c2a80-8d3e-4b7a-9a55-0c1d2e3f4a5b"
DATA = "data:application/json;base64,eyJsZXZlbCI6M30="
NAME = "vellmoor-save.json"
DIALOG_TITLE = "Save a file from the game"
REFUSED = "a download was refused: nothing is saved without the player\n"
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7


class Saves(StandInTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.downloads = cls.session.downloads_folder()

    def setUp(self):
        self.run_ = self.launch()
        main = self.run_.page("main")["view"]
        self.assertEqual(self.run_.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        self.main = main
        self.game = self.run_.page("game")["view"]
        self.game_window = str(self.run_.window(GAME_TITLE)["handle"])
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def export(self, content, view=None, uri=BLOB, user=True):
        """The page starts a download of `content` (bytes) with the name it suggests, after a
        navigation to it that the player started (or the page, or none); gives the command's id,
        whose result comes once the download is written or cancelled."""
        return self.run_.runtime.send(
            "download", view=view or self.game, uri=uri, name=NAME,
            mime="application/json", user=user,
            content_base64=base64.b64encode(content).decode("ascii"))

    def dialog(self, owner, title=None):
        """The window that `owner` owns (with this title, when given), once it is shown."""
        found = wait_until(lambda: [w for w in self.session.probe_json("owned", owner, "1",
                                                                       check=False) or []
                                    if title is None or w["text"] == title])
        self.assertTrue(found, f"no window {title!r} owned by {owner}")
        return found[0]

    def file_name_box(self, dialog):
        edits = [c for c in dialog["children"] if c["class"] == "Edit" and c["visible"]]
        self.assertEqual(len(edits), 1, dialog["children"])
        return edits[0]

    def press(self, window, button):
        self.session.probe_json("press", str(window["handle"]), str(button))

    def saved_file(self, result):
        return self.session.unix_path(result["result_file_path"])

    def assert_saved_as_proposed(self, result, content):
        """The download was let through, handled by the host, and written with `content` under
        the proposed name in the Downloads folder."""
        self.assertEqual((result["cancel"], result["handled"], result["written"]),
                         (False, True, True), result)
        self.assertEqual(os.path.realpath(self.saved_file(result)),
                         os.path.realpath(os.path.join(self.downloads, NAME)))
        with open(self.saved_file(result), "rb") as saved:
            self.assertEqual(saved.read(), content)

    def test_the_dialog_saves_where_the_player_chooses(self):
        # The proposed name in the Downloads folder, as the player leaves it.
        content = b'{"level": 3, "gold": 1200}\n\x00\xff'
        pending = self.export(content)
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        self.assertEqual(self.file_name_box(dialog)["text"], NAME)
        self.press(dialog, IDOK)
        self.assert_saved_as_proposed(self.run_.runtime.result(pending), content)

        # Another name, typed by the player; a data: address this time.
        pending = self.export(b"second", uri=DATA)
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        box = self.file_name_box(dialog)
        self.assertEqual(self.session.probe_json("set-text", str(box["handle"]), "run-2.json"),
                         "run-2.json")
        self.press(dialog, IDOK)
        result = self.run_.runtime.result(pending)
        self.assertTrue(result["written"], result)
        self.assertEqual(os.path.basename(self.saved_file(result)), "run-2.json")
        with open(os.path.join(self.downloads, "run-2.json"), "rb") as saved:
            self.assertEqual(saved.read(), b"second")

    def test_a_save_with_no_navigation_before_it_asks_the_player(self):
        # WebView2 starts the game's `<a download>` of a Blob with no NavigationStarting to carry
        # the player's click: the dialog asks, and the player's Save is what writes the file.
        content = b'{"level": 4}\n'
        pending = self.export(content, user=None)
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        self.assertEqual(self.file_name_box(dialog)["text"], NAME)
        # While the question stands, another such save is refused at once.
        second = self.run_.runtime.result(self.export(b"second", uri=DATA, user=None))
        self.assertEqual((second["cancel"], second["written"]), (True, False), second)
        self.press(dialog, IDOK)
        self.assert_saved_as_proposed(self.run_.runtime.result(pending), content)

        # A data: save with no navigation, cancelled: nothing more is written.
        pending = self.export(b"never", uri=DATA, user=None)
        self.press(self.dialog(self.game_window, DIALOG_TITLE), IDCANCEL)
        result = self.run_.runtime.result(pending)
        self.assertEqual((result["cancel"], result["written"]), (True, False), result)
        self.assertEqual(os.listdir(self.downloads), [NAME])
        self.run_.stop()
        _, err = self.run_.end()
        self.assertEqual(err.count(REFUSED), 1, err)

    def test_cancel_writes_nothing_and_one_dialog_is_asked_at_a_time(self):
        pending = self.export(b"never")
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        # While the player answers, another export of the player's is refused at once.
        second = self.run_.runtime.result(self.export(b"second", uri=DATA))
        self.assertEqual((second["cancel"], second["written"]), (True, False), second)
        self.press(dialog, IDCANCEL)
        result = self.run_.runtime.result(pending)
        self.assertEqual((result["cancel"], result["handled"], result["written"]),
                         (True, True, False), result)
        self.assertEqual(os.listdir(self.downloads), [])
        self.run_.stop()
        _, err = self.run_.end()
        self.assertEqual(err.count(REFUSED), 1, err)

    def test_closing_the_game_window_while_asking_cancels_the_download(self):
        pending = self.export(b"never")
        self.dialog(self.game_window, DIALOG_TITLE)
        self.run_.post_call(self.main, "window_close", {"label": "game"})
        self.run_.runtime.wait_for("closed", view=self.game)
        result = self.run_.runtime.result(pending)
        self.assertEqual((result["cancel"], result["written"]), (True, False), result)
        self.assertEqual(os.listdir(self.downloads), [])
        # The launcher goes on, and ends with nothing of the download left behind.
        self.session.probe_json("close", str(self.run_.window(TITLE)["handle"]))
        self.assert_clean_exit(self.run_)

    def test_a_file_that_is_there_is_replaced_only_on_yes(self):
        existing = os.path.join(self.downloads, NAME)
        with open(existing, "wb") as old:
            old.write(b"the old save")
        # No: the file stays, and the dialog waits for another choice; then Cancel.
        pending = self.export(b"the new save")
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        self.press(dialog, IDOK)
        question = self.dialog(str(dialog["handle"]))
        self.press(question, IDNO)
        self.assertTrue(wait_until(lambda: not self.session.probe_json(
            "owned", str(dialog["handle"]), "0", check=False)))
        self.press(dialog, IDCANCEL)
        result = self.run_.runtime.result(pending)
        self.assertEqual((result["cancel"], result["written"]), (True, False), result)
        with open(existing, "rb") as kept:
            self.assertEqual(kept.read(), b"the old save")

        # Yes: replaced.
        pending = self.export(b"the new save")
        dialog = self.dialog(self.game_window, DIALOG_TITLE)
        self.press(dialog, IDOK)
        self.press(self.dialog(str(dialog["handle"])), IDYES)
        result = self.run_.runtime.result(pending)
        self.assertEqual((result["cancel"], result["written"]), (False, True), result)
        with open(existing, "rb") as replaced:
            self.assertEqual(replaced.read(), b"the new save")

    def test_the_players_keys_save_and_cancel(self):
        # The dialog has the keys as soon as it is the active window: Enter saves the proposed
        # name, Esc cancels.
        for key, written in (("Escape", False), ("Return", True)):
            with self.subTest(key):
                pending = self.export(b"by keys")
                dialog = self.dialog(self.game_window, DIALOG_TITLE)
                self.assertTrue(wait_until(lambda: self.session.probe_json(
                    "facts", str(dialog["handle"]))["foreground"]))
                self.session.xdotool("key", key)
                result = self.run_.runtime.result(pending)
                self.assertEqual((result["cancel"], result["written"]), (not written, written),
                                 result)
                self.assertEqual(os.path.exists(os.path.join(self.downloads, NAME)), written)

    def test_nothing_is_saved_without_the_player_or_from_the_launcher(self):
        cases = [
            ("the page's own navigation", self.game, BLOB, False),
            # The launcher's window never goes to a Blob, but remembers the player's click on one
            # as it refuses it: the window alone refuses the download.
            ("the launcher's window", self.main, BLOB, None),
            ("the launcher's window, no navigation", self.main, DATA, None),
            # The website answers the host's own load of the game page with a file. WebView2
            # calls that load user initiated; it is no link the player followed, so the file
            # goes neither to the disk nor to the browser.
            ("the host's own load of the game page", self.game, GAME_PAGE, None),
        ]
        self.assertEqual(self.run_.runtime.events("navigation_starting", view=self.game,
                                                  uri=GAME_PAGE)[0]["user"], True)
        self.assertEqual(self.run_.runtime.command("navigate", view=self.main, uri=BLOB,
                                                   user=True), {"cancel": True})
        for name, view, uri, user in cases:
            with self.subTest(name):
                result = self.run_.runtime.result(self.export(b"no", view=view, uri=uri,
                                                              user=user))
                self.assertEqual((result["cancel"], result["handled"], result["written"]),
                                 (True, True, False), result)
        self.assertEqual(os.listdir(self.downloads), [])
        # Hand-overs are made in order on the pool: the marker arriving shows none came before.
        marker = "https://vellmoor.example/marker/saves"
        self.run_.runtime.command("new_window", view=self.game, uri=marker, user=True)
        self.assertTrue(wait_until(lambda: marker in self.session.opened_urls()))
        self.assertNotIn(GAME_PAGE, self.session.opened_urls(),
                         "a file that answers the host's own load was handed to the browser")
        self.run_.stop()
        _, err = self.run_.end()
        self.assertEqual(err.count(REFUSED), len(cases), err)


if __name__ == "__main__":
    unittest.main()
