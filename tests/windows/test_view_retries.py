"""A window's web view that the engine could not make is tried again, each time from a new
environment, a few times over a few seconds; a failure the engine marks as one no try mends
(ERROR_INVALID_STATE: the data folder's running views were made with other options) is not
tried again. Only then does the window fail as it would have at once: at start the run ends with
101, and a game window goes, with the exit rule asked. The retry clock runs twenty times faster
here."""
import unittest

from launcher_runs import (GAME_OPTIONS, GAME_PAGE, GAME_TITLE, START_FAILED, TITLE,
                           StandInTestCase, at_start)
from wine_session import wait_until

FAST_RETRIES = {"VELLMOOR_TEST_RETRY_DIVISOR": "20"}
CREATE = "CreateCoreWebView2Controller"
E_FAIL = 0x80004005
INVALID_STATE = 0x8007139F  # HRESULT_FROM_WIN32(ERROR_INVALID_STATE)
TRIES = 4  # the first and three more


def failing(hr, count):
    """The next `count` views the engine is asked for fail with `hr`, from the very first."""
    return at_start({"command": "fail", "method": CREATE, "hr": hr, "count": count,
                     "where": "completion"})


def retry_lines(err, label):
    return [line for line in err.splitlines()
            if line.startswith(f"window `{label}`: the web view could not be made")
            and "trying again" in line]


class ViewRetries(StandInTestCase):
    def test_the_launcher_page_shows_after_a_failure_at_start(self):
        run = self.launch(**FAST_RETRIES, **failing(E_FAIL, 1))
        view = run.page("main")["view"]
        (failed,) = run.runtime.events("controller_failed")
        made = run.runtime.events("controller", view=view)[0]
        self.assertEqual(failed["hr"], E_FAIL)
        self.assertEqual(made["parent"], failed["parent"], "the same window")
        self.assertNotEqual(made["environment"], failed["environment"],
                            "tried again from a new environment")
        # The environment of the failed try was let go of: nothing of it is left at the end.
        self.session.probe_json("close", str(run.window(TITLE)["handle"]))
        err = self.assert_clean_exit(run, 0)
        self.assertEqual(retry_lines(err, "main"), [
            "window `main`: the web view could not be made (0x80004005); trying again in 500 ms "
            "from a new environment"])

    def test_failures_that_last_or_that_no_try_mends_end_the_start(self):
        # (name, the failure, how many views fail, the tries expected)
        cases = (("lasting", E_FAIL, TRIES + 2, TRIES), ("invalid state", INVALID_STATE, 1, 1))
        for name, hr, count, tries in cases:
            with self.subTest(name):
                run = self.launch(**FAST_RETRIES, **failing(hr, count))
                code, err = run.end()
                self.assertEqual(code, START_FAILED, err)
                failed = run.runtime.events("controller_failed")
                self.assertEqual(len(failed), tries, err)
                self.assertEqual(len({f["environment"] for f in failed}), tries,
                                 "each try from a new environment")
                self.assertFalse(run.runtime.events("controller"))
                self.assertEqual(len(retry_lines(err, "main")), tries - 1, err)
                self.assertEqual(err.splitlines()[-1],
                                 f"Failed to setup app: the web view could not be made "
                                 f"(0x{hr:08X})")
                self.assertNotIn("stand-in:", err)

    def test_the_game_window_shows_after_a_failure(self):
        run = self.launch(**FAST_RETRIES)
        main = run.page("main")["view"]
        run.runtime.command("fail", method=CREATE, hr=E_FAIL, where="completion")
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        game = run.runtime.wait_for("navigation_completed", uri=GAME_PAGE, success=True)["view"]
        (failed,) = run.runtime.events("controller_failed")
        made = run.runtime.events("controller", view=game)[0]
        self.assertEqual(made["parent"], failed["parent"])
        self.assertNotEqual(made["environment"], failed["environment"])
        # The launcher's view keeps the environment it has; the game's new one shares the
        # browser process with it, which the engine allows for the same options only.
        self.assertEqual(run.runtime.events("controller", view=main)[0]["environment"],
                         failed["environment"])
        self.assertFalse(run.runtime.command("state", view=main)["closed"])
        self.assertTrue(run.window(GAME_TITLE)["visible"])

    def test_a_game_window_that_cannot_be_made_goes_and_the_launcher_stays(self):
        run = self.launch(**FAST_RETRIES)
        main = run.page("main")["view"]
        run.runtime.command("fail", method=CREATE, hr=E_FAIL, count=TRIES, where="completion")
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        self.assertTrue(wait_until(
            lambda: len(run.runtime.events("controller_failed")) == TRIES
            and not [w for w in run.windows() if w["title"] == GAME_TITLE]),
            run.runtime.events("controller_failed"))
        # The launcher goes on; closing it is the run's clean end.
        self.assertIsNone(run.process.poll())
        self.assertEqual(len(run.runtime.events("controller_failed")), TRIES)
        self.session.probe_json("close", str(run.window(TITLE)["handle"]))
        err = self.assert_clean_exit(run, 0)
        self.assertEqual(len(retry_lines(err, "game")), TRIES - 1, err)
        self.assertIn("window `game` could not be made: the web view could not be made "
                      "(0x80004005)\n", err)


if __name__ == "__main__":
    unittest.main()
