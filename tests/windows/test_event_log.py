"""Failures a player can report: each line of a failure that ends the run with 101, and each line
of a window's page watch, also goes to the Windows Application event log, under the source
"Vellmoor Launcher". Wine keeps no event log: its ReportEventW writes each text to its own
`eventlog` debug channel (an error on `err`, a warning on `warn`) and RegisterEventSourceW names
its source on `fixme:advapi`, which is what these tests read from the launcher's stderr. With
the debug channels off, as every other test runs it, the launcher's stderr is its own alone."""
import re
import unittest

from launcher_runs import GAME_OPTIONS, START_FAILED, StandInTestCase, at_start

EVENT_LOG_CHANNELS = {"WINEDEBUG": "-all,+eventlog,fixme+advapi"}
FAST_RETRIES = {"VELLMOOR_TEST_RETRY_DIVISOR": "20"}
E_FAIL = 0x80004005
SOURCE = "Vellmoor Launcher"
UNREACHABLE = re.compile(r"^window `game`: the page could not be loaded \(web error status \d+\); "
                         r"showing a message and trying again in \d+ s$")

_WINE_LINE = re.compile(r"^[0-9a-f]{4,}:(?:trace|fixme|err|warn):")
_EVENT = re.compile(r'^[0-9a-f]{4,}:(err|warn):eventlog:ReportEventW L"(.*)"$', re.M)
_SOURCE = re.compile(r'^[0-9a-f]{4,}:fixme:advapi:RegisterEventSourceW \(\(null\),L"(.*)"\)',
                     re.M)
_ESCAPE = re.compile(r"\\([0-9a-f]{4}|.)")
_ESCAPED = {"n": "\n", "r": "\r", "t": "\t"}


def unescape(text):
    """A wide string as Wine's debug output writes it (debugstr_w), as it was."""
    def one(found):
        code = found.group(1)
        return chr(int(code, 16)) if len(code) == 4 else _ESCAPED.get(code, code)
    return _ESCAPE.sub(one, text)


def event_log(err):
    """(kind, text) of each event the launcher reported, in order: kind "err" or "warn"."""
    return [(kind, unescape(text)) for kind, text in _EVENT.findall(err)]


def own_lines(err):
    """The launcher's own stderr lines, without Wine's."""
    return [line for line in err.splitlines() if not _WINE_LINE.match(line)]


class EventLog(StandInTestCase):
    def test_a_start_that_fails_is_in_the_event_log_as_on_stderr(self):
        failing = at_start({"command": "fail", "method": "CreateCoreWebView2Controller",
                            "hr": E_FAIL, "count": 10, "where": "completion"})
        outputs = {}
        for name, channels in (("channels off", {}), ("event log read", EVENT_LOG_CHANNELS)):
            run = self.launch(**FAST_RETRIES, **failing, **channels)
            code, err = run.end()
            self.assertEqual(code, START_FAILED, f"{name}: {err}")
            outputs[name] = err
        self.assertEqual(event_log(outputs["channels off"]), [])
        self.assertEqual(own_lines(outputs["channels off"]),
                         outputs["channels off"].splitlines(), "nothing of Wine's")
        # The same lines on stderr either way; the one that ended the run is the event.
        read = outputs["event log read"]
        self.assertEqual(own_lines(read), own_lines(outputs["channels off"]))
        self.assertEqual(_SOURCE.findall(read), [SOURCE])
        self.assertEqual(event_log(read), [
            ("err", "Failed to setup app: the web view could not be made (0x80004005)")])

    def test_each_line_of_a_page_watch_is_a_warning_in_the_event_log(self):
        run = self.launch(**FAST_RETRIES, **EVENT_LOG_CHANNELS)
        main = run.page("main")["view"]
        run.runtime.command("network", prefix="https://vellmoor.example/", error="CANNOT_CONNECT")
        self.assertEqual(run.call(main, "window_create", {"options": GAME_OPTIONS}),
                         ("resolved", None))
        game = run.runtime.wait_for(lambda e: e["event"] == "navigate"
                                    and e["uri"] == GAME_OPTIONS["url"])["view"]
        # Tried again by itself, failing each time: a line each time.
        run.runtime.wait_for(lambda e: e["event"] == "navigation_completed"
                             and e["view"] == game and not e["success"]
                             and len(run.runtime.events("navigate", view=game)) >= 3)
        run.stop()
        _, err = run.end()
        # Every line the game window's watch wrote, and nothing else, as a warning each.
        watch = [line for line in own_lines(err) if line.startswith("window `game`: ")]
        self.assertGreaterEqual(len([line for line in watch if UNREACHABLE.match(line)]), 2, err)
        self.assertEqual(event_log(err), [("warn", line) for line in watch])


if __name__ == "__main__":
    unittest.main()
