"""Play while the game website cannot be reached: the game window shows its own message with
Try again in place of the engine's error page, tries again by itself, and loads the game once the
website answers; a certificate nobody trusts is never accepted; a website's own error page is
shown as it is. The real launcher under a window manager, the website a loopback stand-in that
resets the game page's connections while down."""
import os
import re
import socket
import ssl
import subprocess
import tempfile
import threading
import unittest

from host_case import HostCase
from launcher import Launcher
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
ARTIFACTS = os.environ.get("VELLMOOR_ARTIFACTS", tempfile.gettempdir())

PLAY = "document.getElementById('play').click(); return null;"
FAILED = re.compile(r"window `game`: the page could not be loaded \(.*\); showing a message and "
                    r"trying again in (\d+) s")
PLAYER = "window `game`: trying to load the page again (the player asked)"
BY_ITSELF = "window `game`: trying to load the page again (by itself)"
LOADED = "window `game`: the page loaded"


class UntrustedWebsite:
    """A loopback website whose certificate nobody trusts: made for the test, signed by itself.
    It counts the connections that come and never reads a request, as no trusting browser gets
    that far."""

    def __init__(self):
        folder = tempfile.mkdtemp(prefix="vellmoor-tls-")
        key, certificate = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate],
                       check=True, capture_output=True)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(certificate, key)
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.url = f"https://127.0.0.1:{self.listener.getsockname()[1]}/play"
        self.connections = 0
        self.requests = 0
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections += 1
            with connection:
                try:
                    with self.context.wrap_socket(connection, server_side=True) as secure:
                        if secure.recv(1):
                            self.requests += 1
                except (OSError, ssl.SSLError):
                    pass

    def close(self):
        self.listener.close()


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class UnreachableGame(HostCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
        self.addCleanup(self.launcher.stop)
        self.wm.client("Vellmoor Launcher")
        self.assertIsNone(self.main("return null;"))

    def stderr_lines(self):
        return self.launcher.stderr().splitlines()

    def failures(self):
        return [int(match.group(1)) for line in self.stderr_lines()
                if (match := FAILED.search(line))]

    def wait_for(self, condition, what, timeout=60):
        self.assertTrue(wait_until(condition, timeout=timeout, step=0.1),
                        f"{what}; stderr:\n{self.launcher.stderr()}")

    def game_answers(self):
        try:
            return self.site.run("game", "return document.title;", timeout=3)
        except AssertionError:
            return None

    def play_while_down(self):
        self.site.reset.add("/play")
        self.main(PLAY)
        window = self.wm.client("Vellmoor", timeout=60)
        self.wait_for(lambda: self.failures(), "no message for the game page")
        self.assertGreater(self.site.resets, 0)
        # The window shows the message, not a blank or an engine page: text on the background.
        shot = lambda: self.x.screenshot(self.x.geometry(window))
        self.wait_for(lambda: shot().getcolors(maxcolors=8) is None, "the window stays blank")
        shot().save(os.path.join(ARTIFACTS, "game-unreachable.png"))
        return window

    def test_the_game_loads_by_itself_once_the_website_answers(self):
        self.play_while_down()
        self.assertEqual(self.failures()[0], 5, "the first try again waits a few seconds")
        self.assertIsNone(self.game_answers())
        self.site.reset.clear()
        # Half a minute is the longest wait between tries.
        self.wait_for(lambda: self.game_answers() == "Game", "the game did not load by itself",
                      timeout=45)
        lines = self.stderr_lines()
        self.assertIn(BY_ITSELF, lines)
        self.assertIn(LOADED, lines)

    def test_try_again_tries_at_once_and_loads_the_game(self):
        window = self.play_while_down()
        if not self.wm.wait_active(window, timeout=3):
            self.wm.click(window)
        self.assertTrue(self.wm.wait_active(window), "the game window did not get the focus")
        # Try again has the focus. Each press tries at once, and while the website stays down
        # the window waits longer each time, up to half a minute.
        while self.failures()[-1] < 30:
            asked, failed = self.stderr_lines().count(PLAYER), len(self.failures())
            self.wm.press("Return")
            self.wait_for(lambda: self.stderr_lines().count(PLAYER) > asked,
                          "Try again did not try")
            self.wait_for(lambda: len(self.failures()) > failed, "the try did not fail")
        # Every failure counts, the player's tries and the window's own alike.
        self.assertEqual(self.failures()[:4], [5, 10, 20, 30])
        # The website answers again; the next try by itself is half a minute away.
        self.site.reset.clear()
        self.wm.press("Return")
        self.wait_for(lambda: self.game_answers() == "Game", "Try again did not load the game",
                      timeout=20)
        lines = self.stderr_lines()
        last_ask = len(lines) - 1 - lines[::-1].index(PLAYER)
        self.assertIn(LOADED, lines[last_ask:])
        self.assertNotIn(BY_ITSELF, lines[last_ask:lines.index(LOADED, last_ask)])

    def test_a_certificate_nobody_trusts_is_never_accepted_and_is_tried_again(self):
        untrusted = UntrustedWebsite()
        self.addCleanup(untrusted.close)
        self.main(PLAY)
        self.wm.client("Vellmoor", timeout=60)
        self.assertEqual(self.game_answers(), "Game")
        # The page leaves as it answers: its answer may be cut off by the navigation it starts,
        # which the waits below see for themselves.
        try:
            self.site.run("game", f"location.href = {untrusted.url!r}; return null;", timeout=5)
        except AssertionError:
            pass
        self.wait_for(lambda: len(self.failures()) >= 2, "no message, or no second try")
        self.assertEqual(self.failures()[:2], [5, 10])
        failed = [line for line in self.stderr_lines() if FAILED.search(line)]
        self.assertIn("g-tls-error-quark", failed[0])
        self.assertIn(BY_ITSELF, self.stderr_lines())
        self.assertGreaterEqual(untrusted.connections, 2)
        self.assertEqual(untrusted.requests, 0, "a request went over the untrusted connection")

    def test_the_websites_own_error_page_is_shown_as_it_is(self):
        self.site.play_status = 503
        self.main(PLAY)
        self.wm.client("Vellmoor", timeout=60)
        self.wait_for(lambda: self.game_answers() == "Game", "the website's page is not shown")
        self.assertEqual(self.failures(), [])


if __name__ == "__main__":
    unittest.main()
