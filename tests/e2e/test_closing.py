"""Closing the game window, as a browser tab closes: its page gets beforeunload, pagehide and
visibilitychange before the window goes, so that what a game sends on its way out reaches the
website. The game page sends a beacon to the loopback site for each event; the window is closed
several times in a row, by its title bar and by window_close, so that a race shows."""
import os
import unittest

from host_case import HostCase
from launcher import Launcher
from test_bridge import OPEN_GAME
from waiting import wait_until

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_CONTROL_LAUNCHER")

# Says it is ready, then sends one beacon for each event of its way out, each naming the close.
GAME_PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>Game</title></head>
<body><p>The game.</p><script>
const close = new URLSearchParams(location.search).get("close");
const send = (event) => navigator.sendBeacon("%(site)sbeacon?close=" + close + "&event=" + event,
                                             "progress");
addEventListener("beforeunload", () => send("beforeunload"));
addEventListener("pagehide", () => send("pagehide"));
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") send("visibilitychange");
});
addEventListener("unload", () => send("unload"));
addEventListener("load", () => send("loaded"));
</script></body></html>"""

# What must arrive from every close; `unload` is reported beside them, not asked for: browsers
# are dropping it.
EXPECTED = {"beforeunload", "pagehide", "visibilitychange"}
CLOSES = 8

CLOSE_BY_WINDOW_CLOSE = "await (await __HOST__.windows.find('game')).close(); return true;"
GAME_GONE = """
while (await __HOST__.windows.find('game')) await new Promise((done) => setTimeout(done, 50));
return true;"""


@unittest.skipUnless(EXECUTABLE, "needs the remote-controlled launcher build")
class Closing(HostCase):
    def setUp(self):
        super().setUp()
        self.site.files["/game"] = ((GAME_PAGE % {"site": self.site.site}).encode(),
                                    "text/html; charset=utf-8")
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
        self.addCleanup(self.launcher.stop)
        self.x.wait_for_window("Vellmoor Launcher")

    def events_of(self, close):
        with self.site.lock:
            return {b.get("event") for b in self.site.beacons if b.get("close") == str(close)}

    def test_every_close_lets_the_game_page_send_what_it_sends_on_its_way_out(self):
        arrived = {}
        for close in range(CLOSES):
            by_title_bar = close % 2 == 0
            options = ('{url: "%sgame?close=%d", title: "Vellmoor", width: 800, height: 600}'
                       % (self.site.site, close))
            self.assertEqual(self.main(OPEN_GAME % options)["event"], "created")
            self.assertTrue(wait_until(lambda: "loaded" in self.events_of(close), 30),
                            f"the game page of close {close} did not load")
            if by_title_bar:
                self.x.request_close(self.x.wait_for_window("Vellmoor"))
            else:
                self.assertTrue(self.main(CLOSE_BY_WINDOW_CLOSE))
            self.assertTrue(self.main(GAME_GONE))
            # What a page sent on its way out is on the wire by the time its window is gone;
            # the deadline is for the loopback site to read it.
            wait_until(lambda: EXPECTED <= self.events_of(close), 10)
            how = "title bar" if by_title_bar else "window_close"
            arrived[f"close {close} by {how}"] = sorted(self.events_of(close) - {"loaded"})
        missing = {close: events for close, events in arrived.items()
                   if not EXPECTED <= set(events)}
        self.assertEqual(missing, {}, f"what arrived from each close: {arrived}")
        self.assertIsNone(self.launcher.process.poll(), "the launcher's window is still open")


if __name__ == "__main__":
    unittest.main()
