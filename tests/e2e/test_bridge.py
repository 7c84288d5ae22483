"""The bridge in the real host: the launcher page's calls, the refusals every other page gets,
the game window, and links handed to the system."""
import sys
import time
import unittest

from host_case import RemoteControlCase
from x11 import SCREEN_HEIGHT, SCREEN_WIDTH
from waiting import wait_until


OPEN_GAME = """
const options = %s;
const handle = __HOST__.windows.open("game", options);
return await new Promise((done) => {
  handle.once("created", (record) => done({event: record.event, id: record.id}));
  handle.once("error", (record) => done({event: record.event, payload: record.payload}));
});
"""

GAME_OPTIONS = ('{url: "%s", title: "Vellmoor", width: 1280, height: 800, '
                'minWidth: 900, minHeight: 600, center: true, fullscreen: %s}')


# Every command of the launcher page, once each, with the answers a healthy host gives.
EVERY_COMMAND = """
const handle = __HOST__.windows.open("check", {url: "about:blank", visible: false});
const created = await new Promise((done) => {
  handle.once("created", () => done(true));
  handle.once("error", (record) => done(record.payload));
});
const answers = [created, await __HOST__.app.version(), (await __HOST__.windows.find("check")).label,
                 await handle.focus(), await handle.close()];
answers.push(await __HOST__.shell.openExternal("ftp://x").catch((error) => error));
while (await __HOST__.windows.find("check")) await new Promise((done) => setTimeout(done, 20));
return answers;
"""
EVERY_COMMAND_ANSWERS = [True, "1.0.0", "check", None, None, "Not allowed to open url ftp://x"]


def settle(expression):
    """Script that reports how a promise settled, without letting a rejection escape."""
    return (f"try {{ return {{resolved: await ({expression})}}; }}"
            f" catch (error) {{ return {{rejected: error, type: typeof error}}; }}")


def rejected(text):
    return {"rejected": text, "type": "string"}


class Bridge(RemoteControlCase):
    def game(self, code):
        return self.site.run("game", code)

    def open_game(self, fullscreen=False):
        options = GAME_OPTIONS % (self.site.site + "play", "true" if fullscreen else "false")
        return self.main(OPEN_GAME % options)

    def test_the_launcher_page_calls_the_host_and_gets_plain_text_refusals(self):
        self.assertEqual(self.main(settle("__HOST__.app.version()")), {"resolved": "1.0.0"})
        # Two calls at once each settle with their own answer.
        self.assertEqual(
            self.main("return await Promise.all([__HOST__.app.version(), "
                      "__HOST__.windows.find('game'), __HOST__.windows.find('main')"
                      ".then((handle) => handle.label)]);"),
            ["1.0.0", None, "main"])
        self.assertEqual(self.main(OPEN_GAME % '{colour: "red"}'), {
            "event": "error",
            "payload": "invalid args `options` for command `window_create`: unknown key `colour`"})
        self.assertEqual(self.main(OPEN_GAME.replace('"game"', '"my game"') % "{}"), {
            "event": "error",
            "payload": "runtime error: Window labels must only include alphanumeric "
                       "characters, `-`, `/`, `:` and `_`."})
        self.assertEqual(self.main(OPEN_GAME % '{url: "data:text/html,hi"}')["event"], "error")
        # A handle outlives its window; its calls then fail.
        self.assertEqual(self.main("""
const handle = __HOST__.windows.open("temp", {visible: false, url: "about:blank"});
await new Promise((done) => handle.once("created", done));
await handle.close();
while (await __HOST__.windows.find("temp")) await new Promise((done) => setTimeout(done, 50));
const outcomes = [];
for (const operation of ["focus", "close"]) {
  outcomes.push(await handle[operation]().then(() => "resolved", (error) => error));
}
return outcomes;"""), ["window not found", "window not found"])
        self.assertEqual(self.main(settle("__HOST__.shell.openExternal('javascript:alert(1)')")),
                         rejected("Not allowed to open url javascript:alert(1)"))
        self.assertEqual(self.main(settle("__HOST__.shell.openExternal('HTTPS://vellmoor.test/')")),
                         rejected("Not allowed to open url HTTPS://vellmoor.test/"))
        self.assertEqual(self.main(settle("__HOST__.shell.openExternal('https://vellmoor.test/a?b')")),
                         {})  # resolves with undefined, which JSON leaves out
        wait_until(self.opened_urls)
        self.assertEqual(self.opened_urls(), ["https://vellmoor.test/a?b"])

    def test_a_page_has_no_way_to_the_host_but_its_bridge(self):
        # The host's message handler lives in a script world of its own: the page cannot post
        # to it, and calls dispatched the way the bridge's look reach nothing.
        forged = """
const call = JSON.stringify({command: "app_version", args: {}, key: "0123456789abcdefghij",
                             resolve: 1, reject: 2});
for (const type of ["vellmoor-bridge-call", "vellmoor-bridge-connect", "vellmoor-bridge-ready"])
  document.dispatchEvent(new CustomEvent(type, {detail: call, bubbles: true}));
return typeof window.webkit;
"""
        self.assertEqual(self.main(forged), "undefined")
        self.assertEqual(self.main(settle("__HOST__.app.version()")), {"resolved": "1.0.0"})
        err = self.launcher.stderr()
        self.assertNotIn("dropped", err)
        self.assertNotIn("0123456789abcdefghij", err)

    def test_the_game_window_opens_centred_and_every_call_from_it_is_refused(self):
        self.assertEqual(self.open_game(), {"event": "created", "id": -1})
        window = self.x.wait_for_window("Vellmoor")
        # No window manager draws a frame here, so the content is centred on the screen.
        self.assertEqual(self.x.geometry(window),
                         ((SCREEN_WIDTH - 1280) // 2, (SCREEN_HEIGHT - 800) // 2, 1280, 800))
        self.assertEqual(self.main("return (await __HOST__.windows.find('game')).label;"), "game")
        self.assertEqual(self.open_game(), {
            "event": "error", "payload": "a webview with label `game` already exists"})

        self.assertEqual(self.game("return typeof __HOST__;"), "object")
        self.assertEqual(self.game(settle("__HOST__.app.version()")),
                         rejected("Command app_version not allowed by ACL"))
        self.assertEqual(self.game(settle("__HOST__.windows.find('main')")),
                         rejected("Command window_list not allowed by ACL"))
        self.assertEqual(self.game(settle("__HOST__.shell.openExternal('https://a.test/')")),
                         rejected("Command open_external not allowed by ACL"))
        # A new-tab link in the game page is cancelled, and nothing opens.
        click = """
const link = document.createElement("a");
link.href = "https://vellmoor.test/news";
link.target = "_blank";
link.textContent = "news";
document.body.append(link);
const event = new MouseEvent("click", {bubbles: true, cancelable: true, button: 0});
return link.dispatchEvent(event);
"""
        self.assertFalse(self.game(click), "the click was not cancelled")
        time.sleep(1)
        self.assertEqual(self.opened_urls(), [])
        self.assertEqual(sorted(title for title, _ in self.x.windows()),
                         ["Vellmoor", "Vellmoor Launcher"])

        # The launcher closes its own window; the game goes on, and closing it ends the run.
        # Later than the answer to this job, which the closing page could not send any more.
        self.main("setTimeout(() => __HOST__.windows.current().close(), 300); return null;")
        wait_until(lambda: "Vellmoor Launcher" not in [t for t, _ in self.x.windows()])
        self.assertEqual([title for title, _ in self.x.windows()], ["Vellmoor"])
        self.assertTrue(self.launcher.running_after(1))
        self.x.request_close(window)
        status, err = self.launcher.wait()
        self.assertEqual(status, 0, err)

    def test_a_fullscreen_game_window_covers_the_monitor(self):
        self.assertEqual(self.open_game(fullscreen=True)["event"], "created")
        window = self.x.wait_for_window("Vellmoor")
        wait_until(lambda: self.x.geometry(window) == (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))
        self.assertEqual(self.x.geometry(window), (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))

    def test_a_storm_of_refused_and_forged_calls_leaves_the_host_answering(self):
        self.assertEqual(self.open_game()["event"], "created")
        self.x.wait_for_window("Vellmoor")
        storm = """
const forge = (detail) =>
  document.dispatchEvent(new CustomEvent("vellmoor-bridge-call", {detail, bubbles: true}));
const refusals = [];
for (let i = 0; i < %d; i++) {
  forge(JSON.stringify({command: "app_version", args: {}, key: "k" + i, resolve: 1, reject: 2}));
  forge("{not json" + i);
  __HOST__.shell.openExternal("https://x.example/\\uD800").catch(() => {});
  refusals.push(__HOST__.app.version().then(() => "resolved", (error) => error));
}
const answers = await Promise.all(refusals);
return answers.filter((answer) => answer !== "%s").length;
"""
        # Warm up, so the memory baseline includes what the first calls allocate once.
        self.main(storm % (200, "resolved"))
        self.game(storm % (200, "Command app_version not allowed by ACL"))
        before = self.launcher.rss_kib()
        for _ in range(10):
            self.assertEqual(self.main(storm % (1000, "resolved")), 0)
            self.assertEqual(self.game(storm % (1000, "Command app_version not allowed by ACL")), 0)
        after = self.launcher.rss_kib()
        sys.stderr.write(f"\nhost RSS around the storm: {before} KiB -> {after} KiB\n")
        self.assertEqual(self.main(EVERY_COMMAND), EVERY_COMMAND_ANSWERS)
        self.assertEqual(self.main("return (await __HOST__.windows.find('game')).label;"), "game")
        # 60,000 forged and refused calls: the host's memory moves by a few MiB as its
        # allocator and script engine come and go, but does not grow with them.
        self.assertLess(after - before, 16 * 1024, f"RSS grew from {before} KiB to {after} KiB")

    def test_fifty_windows_open_and_close_in_a_row(self):
        load = """
const opened = (handle) => new Promise((done) => {
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
});
const gone = async (label) => {
  while (await __HOST__.windows.find(label)) await new Promise((done) => setTimeout(done, 20));
};
const failures = [];
for (let i = 0; i < 50; i++) {
  // A new label each time, then the label just freed once more.
  for (const label of ["load-" + i, "load-" + i]) {
    const handle = __HOST__.windows.open(label, {url: "about:blank", width: 320, height: 200});
    const outcome = await opened(handle);
    if (outcome !== "created") failures.push(label + ": " + outcome);
    await handle.close();
    await gone(label);
  }
}
return {failures, windows: await __HOST__.windows.find("load-0"),
        labels: (await Promise.all(["main", "load-49"].map((label) =>
          __HOST__.windows.find(label)))).map((handle) => handle && handle.label)};
"""
        before = self.launcher.rss_kib()
        self.assertEqual(self.site.run("main", load, timeout=300),
                         {"failures": [], "windows": None, "labels": ["main", None]})
        after = self.launcher.rss_kib()
        sys.stderr.write(f"\nhost RSS around 100 windows: {before} KiB -> {after} KiB\n")
        # Only the main window is left, on screen as in the registry.
        self.assertEqual([title for title, _ in self.x.windows()], ["Vellmoor Launcher"])
        self.assertEqual(self.main(EVERY_COMMAND), EVERY_COMMAND_ANSWERS)
        # A hundred windows with their web views came and went; what they leave behind in
        # the host (caches of the web engine, the allocator's free lists) stays bounded.
        self.assertLess(after - before, 64 * 1024, f"RSS grew from {before} KiB to {after} KiB")


if __name__ == "__main__":
    unittest.main()
