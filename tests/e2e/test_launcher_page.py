"""The real launcher page in the real host: what it shows offline and online, Play, and the
preferences surviving every way a run can end."""
import json
import os
import signal
import tempfile
import time
import unittest

from game_site import GameSite
from host_case import PORT, HostCase
from launcher import Launcher
from x11 import SCREEN_HEIGHT, SCREEN_WIDTH, Xvfb
from waiting import wait_until

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
ARTIFACTS = os.environ.get("VELLMOOR_ARTIFACTS", tempfile.gettempdir())

SETTLED = """
for (let i = 0; i < 200 && document.getElementById("status-text").textContent ===
     "Checking connection\\u2026"; i++) await new Promise((done) => setTimeout(done, 50));
return {status: document.getElementById("status-text").textContent,
        version: document.getElementById("version").textContent};
"""

# Every picture the page shows, as <img> or as a background, loaded as an image.
PICTURES = """
const urls = [...document.querySelectorAll("img")].map((img) => img.src);
for (const element of document.querySelectorAll("*")) {
  const match = /url\\("?([^")]+)"?\\)/.exec(getComputedStyle(element).backgroundImage);
  if (match) urls.push(new URL(match[1], location.href).href);
}
const sizes = await Promise.all(urls.map((url) => new Promise((done) => {
  const image = new Image();
  image.onload = () => done([url, image.naturalWidth]);
  image.onerror = () => done([url, 0]);
  image.src = url;
})));
return sizes;
"""

FONTS = """
await document.fonts.ready;
return [...document.fonts].map((face) => [face.family.replace(/"/g, ""), face.weight, face.status]);
"""

LIVE_NEWS = {
    "featuredTitle": "Harvest Fair", "featuredTag": "Event", "featuredSummary": "Come along.",
    "featuredImage": "landing/fair.webp", "featuredUrl": "https://vellmoor.test/fair",
    "featuredArtHasTitle": False,
    "updates": [{"category": "Event", "title": "The fair opens", "date": "1 December 2026",
                 "image": "landing/fair.webp", "url": "https://vellmoor.test/fair"}],
}


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class LauncherPage(HostCase):

    def start(self):
        launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
        self.addCleanup(launcher.stop)
        window = self.x.wait_for_window("Vellmoor Launcher")
        return launcher, window

    def test_offline_the_built_in_copy_shows_complete_in_its_own_typefaces(self):
        launcher, window = self.start()
        self.assertEqual(self.main(SETTLED),
                         {"status": "Offline: showing saved news", "version": "v1.0.0"})
        self.assertEqual(self.main("return document.querySelectorAll('#cards > *').length;"), 6)
        self.assertTrue(self.main("return document.getElementById('featured')"
                                  ".classList.contains('art-titled');"))
        pictures = self.main(PICTURES)
        self.assertGreaterEqual(len(pictures), 2 + 1 + 6)
        self.assertEqual([url for url, width in pictures if width == 0], [])
        faces = {(family, weight): status for family, weight, status in self.main(FONTS)}
        for face in [("Cinzel", "700"), ("Cinzel", "900"), ("Karla", "400"), ("Karla", "700")]:
            self.assertEqual(faces.get(face), "loaded", f"{face} in {faces}")
        time.sleep(1)
        self.x.screenshot(self.x.geometry(window)).save(
            os.path.join(ARTIFACTS, "launcher-offline.png"))

    def test_online_the_live_document_is_shown(self):
        self.site.files["/news.json"] = (json.dumps(LIVE_NEWS).encode(), "application/json")
        self.start()
        self.assertEqual(self.main(SETTLED)["status"], "Vellmoor is online")
        self.assertEqual(self.main("return [document.getElementById('featured-title').textContent,"
                                   " document.querySelectorAll('#cards > *').length];"),
                         ["Harvest Fair", 1])

    def test_play_opens_the_game_centred_and_closes_the_launcher_when_chosen(self):
        launcher, _ = self.start()
        self.main(SETTLED)
        self.main("""
const box = document.getElementById("close-on-play");
if (!box.checked) box.click();
// Later than the answer to this job: the page closes itself once the game window exists.
setTimeout(() => document.getElementById("play").click(), 300);
return null;""")
        game = self.x.wait_for_window("Vellmoor")
        self.assertEqual(self.x.geometry(game),
                         ((SCREEN_WIDTH - 1280) // 2, (SCREEN_HEIGHT - 800) // 2, 1280, 800))
        wait_until(lambda: "Vellmoor Launcher" not in [t for t, _ in self.x.windows()])
        self.assertEqual([title for title, _ in self.x.windows()], ["Vellmoor"])
        self.assertEqual(self.site.run("game", "return typeof __HOST__;"), "object")
        self.x.request_close(game)
        self.assertEqual(launcher.wait()[0], 0)


def end_by_closing_the_window(test, launcher, window):
    test.x.request_close(window)


def end_by_closing_main_then_game(test, launcher, window):
    test.main("document.getElementById('play').click(); return null;")
    game = test.x.wait_for_window("Vellmoor")
    test.x.request_close(window)
    time.sleep(1)
    test.assertIsNone(launcher.process.poll(), "the game window was still open")
    test.x.request_close(game)


def end_by_signal(number):
    def end(test, launcher, window):
        launcher.process.send_signal(number)
    return end


ENDINGS = {
    "the last window closed": end_by_closing_the_window,
    "main closed, then the game window": end_by_closing_main_then_game,
    "SIGTERM": end_by_signal(signal.SIGTERM),
    "SIGINT": end_by_signal(signal.SIGINT),
}


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class PreferencesSurvive(unittest.TestCase):
    def test_every_way_a_run_can_end(self):
        for ending, end in ENDINGS.items():
            with self.subTest(ending=ending):
                x = Xvfb()
                site = GameSite(PORT)
                home = tempfile.mkdtemp(prefix="vellmoor-home-")
                self.x, self.site = x, site
                launcher = again = None
                try:
                    launcher = Launcher(x.name, home=home, executable=EXECUTABLE)
                    window = x.wait_for_window("Vellmoor Launcher")
                    self.main(SETTLED)
                    self.main("""
const display = document.getElementById("display");
display.value = "fullscreen";
display.dispatchEvent(new Event("change"));
document.getElementById("remember-display").click();  // on by default: now off
return null;""")
                    end(self, launcher, window)
                    status, err = launcher.wait()
                    self.assertEqual(status, 0, err)

                    # A fresh site: a poll the ended page left waiting on the old one would
                    # take the next page's first job.
                    site.close()
                    site = self.site = GameSite(PORT)
                    again = Launcher(x.name, home=home, executable=EXECUTABLE)
                    x.wait_for_window("Vellmoor Launcher")
                    self.main(SETTLED)
                    stored = self.main("""return {
  display: localStorage.getItem("vellmoor.launcher.display"),
  remember: localStorage.getItem("vellmoor.launcher.rememberDisplay")};""")
                    self.assertEqual(stored, {"display": '"fullscreen"', "remember": "false"})
                finally:
                    for running in (launcher, again):
                        if running:
                            running.stop()
                    site.close()
                    x.close()

    def main(self, code):
        return self.site.run("main", code)


if __name__ == "__main__":
    unittest.main()
