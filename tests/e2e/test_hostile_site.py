"""A hostile game website against the host: what its page in the game window can set off in
the engine (drops, downloads, floods of calls, navigations racing calls) never reaches the
host's grants, the player's files or the launcher window."""
import os
import re
import subprocess
import time
import unittest

from host_case import RemoteControlCase
from waiting import wait_until

LAUNCHER_PAGE = "vellmoor://localhost/index.html"

# The game window opened beside the launcher window, not over it: the launcher window is
# centred (370, 170) to (1550, 910) on the 1920 x 1080 screen.
OPEN_GAME = """
const handle = __HOST__.windows.open("game", {url: "%s", title: "Vellmoor", x: 1300, y: 0,
                                              width: 600, height: 150});
return await new Promise((done) => {
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
});
"""

LONE_SURROGATE = ("invalid args `%s` for command `%s`: "
                  "the text is not well-formed Unicode (it holds a lone surrogate)")


class HostileSite(RemoteControlCase):
    def setUp(self):
        super().setUp()
        self.assertEqual(self.main(OPEN_GAME % (self.site.site + "play")), "created")
        self.game_window = self.x.wait_for_window("Vellmoor")

    def game(self, code, timeout=20):
        return self.site.run("game", code, timeout=timeout)

    def assert_launcher_intact(self):
        self.assertEqual(self.main("return location.href;"), LAUNCHER_PAGE)
        self.assertEqual(self.main("return await __HOST__.app.version();"), "1.0.0")
        self.assertEqual(self.main("return (await __HOST__.windows.find('game')).label;"), "game")

    def test_a_link_dragged_from_the_game_onto_the_launcher_loads_nothing(self):
        self.game("""
document.body.insertAdjacentHTML("afterbegin",
  '<a id="bait" href="%s" style="position:fixed;left:0;top:0;font-size:80px">BAIT</a>');
window.dragged = [];
for (const type of ["dragstart", "dragend"])
  addEventListener(type, (event) => dragged.push(type + ":" + event.dataTransfer.dropEffect));
return true;""" % (self.site.site + "elsewhere"))
        self.main("window.dropped = []; for (const type of ['dragenter', 'drop']) "
                  "addEventListener(type, () => dropped.push(type)); return true;")
        display = {**os.environ, "DISPLAY": self.x.name}
        steps = [["mousemove", "1340", "40"], ["mousedown", "1"]]
        steps += [["mousemove", str(1340 - 40 * i), str(40 + 45 * i)] for i in range(1, 11)]
        steps += [["mousemove", "900", "500"], ["mouseup", "1"]]
        for step in steps:
            subprocess.run(["xdotool", *step], env=display, check=True)
            time.sleep(0.1)
        time.sleep(1)
        # The drag did leave the game page, and was refused where it was dropped.
        self.assertEqual(self.game("return dragged;"), ["dragstart:none", "dragend:none"])
        self.assertEqual(self.main("return dropped;"), [])
        self.assert_launcher_intact()
        self.assertEqual(self.opened_urls(), [])

    def test_navigating_while_calling_never_gets_a_call_granted(self):
        # The game page posts calls that would open links and windows if granted, while it
        # tries to send its window to the launcher page. The game window never holds the
        # launcher page: every try is refused, and the game page goes on as it was.
        race = """
setTimeout(() => {
  for (let i = 0; i < 40; i++) {
    __HOST__.shell.openExternal("https://vellmoor.test/launched").catch(() => {});
    __HOST__.windows.open("hijack-" + i, {url: "about:blank", alwaysOnTop: true,
                                          decorations: false, devtools: true});
    if (i === 20) location.href = "%s";
  }
}, 50);
return true;
"""
        refusal = "a navigation was refused: no window of the launcher shows " + LAUNCHER_PAGE
        self.game("window.marked = 'still here'; return true;")
        for attempt in range(10):
            self.game(race % LAUNCHER_PAGE)
            self.assertTrue(wait_until(
                lambda: self.launcher.stderr().count(refusal) > attempt, 30),
                self.launcher.stderr())
            self.assertEqual(self.game("return [location.href, window.marked];"),
                             [self.site.site + "play", "still here"])
        time.sleep(1)
        self.assertEqual(self.opened_urls(), [])
        self.assertEqual(self.main("return (await Promise.all([...Array(40).keys()].map("
                                   "(i) => __HOST__.windows.find('hijack-' + i)))).filter("
                                   "Boolean).length;"), 0)
        self.assertEqual([title for title, _ in self.x.windows()].count("Vellmoor Launcher"), 1)
        self.assertNotIn("hijack", self.launcher.stderr())
        self.assert_launcher_intact()

    def test_the_launcher_window_never_leaves_the_launcher_page(self):
        remote = self.site.site + "play"
        self.main("setTimeout(() => { location.href = %r; }, 0); return true;" % remote)
        self.main("setTimeout(() => { history.pushState(null, '', '#x'); location.replace("
                  "'about:blank'); }, 0); return true;")
        time.sleep(1)
        self.assertEqual(self.main("return location.href;"), LAUNCHER_PAGE + "#x")
        self.assertEqual(self.opened_urls(), [])
        # The player following a link in it: the address goes to the browser instead.
        self.main("""
document.body.insertAdjacentHTML("afterbegin",
  '<a id="plain" href="%s" style="position:fixed;left:0;top:0;z-index:99;font-size:80px">GO</a>');
return true;""" % (self.site.site + "news-page"))
        subprocess.run(["xdotool", "mousemove", "400", "200", "click", "1"],
                       env={**os.environ, "DISPLAY": self.x.name}, check=True)
        wait_until(self.opened_urls)
        self.assertEqual(self.opened_urls(), [self.site.site + "news-page"])
        self.assertEqual(self.main("return location.href;"), LAUNCHER_PAGE + "#x")

    def test_a_download_writes_nothing_and_replaces_nothing(self):
        downloads = os.path.join(self.home, "Downloads")
        os.makedirs(downloads, exist_ok=True)
        existing = os.path.join(downloads, "save.dat")
        with open(existing, "wb") as file:
            file.write(b"the player's own save")
        self.site.files["/save.dat"] = (b"overwritten by the website", "application/octet-stream",
                                        {"Content-Disposition": 'attachment; filename="save.dat"'})
        self.game("""
const frame = document.createElement("iframe");
frame.style.display = "none";
frame.src = "%s";
document.body.appendChild(frame);
return true;""" % (self.site.site + "save.dat"))
        wait_until(lambda: "/save.dat" in self.site.served)
        self.assertIn("/save.dat", self.site.served)
        # The refusal is said once the engine has handed the download over, which on a busy
        # machine may be well after the website served it; nothing is written after it.
        self.assertTrue(wait_until(lambda: "a download was refused" in self.launcher.stderr(), 30),
                        self.launcher.stderr())
        with open(existing, "rb") as file:
            self.assertEqual(file.read(), b"the player's own save")
        written = [os.path.join(folder, name) for folder, _, names in os.walk(self.home)
                   for name in names if "save" in name]
        self.assertEqual(written, [existing])
        self.assertEqual(self.opened_urls(), [])

    def test_a_flood_of_huge_calls_leaves_the_launcher_answering(self):
        flood = """
const huge = "x".repeat(256 * 1024 * 1024);
const calls = [];
for (let i = 0; i < 4; i++) calls.push(__HOST__.shell.openExternal(huge + i).catch((e) => e));
return true;
"""
        self.game(flood, timeout=120)
        # While the game page's calls are dropped, the launcher page's own call answers.
        started = time.monotonic()
        self.assertEqual(self.main("return await __HOST__.app.version();"), "1.0.0")
        took = time.monotonic() - started
        print(f"\nlauncher call during the flood answered in {took * 1000:.0f} ms")
        self.assertLess(took, 10)  # a frozen host takes tens of seconds here
        wait_until(lambda: self.launcher.stderr().count("dropped a call") >= 4, timeout=30, step=0.2)
        dropped = [line for line in self.launcher.stderr().splitlines() if "dropped a call" in line]
        self.assertEqual(len(dropped), 4, dropped)
        for line in dropped:
            self.assertRegex(line, r"^bridge: dropped a call of 2684\d{5} characters from "
                                   + re.escape(self.site.site + "play") +
                                   r", over the limit of 65536$")
        self.assert_launcher_intact()

    def test_calls_with_lone_surrogates_settle_with_the_argument_error(self):
        code = """
const outcomes = [await __HOST__.shell.openExternal("https://x.test/\\uD800").catch((e) => e)];
outcomes.push(await new Promise((done) => {
  const handle = __HOST__.windows.open("odd", {url: "about:blank", title: "\\uDC00"});
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
}));
return outcomes;
"""
        expected = [LONE_SURROGATE % ("url", "open_external"),
                    LONE_SURROGATE % ("options", "window_create")]
        self.assertEqual(self.main(code), expected)
        self.assertEqual(self.game(code), expected)
        self.assert_launcher_intact()


if __name__ == "__main__":
    unittest.main()
