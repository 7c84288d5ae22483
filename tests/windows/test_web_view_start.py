"""The launcher's start with a web view: the environment it asks for, what every view has before
its first page, and the launcher page served from the asset origin, on the first navigation and
again in a view made after the browser process ended."""
import hashlib
import os
import re
import subprocess
import unittest

from launcher_runs import LAUNCHER_PAGE, ORIGIN, UI_DIR, WINDOW_CLASS, StandInTestCase
from wine_session import DEADLINE

DEFAULT_ARGUMENTS = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
                     " --autoplay-policy=no-user-gesture-required")
# What every view subscribes to before it loads anything: each is a rule of the host's.
EVENTS = {"WebResourceRequested", "WebMessageReceived", "NavigationStarting",
          "FrameNavigationStarting", "NewWindowRequested", "PermissionRequested",
          "DownloadStarting", "ContextMenuRequested", "ProcessFailed", "NavigationCompleted",
          "SourceChanged"}
# The launcher's taskbar identity, the same as its Start menu shortcut's.
APP_USER_MODEL_ID = "Vellmoor.Launcher"
# Wine's relay trace, limited to the calls that show when the process took its identity.
RELAY_KEY = "HKCU\\Software\\Wine\\Debug"
RELAY_CALLS = "shcore.SetCurrentProcessExplicitAppUserModelID;user32.CreateWindowExW"
SET_IDENTITY = re.compile(r'shcore\.SetCurrentProcessExplicitAppUserModelID\([0-9a-f]+ L"(.*)"\)')
TYPES = {".html": "text/html", ".css": "text/css", ".js": "text/javascript",
         ".png": "image/png", ".webp": "image/webp", ".json": "application/json"}


def packed(path):
    """The digest and length of a file of the page as it is packed: the page folder's own bytes
    (the default website address is written out in full there)."""
    with open(os.path.join(UI_DIR, path.lstrip("/")), "rb") as source:
        body = source.read()
    return hashlib.sha256(body).hexdigest(), len(body)


class WebViewStart(StandInTestCase):
    def test_environment_and_view_are_set_up_before_the_first_page(self):
        run = self.launch()
        document = run.page("main")
        view = document["view"]
        (environment,) = run.runtime.events("environment")
        self.assertRegex(environment["data_folder"],
                         r"^C:\\users\\[^\\]+\\AppData\\Local\\example\.vellmoor\.launcher$")
        self.assertEqual(environment["arguments"], DEFAULT_ARGUMENTS)

        events = run.runtime.events()
        first = next(e["seq"] for e in events if e["event"] == "navigate" and e["view"] == view)
        before = [e for e in events if e["seq"] < first and e.get("view") == view]
        self.assertEqual(run.runtime.events("navigate", view=view)[0]["uri"], LAUNCHER_PAGE)
        scripts = [e for e in before if e["event"] == "script_added"]
        self.assertEqual(len(scripts), 2, "the relay, then the bridge with the link rule")
        self.assertFalse(any(s["navigated"] for s in scripts))
        self.assertIn("window.chrome.webview", scripts[0]["script"])
        self.assertIn("__HOST__", scripts[1]["script"])
        # The page receives the window's label and the run's key from the bridge script.
        self.assertEqual(document["label"], "main")
        self.assertTrue(document["run_key"])
        self.assertIn({"uri": ORIGIN + "/*", "context": "ALL"},
                      [{"uri": e["uri"], "context": e["context"]} for e in before
                       if e["event"] == "filter"])
        self.assertLessEqual(EVENTS, {e["name"] for e in before if e["event"] == "subscribed"})
        settings = {e["name"]: e["value"] for e in before if e["event"] == "setting"}
        for name, value in (("IsScriptEnabled", True), ("AreHostObjectsAllowed", False),
                            ("AreDevToolsEnabled", False), ("IsWebMessageEnabled", True),
                            ("AllowExternalDrop", False)):
            self.assertEqual(settings.get(name), value, name)

    def test_the_process_takes_its_taskbar_identity_before_its_first_window(self):
        # Wine's shell keeps no such ID (its GetCurrentProcessExplicitAppUserModelID is a stub
        # that answers E_NOTIMPL): the launcher's own calls are read from Wine's relay trace
        # instead, each line named by the process, in the order the process made them.
        self.wine_reg("add", "/v", "RelayInclude", "/t", "REG_SZ", "/d", RELAY_CALLS, "/f")
        self.addCleanup(self.wine_reg, "delete", "/v", "RelayInclude", "/f")
        run = self.launch(WINEDEBUG="-all,+pid,+relay")
        pid = run.runtime.events("hello")[0]["pid"]
        # The launcher's window exists once its view is made in it.
        run.runtime.wait_for("controller")
        run.stop()
        _, err = run.end()
        calls = [line.split(":Call ", 1)[1] for line in err.splitlines()
                 if line.startswith(f"{pid:04x}:") and ":Call " in line]
        identities = [(i, found.group(1)) for i, call in enumerate(calls)
                      if (found := SET_IDENTITY.match(call))]
        windows = [i for i, call in enumerate(calls) if f'L"{WINDOW_CLASS}"' in call]
        self.assertEqual([identity for _, identity in identities], [APP_USER_MODEL_ID], calls)
        self.assertTrue(windows, calls)
        self.assertLess(identities[0][0], windows[0], "set before the first window")

    def wine_reg(self, *args):
        subprocess.run(["wine", "reg", args[0], RELAY_KEY, *args[1:]], env=self.session.env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=DEADLINE)

    def test_page_and_each_kind_of_file_come_from_the_packed_page(self):
        run = self.launch()
        view = run.page("main")["view"]
        self.check_page_answered(run, view)

        # What the page's script fetches, and a path that names no file: the launcher page, as
        # the asset rule says for any such path.
        for path, file in (("/news.json", "/news.json"), ("/img/vellmoor-town.webp",
                                                           "/img/vellmoor-town.webp"),
                           ("/no/such/file.txt", "/index.html")):
            with self.subTest(path):
                answer = run.runtime.command("request", view=view, uri=ORIGIN + path,
                                             context="FETCH")
                self.assert_packed(answer, file)

        # The browser process ends: the view is made again, in a new environment, and the page
        # is answered again on its first navigation there.
        after = run.runtime.events()[-1]["seq"]
        run.runtime.command("process_failed", view=view, kind="BROWSER_PROCESS_EXITED")
        document = run.page("main", after=after)
        self.assertNotEqual(document["view"], view)
        self.assertEqual(len(run.runtime.events("environment")), 2)
        self.check_page_answered(run, document["view"])

    def check_page_answered(self, run, view):
        responses = run.runtime.events("response", view=view)
        self.assertFalse([r["uri"] for r in responses if r["network"]],
                         "every request of the asset origin is answered by the host")
        answered = {r["uri"][len(ORIGIN):]: r for r in responses}
        for path in ("/index.html", "/launcher.css", "/launcher.js", "/img/mark.png",
                     "/img/logo.png", "/fonts/cinzel-700.ttf", "/fonts/karla-400.ttf"):
            with self.subTest(path):
                self.assertIn(path, answered, sorted(answered))
                self.assert_packed(answered[path], path)

    def assert_packed(self, response, path):
        self.assertEqual((response["status"], response["network"]), (200, False), response)
        self.assertEqual((response["sha256"], response["length"]), packed(path), path)
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind:
            self.assertEqual(response["headers"].get("Content-Type"), kind)
        self.assertEqual(response["headers"].get("Access-Control-Allow-Origin"), ORIGIN)


if __name__ == "__main__":
    unittest.main()
