"""The real launcher under Wine with the stand-in WebView2 runtime beside it (README.md, "The
stand-in runtime"): each test module gets a private prefix and display, and each run of the
launcher its own line to the stand-in, through which the test reads what the host did and makes
the page do things. The stand-in follows WebView2's documented contract; what these tests show
is the host's wiring, not the engine's."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

from stand_in_runtime import StandInRuntime
from wine_session import DEADLINE, WindowWatch, WineSession, wait_until

LAUNCHER = os.environ["VELLMOOR_LAUNCHER"]
PROBE = os.environ["VELLMOOR_DIALOG_PROBE"]
STAND_IN_LOADER = os.environ["VELLMOOR_STAND_IN_LOADER"]
TEMPLATE = os.environ["VELLMOOR_WINE_TEMPLATE"]
UI_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui")

ORIGIN = "http://vellmoor.localhost"
LAUNCHER_PAGE = ORIGIN + "/index.html"
GAME_PAGE = "https://vellmoor.example/play"
TITLE = "Vellmoor Launcher"
GAME_TITLE = "Vellmoor"
WINDOW_CLASS = "VellmoorLauncherWindow"
START_FAILED = 101
# What the launcher page asks for on Play.
GAME_OPTIONS = {"label": "game", "url": GAME_PAGE, "title": GAME_TITLE, "width": 1280,
                "height": 800, "minWidth": 800, "minHeight": 480, "center": True,
                "fullscreen": False}

# The page's answer function, as the host calls it in an answer script.
_ANSWER = re.compile(r'f\((\d+),("(?:[^"\\]|\\.)*")\);\}\)\(\);$')


def read_answer(script):
    """(id, value) of an answer script the host ran in a page; None for any other script."""
    found = _ANSWER.search(script)
    if not found:
        return None
    return int(found.group(1)), json.loads(json.loads(found.group(2)))


def at_start(*commands):
    """The variable that has the launcher's stand-in carry out `commands` (each a dict with
    "command" and its fields) before the host's first call returns, ahead of anything the host
    does with the runtime: a command sent over the line could come too late for the first
    view."""
    return {"VELLMOOR_STAND_IN_AT_START": json.dumps(list(commands))}


class LauncherRun:
    """One start of the launcher with the stand-in runtime reporting to this test."""

    def __init__(self, session, exe, env):
        self.session = session
        self.runtime = StandInRuntime()
        self.process = subprocess.Popen(
            ["wine", exe], env={**session.env, **self.runtime.environment(), **env},
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.runtime.accept()
        self._next_id = 1000
        self._output = None

    def view(self, label, timeout=DEADLINE):
        """The number of the view whose page was given the window label `label`."""
        return self.runtime.wait_for("document", timeout, label=label)["view"]

    def page(self, label, timeout=DEADLINE, after=0):
        """Waits until the window's page has loaded with everything it asks for; gives the
        `document` event."""
        view = self.runtime.wait_for("document", timeout, after=after, label=label)["view"]
        document, _ = self.runtime.wait_for_document(view, timeout, after=after)
        return document

    def end_page_until_the_message(self, label, view):
        """Ends the window's page three times, as a crash: twice it loads again, and the third
        time the window's message stands in its place. Gives the two `document` events."""
        documents = []
        for _ in range(2):
            after = self.runtime.events()[-1]["seq"]
            self.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_EXITED",
                                 reason="CRASHED")
            documents.append(self.page(label, after=after))
        self.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_EXITED",
                             reason="CRASHED")
        return documents

    def post_call(self, view, command, args=None, key=None, source=None, written_sender=None):
        """Posts a bridge call as the relay does, from `source` (the view's page by default);
        gives the ids its answer would carry (resolve, reject)."""
        document = self.runtime.events("document", view=view)[-1]
        resolve, reject = self._next_id, self._next_id + 1
        self._next_id += 2
        call = {"command": command, "args": args if args is not None else {},
                "key": key if key is not None else document["run_key"],
                "resolve": resolve, "reject": reject}
        source = source or document["uri"]
        text = "call\n" + (written_sender or source) + "\n" + json.dumps(call)
        self.runtime.command("message", view=view, text=text, source=source)
        return resolve, reject

    def answers(self, view, ids):
        """The answers the host ran in the view's page for a call with these ids."""
        found = []
        for event in self.runtime.events("execute_script", view=view):
            answer = read_answer(event["script"])
            if answer and answer[0] in ids:
                found.append(("resolved" if answer[0] == ids[0] else "rejected", answer[1]))
        return found

    def call(self, view, command, args=None, **post):
        """Makes a bridge call and waits for its one answer: ("resolved", value) or
        ("rejected", error text)."""
        ids = self.post_call(view, command, args, **post)
        self.runtime.wait_for(lambda e: e.get("event") == "execute_script"
                              and e.get("view") == view and (read_answer(e["script"]) or [0])[0]
                              in ids)
        answers = self.answers(view, ids)
        assert len(answers) == 1, answers
        return answers[0]

    def windows(self):
        """The launcher's visible top-level windows, as the stand-in lists them."""
        listed = self.runtime.command("windows")["windows"]
        return [w for w in listed if w["visible"] and w["class"] == WINDOW_CLASS]

    def window(self, title, timeout=DEADLINE):
        """The launcher's visible window with this title, once there is one."""
        found = wait_until(lambda: [w for w in self.windows() if w["title"] == title], timeout)
        if not found:
            raise AssertionError(f"no window {title!r}: {self.windows()}")
        return found[0]

    def end(self, timeout=DEADLINE):
        """Waits for the process to end; gives (status, stderr)."""
        if self._output is None:
            out, err = self.process.communicate(timeout=timeout)
            self._output = (self.process.returncode, err, out)
        return self._output[0], self._output[1]

    def stop(self):
        """Ends the process if it is still running (by its id) and the line to it. A launcher
        that ended by itself while its test did not wait for it has its status and stderr
        written out, so that a test failing because of it says why."""
        ended_unawaited = self._output is None and self.process.poll() is not None
        if self.process.poll() is None:
            self.process.kill()
        if self._output is None:
            out, err = self.process.communicate(timeout=DEADLINE)
            self._output = (self.process.returncode, err, out)
            if ended_unawaited:
                sys.stderr.write(f"the launcher ended by itself with status "
                                 f"{self.process.returncode}; its stderr:\n{err}\n")
        self.runtime.close()


class StandInTestCase(unittest.TestCase):
    """A module's prefix and display, and a folder with copies of the launcher and the stand-in;
    `launch` starts the launcher there."""

    screen = None  # (width, height) of the display, when not the default
    dpi = None  # Wine's LogPixels, when not its default 96

    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(TEMPLATE, PROBE, screen=cls.screen)
        if cls.dpi:
            subprocess.run(["wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v",
                            "LogPixels", "/t", "REG_DWORD", "/d", str(cls.dpi), "/f"],
                           env=cls.session.env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=DEADLINE)
        # A Wine process for the module's whole life, so that the prefix's server and system
        # processes do not end and start again between launchers.
        cls.keeper = WindowWatch(cls.session)
        cls.folder = os.path.join(cls.session.root, "launcher")
        os.makedirs(cls.folder)
        shutil.copy(LAUNCHER, cls.folder)
        shutil.copy(STAND_IN_LOADER, os.path.join(cls.folder, "WebView2Loader.dll"))
        cls.exe = os.path.join(cls.folder, os.path.basename(LAUNCHER))

    @classmethod
    def tearDownClass(cls):
        if cls.keeper.process.poll() is None:
            cls.keeper.stop()
        cls.keeper.process.stdout.close()
        cls.session.close()

    def launch(self, **env):
        run = LauncherRun(self.session, self.exe, env)
        self.addCleanup(run.stop)
        return run

    def assert_clean_exit(self, run, status=0):
        """The process ends with `status`, and the stand-in has nothing of the host's left."""
        code, err = run.end()
        self.assertEqual(code, status, err)
        self.assertNotIn("stand-in:", err)
        return err
