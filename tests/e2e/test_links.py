"""Links, new windows and menus in the real host: the player's own links out of the game page
reach the system's handlers and nothing else does, an address no window shows leaves the game
page as it was, the launcher window's menu offers Copy over a selection and nothing else, and
no page but the launcher window's own reads the launcher's files."""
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
GAME_X, GAME_Y = 1300, 0
OPEN_GAME = """
const handle = __HOST__.windows.open("game", {url: "%s", title: "Vellmoor", x: %d, y: %d,
                                              width: 600, height: 160});
return await new Promise((done) => {
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
});
"""

# Puts boxes at fixed places of a page, each 120 x 60 pixels from (left, 20): `boxes` maps an
# id to (left, inner HTML of the box).
PLACE = """
const boxes = %r;
for (const [id, [left, html]] of Object.entries(boxes)) {
  const box = document.createElement("div");
  box.style.cssText = "position:fixed;top:20px;width:120px;height:60px;overflow:hidden;" +
                      "z-index:99;font:40px sans-serif;background:#fff;left:" + left + "px";
  box.innerHTML = html;
  box.id = id;
  document.body.append(box);
}
return true;
"""

FILL = "display:block;width:120px;height:60px"


class Links(RemoteControlCase):
    launcher_env = {"G_MESSAGES_DEBUG": "vellmoor-menu"}

    def setUp(self):
        super().setUp()
        self.assertEqual(self.main(OPEN_GAME % (self.site.site + "play", GAME_X, GAME_Y)),
                         "created")
        self.game_window = self.x.wait_for_window("Vellmoor")
        self.assertTrue(wait_until(lambda: self.site.seen_pages >= {"main", "game"}, 30))

    def game(self, code, timeout=20):
        return self.site.run("game", code, timeout=timeout)

    def xdotool(self, *steps):
        for step in steps:
            subprocess.run(["xdotool", *step], env={**os.environ, "DISPLAY": self.x.name},
                           check=True)

    def click_game(self, left, button="1"):
        """The player's click on the box placed at `left` in the game page."""
        self.xdotool(["mousemove", str(GAME_X + left + 60), str(GAME_Y + 50)],
                     ["click", button])

    def wait_for_stderr(self, text, timeout=30):
        self.assertTrue(wait_until(lambda: text in self.launcher.stderr(), timeout),
                        f"no {text!r} on stderr:\n{self.launcher.stderr()}")

    def mark_game_page(self):
        """Marks the game page's document, so the test can tell it is still the same one."""
        self.game("window.marked = 'still here'; return true;")

    def assert_game_page_unchanged(self):
        self.assertEqual(self.game("return [location.href, window.marked];"),
                         [self.site.site + "play", "still here"])

    def test_the_players_links_out_of_the_game_reach_the_system(self):
        news, popup = self.site.site + "news", self.site.site + "popup"
        self.game(PLACE % {
            "tab": [0, f'<a href="{news}" target="_blank" style="{FILL}">tab</a>'],
            "open": [150, f'<button style="{FILL}">open</button>'],
            "mail": [300, f'<a href="mailto:help@vellmoor.example" style="{FILL}">mail</a>'],
            "call": [450, f'<a href="tel:+441234" target="_blank" style="{FILL}">call</a>'],
        })
        self.game("document.querySelector('#open button').addEventListener('click', () => {"
                  "  window.opened = window.open(%r); }); return true;" % popup)
        self.mark_game_page()
        expected = []
        for left, url in [(0, news), (150, popup), (300, "mailto:help@vellmoor.example"),
                          (450, "tel:+441234")]:
            self.click_game(left)
            expected.append(url)
            self.assertTrue(wait_until(lambda: self.opened_urls() == expected, 30),
                            f"opened {self.opened_urls()}, expected {expected}")
        # No window opened in the launcher, and window.open gave the page nothing to hold.
        self.assertEqual(self.game("return window.opened;"), None)
        self.assertEqual(sorted(title for title, _ in self.x.windows()),
                         ["Vellmoor", "Vellmoor Launcher"])
        self.assert_game_page_unchanged()

    def test_a_middle_click_on_a_link_opens_it_outside_and_the_game_stays(self):
        news = self.site.site + "news"
        self.game(PLACE % {"link": [0, f'<a href="{news}" style="{FILL}">link</a>']})
        self.mark_game_page()
        self.click_game(0, button="2")
        self.assertTrue(wait_until(lambda: self.opened_urls() == [news], 30),
                        self.opened_urls())
        self.assert_game_page_unchanged()

    def test_without_the_players_click_nothing_opens(self):
        tries = """
const results = {};
results.timerOpen = await new Promise((done) =>
  setTimeout(() => done(window.open("%(site)sby-timer")), 10));
const link = document.createElement("a");
link.href = "%(site)sdispatched";
link.target = "_blank";
document.body.append(link);
results.dispatchedCancelled = !link.dispatchEvent(
  new MouseEvent("click", {bubbles: true, cancelable: true, button: 0}));
link.click();
location.href = "mailto:scripted@vellmoor.example";
return results;
""" % {"site": self.site.site}
        self.mark_game_page()
        self.assertEqual(self.game(tries), {"timerOpen": None, "dispatchedCancelled": True})
        self.wait_for_stderr("no window of the launcher shows mailto:scripted@vellmoor.example")
        # Then the player clicks a link: only that address reaches the system, and once.
        sentinel = self.site.site + "sentinel"
        self.game(PLACE % {"tab": [0, f'<a href="{sentinel}" target="_blank" '
                                      f'style="{FILL}">tab</a>']})
        self.click_game(0)
        self.assertTrue(wait_until(lambda: self.opened_urls(), 30))
        time.sleep(1)  # room for a wrong launch still on its way to show up
        self.assertEqual(self.opened_urls(), [sentinel])
        self.assert_game_page_unchanged()

    def test_an_address_no_window_shows_leaves_the_game_page_as_it_was(self):
        self.game(PLACE % {
            "steam": [0, f'<a href="steam://run/4000" style="{FILL}">steam</a>'],
            "ftp": [150, f'<a href="ftp://files.example/" target="_blank" '
                         f'style="{FILL}">ftp</a>'],
        })
        self.mark_game_page()
        self.click_game(0)
        self.wait_for_stderr("a navigation was refused: no window of the launcher shows "
                             "steam://run/4000")
        self.click_game(150)
        self.wait_for_stderr("a page asked for a new window; nothing opens: ftp://files.example/")
        self.assert_game_page_unchanged()
        self.assertEqual(self.opened_urls(), [])

    def test_no_page_of_the_game_window_reaches_the_launchers_files(self):
        self.mark_game_page()
        reads = """
const fetched = await fetch("vellmoor://localhost/index.html").then(
  (response) => "read " + response.status, (error) => "failed");
const requested = await new Promise((done) => {
  const request = new XMLHttpRequest();
  request.open("GET", "vellmoor://localhost/control.js");
  request.onload = () => done("read " + request.status);
  request.onerror = () => done("failed");
  request.send();
});
const frame = document.createElement("iframe");
frame.src = "vellmoor://localhost/index.html";
document.body.append(frame);
await new Promise((done) => setTimeout(done, 500));
let framed;
try { framed = frame.contentDocument ? frame.contentDocument.body.innerHTML : "unreadable"; }
catch (error) { framed = "unreadable"; }
return [fetched, requested, framed];
"""
        self.assertEqual(self.game(reads), ["failed", "failed", ""])
        # Navigating the game window there is refused; the game page stays.
        self.game("setTimeout(() => { location.href = %r; }, 0); return true;" % LAUNCHER_PAGE)
        self.wait_for_stderr("no window of the launcher shows " + LAUNCHER_PAGE)
        self.assert_game_page_unchanged()
        # The launcher page itself still reads its own files.
        self.assertEqual(self.main("return (await fetch(%r)).status;" % LAUNCHER_PAGE), 200)

    # Menus

    def menu_lines(self):
        return re.findall(r"vellmoor-menu-DEBUG: [0-9:.]+: offered: (.*); shown: (.*)",
                          self.launcher.stdout())

    def right_click(self, x, y):
        """Right-clicks at (x, y) on the screen and gives back the menu the host logged and
        whether a menu came up on the screen; closes it again."""
        before = len(self.menu_lines())
        self.xdotool(["mousemove", str(x), str(y)], ["click", "3"])
        self.assertTrue(wait_until(lambda: len(self.menu_lines()) > before, 30),
                        self.launcher.stdout() + self.launcher.stderr())
        offered, shown = self.menu_lines()[before]
        if shown == "(none)":
            # Nothing may come up: the page answers a round trip after the right-click first.
            self.main("return true;")
            on_screen = bool(self.x.popup_menus())
        else:
            on_screen = bool(wait_until(self.x.popup_menus, 30))
            self.xdotool(["key", "Escape"])
            self.assertTrue(wait_until(lambda: not self.x.popup_menus(), 30))
        return offered.split(), shown.split(), on_screen

    def test_the_launcher_windows_menu_offers_copy_over_a_selection_and_nothing_else(self):
        picture = ("data:image/svg+xml," + "%3Csvg xmlns='http://www.w3.org/2000/svg' "
                   "width='120' height='60'%3E%3Crect width='120' height='60' fill='red'/%3E"
                   "%3C/svg%3E")
        # The launcher window's content starts at (370, 170).
        self.main(PLACE % {
            "link": [0, f'<a href="https://vellmoor.example/news" style="{FILL}">link</a>'],
            "picture": [150, f'<img src="{picture}" style="{FILL}">'],
            "text": [300, "plain"],
            "chosen": [450, "chosen"],
        })
        self.assertTrue(wait_until(lambda: self.main(
            "return document.querySelector('#picture img').complete;"), 30))
        never = {"open-link", "open-link-in-new-window", "download-link-to-disk",
                 "open-image-in-new-window", "download-image-to-disk", "go-back", "go-forward",
                 "stop", "reload", "inspect-element"}
        for left in [0, 150, 300]:
            offered, shown, on_screen = self.right_click(370 + left + 60, 170 + 50)
            self.assertTrue(offered, "the engine offered a menu here")
            self.assertEqual((shown, on_screen), (["(none)"], False), (left, offered))
        self.main("const range = document.createRange();"
                  "range.selectNodeContents(document.getElementById('chosen'));"
                  "getSelection().removeAllRanges(); getSelection().addRange(range); return true;")
        offered, shown, on_screen = self.right_click(370 + 450 + 60, 170 + 50)
        self.assertIn("copy", offered)
        self.assertEqual((shown, on_screen), (["copy"], True))
        self.assertFalse(never & set(offered) & set(shown))

    def test_the_game_windows_menu_keeps_the_engines_own_without_new_windows_or_downloads(self):
        self.game(PLACE % {
            "link": [0, f'<a href="{self.site.site}news" style="{FILL}">link</a>'],
        })
        self.game("window.menus = 0; addEventListener('contextmenu', () => window.menus++);"
                  "return true;")
        offered, shown, on_screen = self.right_click(GAME_X + 60, GAME_Y + 50)
        self.assertTrue({"open-link-in-new-window", "download-link-to-disk"} <= set(offered),
                        offered)
        self.assertIn("open-link", shown)
        self.assertIn("copy-link-to-clipboard", shown)
        for item in ["open-link-in-new-window", "download-link-to-disk", "inspect-element",
                     "open-image-in-new-window", "download-image-to-disk"]:
            self.assertNotIn(item, shown)
        self.assertTrue(on_screen)
        # The page's own handler saw the right-click.
        self.assertEqual(self.game("return window.menus;"), 1)


if __name__ == "__main__":
    unittest.main()
