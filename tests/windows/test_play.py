"""Play as the launcher page does it: find `game`, then window_create, which opens a second window
of 1280 x 800 centred on the work area, on the game page, in the same profile; close-on-Play's
window_close closes the launcher's window; closing the last window ends the run with status 0,
with nothing of the host's left in the stand-in. At Wine's default 96 DPI and at 144."""
import subprocess
import unittest

from launcher_runs import GAME_OPTIONS, GAME_PAGE, GAME_TITLE, TITLE, StandInTestCase
from wine_session import DEADLINE, wait_until

SECOND_START = "Vellmoor Launcher is already running: its window was brought forward\n"



def size(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


class Play(StandInTestCase):
    scale = 1.0

    def test_play_opens_the_game_window_and_the_last_window_ends_the_run(self):
        run = self.launch()
        main = run.page("main")["view"]
        self.assertEqual(run.call(main, "window_list"), ("resolved", ["main"]))
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        game = run.page("game")["view"]
        self.assertEqual([e["uri"] for e in run.runtime.events("navigate", view=game)],
                         [GAME_PAGE])
        self.assertEqual(len(run.runtime.events("environment")), 1,
                         "both windows' views share the one profile")

        window = run.window(GAME_TITLE)
        self.assertEqual(size(window["client"]),
                         (round(1280 * self.scale), round(800 * self.scale)), window)
        # The rule with the frame the window has, at the scale the launcher's process sees.
        centred = self.session.probe_json("centred", str(window["handle"]), "1280", "800",
                                          str(window["dpi"]))
        self.assertEqual(window["rect"][:2], [centred["x"], centred["y"]], window)
        # The view fills the window's content.
        bounds = run.runtime.events("bounds", view=game)[-1]["rect"]
        self.assertEqual(size(bounds), size(window["client"]))

        # Close on Play: the launcher page closes its own window; the game plays on.
        # The window may close before its page gets the call's answer: the close is what counts.
        run.post_call(main, "window_close", {"label": "main"})
        run.runtime.wait_for("closed", view=main)
        self.assertTrue(wait_until(lambda: [w["title"] for w in run.windows()] == [GAME_TITLE]),
                        run.windows())
        self.assertIsNone(run.process.poll())

        self.session.probe_json("close", str(window["handle"]))
        run.runtime.wait_for("closed", view=game)
        self.assert_clean_exit(run, 0)

    def test_closing_the_launcher_alone_ends_the_run(self):
        run = self.launch()
        run.page("main")
        window = run.window(TITLE)
        self.session.probe_json("close", str(window["handle"]))
        self.assert_clean_exit(run, 0)


class SecondStart(StandInTestCase):
    def test_a_second_start_brings_the_first_launcher_forward(self):
        run = self.launch()
        run.page("main")
        handle = str(run.window(TITLE)["handle"])
        self.assertTrue(self.session.probe_json("show", handle, "minimize")["iconic"])
        second = self.session.start(self.exe, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True)
        out, err = second.communicate(timeout=DEADLINE)
        self.assertEqual((second.returncode, out, err), (0, "", SECOND_START))
        restored = wait_until(lambda: (lambda f: not f["iconic"] and f)(
            self.session.probe_json("facts", handle)))
        self.assertTrue(restored, "the first launcher's window is no longer minimised")
        self.assertEqual(len(run.runtime.events("controller")), 1, "no second view was made")
        self.assertIsNone(run.process.poll())


class PlayAt144Dpi(Play):
    dpi = 144
    scale = 1.5
    # Room for the game window at one and a half times its size.
    screen = (2880, 1800)


if __name__ == "__main__":
    unittest.main()
