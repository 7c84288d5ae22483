"""A website that takes the connection and then says nothing, or next to nothing, is an
unreachable website: the real launcher page in the real host falls back to its built-in copy
once the live request's time limit has passed."""
import json
import os
import unittest

from game_site import GameSite
from host_case import PORT, HostCase
from launcher import Launcher
from waiting import wait_until

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")

STATUS = "return document.getElementById('status-text').textContent;"
SHOWN = """
return {status: document.getElementById("status-text").textContent,
        dot: document.getElementById("status-dot").className,
        title: document.getElementById("featured-title").textContent,
        cards: document.querySelectorAll("#cards > *").length};
"""

LIVE_NEWS = {"featuredTitle": "Harvest Fair", "updates": [{"title": "The fair opens"}]}
BUILT_IN = os.path.join(os.path.dirname(__file__), "..", "..", "ui", "news.json")


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class SilentWebsite(HostCase):
    def start(self):
        launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
        self.addCleanup(launcher.stop)
        self.x.wait_for_window("Vellmoor Launcher")
        return launcher

    def assert_offline_with_the_built_in_copy(self):
        # The limit is 8 s; a slow machine may take several times as long to get there.
        settled = wait_until(lambda: self.main(STATUS) != "Checking connection\u2026",
                             timeout=90, step=0.5)
        self.assertTrue(settled, "the status line still says it is checking")
        with open(BUILT_IN, encoding="utf-8") as file:
            copy = json.load(file)
        self.assertEqual(self.main(SHOWN), {
            "status": "Offline: showing saved news", "dot": "dot off",
            "title": copy["featuredTitle"], "cards": len(copy["updates"])})
        self.assertIn("/news.json", self.site.served)

    def test_a_website_that_never_answers(self):
        self.site.silent.add("/news.json")
        self.start()
        self.assert_offline_with_the_built_in_copy()

    def test_a_website_that_sends_the_news_one_byte_every_2_s(self):
        self.site.files["/news.json"] = (json.dumps(LIVE_NEWS).encode(), "application/json")
        self.site.trickled["/news.json"] = 2
        self.start()
        self.assert_offline_with_the_built_in_copy()

    def test_a_website_that_answers_in_time_is_online(self):
        self.site.files["/news.json"] = (json.dumps(LIVE_NEWS).encode(), "application/json")
        self.start()
        self.assertTrue(wait_until(lambda: self.main(STATUS) == "Vellmoor is online", timeout=60))
        self.assertEqual(self.main(SHOWN)["title"], "Harvest Fair")


def deep(levels):
    return ("[" * levels + "]" * levels).encode()


# Documents that take the engine a while to receive, parse or render: each still settles in one
# of the final states, and Play still opens the game window.
HEAVY = {
    # Fields the page does not know are read and ignored.
    "50 MB": json.dumps({"featuredTitle": "Big", "padding": "x" * (50 * 1024 * 1024)}).encode(),
    "200,000 deep": deep(200_000),
    "10,000 updates": json.dumps({"updates": [{"title": f"Update {i}"} for i in range(10_000)]})
                      .encode(),
}


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class HeavyNews(HostCase):
    def test_heavy_documents_settle_and_play_works(self):
        for name, body in HEAVY.items():
            with self.subTest(document=name):
                self.site.close()
                self.site = GameSite(PORT)
                self.addCleanup(self.site.close)
                self.site.files["/news.json"] = (body, "application/json")
                launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
                try:
                    main = self.x.wait_for_window("Vellmoor Launcher")
                    settled = wait_until(
                        lambda: self.main(STATUS) != "Checking connection\u2026",
                        timeout=120, step=0.5)
                    self.assertTrue(settled, "the status line still says it is checking")
                    self.main("document.getElementById('play').click(); return null;")
                    game = self.x.wait_for_window("Vellmoor", timeout=60)
                    self.x.request_close(game)
                    self.x.request_close(main)
                    self.assertEqual(launcher.wait(timeout=60)[0], 0, launcher.stderr())
                finally:
                    launcher.stop()


if __name__ == "__main__":
    unittest.main()
