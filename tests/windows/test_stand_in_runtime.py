"""The real launcher under Wine with the stand-in runtime (VELLMOOR_STAND_IN=runtime): the web
view is made, the launcher's own page is served to it through WebResourceRequested, and closing
the window ends the launcher with nothing of the runtime's left alive. Connected to the test
(stand_in_runtime.py), the stand-in reports what the host did (its environment, its scripts, the
responses its page received) and makes the page do what a page does: call the bridge, hang, and
lose its browser process."""
import hashlib
import json
import os
import re
import subprocess
import unittest

from launcher_runs import UI_DIR as UI
from launcher_runs import StandInTestCase
from stand_in_runtime import StandInError, StandInRuntime
from wine_session import DEADLINE, wait_until


WINDOW_CLASS = "VellmoorLauncherWindow"
VIEW_CLASS = "VellmoorStandInWebView"
ORIGIN = "http://vellmoor.localhost/"
START_PAGE = ORIGIN + "index.html"
APP_ID = "example.vellmoor.launcher"

# What index.html loads, and what launcher.css loads in turn: the address, the kind of request,
# and the packed file whose bytes it must be.
SUBRESOURCES = [
    ("launcher.css", "STYLESHEET", "launcher.css"),
    ("img/mark.png", "IMAGE", "img/mark.png"),
    ("img/logo.png", "IMAGE", "img/logo.png"),
    ("launcher.js", "SCRIPT", "launcher.js"),
    ("fonts/cinzel-700.ttf", "FONT", "fonts/cinzel-700.ttf"),
    ("fonts/cinzel-900.ttf", "FONT", "fonts/cinzel-900.ttf"),
    ("fonts/karla-400.ttf", "FONT", "fonts/karla-400.ttf"),
    ("fonts/karla-700.ttf", "FONT", "fonts/karla-700.ttf"),
]

# What the stand-in says on stderr of anything left over (tests/windows/README.md).
LEFT_AT_EXIT = re.compile(r"^stand-in: .*(still alive at exit|never completed)$", re.M)
TO_THE_NETWORK = re.compile(r"^stand-in: .* would reach the network$", re.M)


def packed(path):
    with open(os.path.join(UI, path), "rb") as source:
        return source.read()


class LauncherOnStandInRuntime(StandInTestCase):
    def start(self, runtime=None):
        """The launcher with the stand-in runtime, reporting to `runtime` if given."""
        env = dict(self.session.env, VELLMOOR_STAND_IN="runtime")
        if runtime:
            env.update(runtime.environment())
        launcher = subprocess.Popen(["wine", self.exe], env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.end, launcher)
        if runtime:
            runtime.accept()
        return launcher

    def end(self, launcher):
        if launcher.poll() is None:
            launcher.kill()  # by its process id: a launcher that failed to end
        launcher.communicate(timeout=DEADLINE)

    def connected(self):
        runtime = StandInRuntime()
        self.addCleanup(runtime.close)
        return runtime, self.start(runtime)

    def assert_no_call_outside_the_contract(self, runtime):
        """Nothing the host called was off the UI thread or beyond what the stand-in does."""
        self.assertEqual(runtime.events("wrong_thread"), [])
        self.assertEqual(runtime.events("not_implemented"), [])

    def close_and_wait(self, launcher):
        (window,) = self.session.launcher_windows()
        self.session.probe_json("close", str(window["handle"]))
        out, err = launcher.communicate(timeout=DEADLINE)
        return launcher.returncode, out, err

    def test_alone_the_page_is_made_and_closing_leaves_nothing_alive(self):
        launcher = self.start()
        (window,) = self.session.launcher_windows()
        self.assertEqual(window["class"], WINDOW_CLASS)

        # The view comes after the window, once the environment and the controller are made,
        # and its window takes the page's address once the page has loaded (its requests are
        # all answered, so none is left when the window closes).
        def views():
            (window,) = self.session.launcher_windows()
            return [c for c in window["children"] if c["class"] == VIEW_CLASS]

        loaded = wait_until(lambda: [v for v in views() if v["text"] == START_PAGE])
        self.assertEqual(len(loaded), 1, views())
        self.assertTrue(loaded[0]["visible"])

        status, out, err = self.close_and_wait(launcher)
        self.assertEqual((status, out), (0, ""), err)
        self.assertEqual(LEFT_AT_EXIT.findall(err), [], err)
        self.assertEqual(TO_THE_NETWORK.findall(err), [], err)

    def test_connected_environment_scripts_and_start(self):
        runtime, launcher = self.connected()
        runtime.wait_for_document(1)

        environment = runtime.wait_for("environment")
        self.assertTrue(environment["data_folder"].endswith("\\" + APP_ID), environment)
        self.assertIsNone(environment["browser_folder"])
        self.assertIn("--autoplay-policy=no-user-gesture-required", environment["arguments"])
        self.assertRegex(environment["target_version"], r"^\d+\.\d+\.\d+\.\d+$")

        navigate = runtime.wait_for("navigate", view=1)
        self.assertEqual(navigate["uri"], START_PAGE)
        # Everything the page must have before it starts is given before the first navigation.
        before = [e for e in runtime.events(view=1) if e["seq"] < navigate["seq"]]
        scripts = [e for e in before if e["event"] == "script_added"]
        self.assertEqual(len(scripts), 2, [e["event"] for e in before])
        self.assertEqual([s["navigated"] for s in scripts], [False, False])
        self.assertEqual(len(runtime.events("script_added")), 2, "no script added later")
        settings = {e["name"]: e["value"] for e in before if e["event"] == "setting"}
        for name, value in (("IsScriptEnabled", True), ("IsWebMessageEnabled", True),
                            ("AreDevToolsEnabled", False), ("AreHostObjectsAllowed", False),
                            ("AllowExternalDrop", False),
                            ("DefaultBackgroundColor", {"a": 255, "r": 20, "g": 18, "b": 16})):
            with self.subTest(setting=name):
                self.assertEqual(settings.get(name), value)
        self.assertIn({"uri": ORIGIN + "*", "context": "ALL"},
                      [{"uri": e["uri"], "context": e["context"]}
                       for e in before if e["event"] == "filter"])
        subscribed = {e["name"] for e in before if e["event"] == "subscribed"}
        self.assertLessEqual({"WebResourceRequested", "WebMessageReceived", "NavigationStarting",
                              "NavigationCompleted", "NewWindowRequested", "PermissionRequested",
                              "ProcessFailed", "DownloadStarting", "ContextMenuRequested"},
                             subscribed)

        # The page gets its window's label and this run's key from the bridge script.
        document = runtime.wait_for("document", view=1)
        self.assertEqual(document["label"], "main")
        self.assertRegex(document["run_key"] or "", r"^\S{16,}$")

        status, _, err = self.close_and_wait(launcher)
        self.assertEqual(status, 0, err)
        runtime.wait_for("closed", view=1)
        self.assert_no_call_outside_the_contract(runtime)

    def test_the_page_and_its_subresources_are_answered_from_the_packed_files(self):
        runtime, launcher = self.connected()
        _, first = runtime.wait_for_document(1)
        # Loaded again by the page itself, once the view shows the launcher's own origin.
        self.assertEqual(runtime.command("navigate", view=1, uri=START_PAGE, user=False),
                         {"cancel": False})
        _, completed = runtime.wait_for_document(1, after=first["seq"])
        self.assertEqual((completed["success"], completed["http_status"]), (True, 200))

        responses = {e["uri"]: e for e in runtime.events("response", view=1)
                     if first["seq"] < e["seq"] < completed["seq"]}
        page = responses.pop(START_PAGE)
        self.assertEqual((page["status"], page["context"]), (200, "DOCUMENT"))
        self.assertEqual(page["headers"].get("Content-Type"), "text/html")
        self.assertEqual(page["sha256"], hashlib.sha256(packed("index.html")).hexdigest())
        for address, context, path in SUBRESOURCES:
            with self.subTest(address):
                response = responses.pop(ORIGIN + address, None)
                self.assertIsNotNone(response, "asked for and answered")
                body = packed(path)
                self.assertEqual((response["status"], response["context"], response["network"]),
                                 (200, context, False))
                self.assertEqual((response["length"], response["sha256"]),
                                 (len(body), hashlib.sha256(body).hexdigest()))
        self.assertEqual(responses, {}, "nothing else")

        status, _, err = self.close_and_wait(launcher)
        self.assertEqual(status, 0, err)
        self.assertEqual(TO_THE_NETWORK.findall(err), [], err)
        self.assert_no_call_outside_the_contract(runtime)

    def test_a_bridge_call_is_answered_in_the_page_that_may_make_it(self):
        runtime, launcher = self.connected()
        document, _ = runtime.wait_for_document(1)
        key = document["run_key"]
        # The relay's post: "call", the sending document, and the call with the key the page
        # got from the bridge script. app_version is answered before the message's handler
        # returns, so its answer, if any, comes before the command's own answer.
        cases = [
            ("the launcher's page", START_PAGE, key, 'f(1,"\\"'),
            # The window shows the launcher's page: any other sender is dropped.
            ("a website's page in a frame", "https://vellmoor.example/", key, None),
            ("a wrong run key", START_PAGE, "x" * len(key), None),
        ]
        for name, source, run_key, answer in cases:
            with self.subTest(name):
                call = json.dumps({"command": "app_version", "args": {}, "key": run_key,
                                   "resolve": 1, "reject": 2})
                before = runtime.events()[-1]["seq"]
                runtime.command("message", view=1, text=f"call\n{source}\n{call}", source=source)
                scripts = [e["script"] for e in runtime.events("execute_script", view=1)
                           if e["seq"] > before]
                if answer is None:
                    self.assertEqual(scripts, [])
                else:
                    self.assertEqual(len(scripts), 1, scripts)
                    self.assertIn(answer, scripts[0])

        status, _, err = self.close_and_wait(launcher)
        self.assertEqual(status, 0, err)
        self.assert_no_call_outside_the_contract(runtime)

    def test_a_hung_page_is_asked_about_until_it_answers(self):
        runtime, launcher = self.connected()
        _, loaded = runtime.wait_for_document(1)
        whole = runtime.command("state", view=1)["bounds"]

        runtime.command("process_failed", view=1, kind="RENDER_PROCESS_UNRESPONSIVE",
                        reason="UNRESPONSIVE")
        # The host asks the page with a script, whose answer the hung page holds back; a while
        # later its bar above the page asks the player, and the page moves down for it.
        probe = runtime.wait_for("execute_script", after=loaded["seq"], view=1)
        asked = runtime.wait_for("bounds", after=probe["seq"], view=1)
        self.assertGreater(asked["rect"][1], 0)
        self.assertTrue(runtime.command("state", view=1)["hung"])

        runtime.command("responsive", view=1)
        back = runtime.wait_for("bounds", after=asked["seq"], view=1)
        self.assertEqual(back["rect"], whole)

        status, _, err = self.close_and_wait(launcher)
        self.assertEqual(status, 0, err)
        self.assertIn("window `main`: the page is not responding\n", err)
        self.assert_no_call_outside_the_contract(runtime)

    def test_a_browser_process_that_ended_is_replaced_with_a_new_environment(self):
        runtime, launcher = self.connected()
        _, loaded = runtime.wait_for_document(1)
        first = runtime.wait_for("environment")
        parent = runtime.wait_for("controller", view=1)["parent"]

        self.assertEqual(runtime.command("process_failed", view=1, kind="BROWSER_PROCESS_EXITED",
                                         reason="CRASHED"), {"views": [1]})
        # A new environment for the same folder, a new view in the same window, the same page.
        again = runtime.wait_for("environment", after=loaded["seq"])
        self.assertEqual(again["data_folder"], first["data_folder"])
        self.assertEqual(runtime.wait_for("controller", after=loaded["seq"], view=2)["parent"],
                         parent)
        self.assertEqual(runtime.wait_for("navigate", view=2)["uri"], START_PAGE)
        runtime.wait_for_document(2)
        self.assertEqual(len(runtime.events("script_added", view=2)), 2)
        # Nothing more comes of the dead view, and the host let go of it.
        dead = runtime.wait_for("done", after=loaded["seq"])["seq"]
        self.assertEqual([e for e in runtime.events(view=1) if e["seq"] > dead], [])
        with self.assertRaisesRegex(StandInError, "no view 1"):
            runtime.command("state", view=1)

        status, _, err = self.close_and_wait(launcher)
        self.assertEqual(status, 0, err)
        self.assert_no_call_outside_the_contract(runtime)


if __name__ == "__main__":
    unittest.main()
