"""The game window in the real host, as a browser tab for a web game: sound without a gesture,
WebGL, gamepads, fullscreen by key and by the page, pointer lock after a click, permissions
answered from the game window's table, and storage kept between runs."""
import io
import math
import os
import struct
import sys
import time
import unittest
import wave

from game_site import CONTROL_JS, DEFAULT_SITE
from host_case import HostCase
from launcher import Launcher
from test_bridge import OPEN_GAME
from window_manager import WindowManager
from waiting import wait_until

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_CONTROL_LAUNCHER")

# The game page: music that starts by itself, a Web Audio context made at load, and a click
# handler a test can give work that needs the player's gesture.
GAME_PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>Game</title>
<style>html, body { margin: 0; height: 100%%; background: #203040; }</style></head>
<body><audio id="music" src="tone.wav" autoplay></audio>
<script>
window.sound = new AudioContext();
window.onPlayerClick = null;
document.addEventListener("click", () => { if (window.onPlayerClick) window.onPlayerClick(); });
</script>
<script>%s</script></body></html>"""

CAPABILITIES = """
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
// Draws one green pixel and reads it back: a context that cannot render fails here.
const draws = (kind) => {
  const gl = document.createElement("canvas").getContext(kind);
  if (!gl) return false;
  gl.clearColor(0, 1, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const pixel = new Uint8Array(4);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  return pixel.join() === "0,255,0,255";
};
const music = document.getElementById("music");
const musicStart = music.currentTime, soundStart = window.sound.currentTime;
await pause(1000);
let gamepads;
try { gamepads = Array.from(navigator.getGamepads()).length >= 0; } catch (error) { gamepads = false; }
return {
  audioElementAdvancing: !music.paused && music.currentTime > musicStart,
  audioContext: window.sound.state,
  audioContextAdvancing: window.sound.currentTime > soundStart,
  webgl: draws("webgl"),
  webgl2: draws("webgl2") && typeof WebGL2RenderingContext === "function",
  gamepads,
  fullscreenApi: document.fullscreenEnabled === true &&
                 typeof document.documentElement.requestFullscreen === "function",
  pointerLockApi: typeof document.body.requestPointerLock === "function",
  webAssembly: typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function",
};
"""

# Arms a pointer-lock request for the next click; the promise says whether the body got it.
ARM_POINTER_LOCK = """
window.pointerLock = new Promise((done) => {
  document.addEventListener("pointerlockchange",
    () => done(document.pointerLockElement === document.body), {once: true});
  document.addEventListener("pointerlockerror", () => done(false), {once: true});
  setTimeout(() => done("no answer"), 5000);
});
window.onPlayerClick = () => document.body.requestPointerLock();
return true;
"""

POINTER_LOCK_WITHOUT_GESTURE = ARM_POINTER_LOCK.replace("return true;", """
window.onPlayerClick = null;
document.body.requestPointerLock();
return await window.pointerLock;""")

# Requests the game and launcher windows are denied, each answered rather than left hanging.
DENIED_REQUESTS = """
const geolocation = await new Promise((done) => navigator.geolocation.getCurrentPosition(
  () => done("granted"), (error) => done(error.code), {timeout: 5000}));
const notifications = typeof Notification === "function"
  ? await Notification.requestPermission() : "no Notification";
const query = (await navigator.permissions.query({name: "geolocation"})).state;
return {geolocation, notifications, query};
"""
DENIED = {"geolocation": 1, "notifications": "denied", "query": "denied"}

SAVE = """
localStorage.setItem("game.save", "%(token)s");
const db = await new Promise((done, fail) => {
  const request = indexedDB.open("game", 1);
  request.onupgradeneeded = () => request.result.createObjectStore("saves", {keyPath: "id"});
  request.onsuccess = () => done(request.result);
  request.onerror = () => fail(String(request.error));
});
await new Promise((done, fail) => {
  const tx = db.transaction("saves", "readwrite");
  tx.objectStore("saves").put({id: 1, token: "%(token)s"});
  tx.oncomplete = done;
  tx.onerror = () => fail(String(tx.error));
});
db.close();
return true;
"""

LOAD = """
const db = await new Promise((done, fail) => {
  const request = indexedDB.open("game", 1);
  request.onupgradeneeded = () => request.result.createObjectStore("saves", {keyPath: "id"});
  request.onsuccess = () => done(request.result);
  request.onerror = () => fail(String(request.error));
});
const saved = await new Promise((done) => {
  const get = db.transaction("saves").objectStore("saves").get(1);
  get.onsuccess = () => done(get.result ? get.result.token : null);
  get.onerror = () => done(null);
});
return {localStorage: localStorage.getItem("game.save"), indexedDB: saved};
"""


def tone_wav(seconds=20, rate=8000):
    """A quiet 440 Hz tone, long enough never to end during a test."""
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(
            struct.pack("<h", int(3000 * math.sin(2 * math.pi * 440 * i / rate)))
            for i in range(seconds * rate)))
    return buffer.getvalue()


@unittest.skipUnless(EXECUTABLE, "needs the remote-controlled launcher build")
class GameWindow(HostCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        with open(CONTROL_JS, encoding="utf-8") as file:
            control = file.read().replace(DEFAULT_SITE, self.site.site)
        self.site.files["/game"] = ((GAME_PAGE % control).encode(), "text/html; charset=utf-8")
        self.site.files["/tone.wav"] = (tone_wav(), "audio/wav")
        self.launcher = self.start_launcher()

    def start_launcher(self):
        launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE)
        self.addCleanup(launcher.stop)
        self.main_window = self.wm.client("Vellmoor Launcher")
        return launcher

    def game(self, code, timeout=20):
        return self.site.run("game", code, timeout)

    def open_game(self, fullscreen=False):
        options = ('{url: "%sgame", title: "Vellmoor", width: 1280, height: 800, center: true, '
                   'fullscreen: %s}' % (self.site.site, "true" if fullscreen else "false"))
        self.assertEqual(self.main(OPEN_GAME % options)["event"], "created")
        window = self.wm.client("Vellmoor")
        self.game("return true;", timeout=30)  # the page is loaded and answering
        return window

    def close_game(self):
        self.main("await (await __HOST__.windows.find('game')).close();"
                  "while (await __HOST__.windows.find('game'))"
                  "  await new Promise((done) => setTimeout(done, 50));"
                  "return true;")
        # The closed page's last poll of the site may still be waiting there; a job for the
        # next game page must not go to it.
        time.sleep(2.5)

    def wait_page(self, code, wanted, timeout=10):
        wait_until(lambda: self.game(code) == wanted, timeout)
        return self.game(code)

    def focus(self, window):
        if not self.wm.wait_active(window, timeout=3):
            window.set_input_focus(0, 0)  # X.RevertToNone, CurrentTime
            self.x.x.sync()
        self.assertTrue(self.wm.wait_active(window), "the game window did not get the focus")

    def test_the_game_page_gets_what_a_web_game_needs_without_a_click(self):
        window = self.open_game()
        time.sleep(1)  # the music has had time to start
        report = self.game(CAPABILITIES)
        sys.stderr.write(f"\ncapabilities of the game window: {report}\n")
        self.assertEqual(report, {
            "audioElementAdvancing": True, "audioContext": "running",
            "audioContextAdvancing": True, "webgl": True, "webgl2": True, "gamepads": True,
            "fullscreenApi": True, "pointerLockApi": True, "webAssembly": True})

        # Pointer lock: refused without a gesture, as in any browser; granted after a click.
        self.assertFalse(self.game(POINTER_LOCK_WITHOUT_GESTURE))
        self.assertTrue(self.game(ARM_POINTER_LOCK))
        self.wm.click(window)
        self.assertIs(self.game("return await window.pointerLock;"), True)
        self.game("document.exitPointerLock(); return true;")

        # Everything else the page may ask for is answered with a denial, here and in the
        # launcher's window.
        self.assertEqual(self.game(DENIED_REQUESTS), DENIED)
        self.assertEqual(self.main(DENIED_REQUESTS), DENIED)

        # The game's storage outlives the run: the profile is shared and kept.
        token = f"save-{os.getpid()}-{time.time()}"
        self.assertTrue(self.game(SAVE % {"token": token}))
        self.launcher.process.terminate()
        status, err = self.launcher.wait()
        self.assertEqual(status, 0, err)
        time.sleep(2.5)  # the closed pages' last polls of the site are over
        self.launcher = self.start_launcher()
        self.open_game()
        self.assertEqual(self.game(LOAD), {"localStorage": token, "indexedDB": token})

    def test_f11_toggles_the_game_window_fullscreen_and_leaves_the_launcher_alone(self):
        for opened_fullscreen in (False, True):
            with self.subTest(opened_fullscreen=opened_fullscreen):
                window = self.open_game(fullscreen=opened_fullscreen)
                self.assertEqual(self.wm.wait_fullscreen(window, opened_fullscreen),
                                 opened_fullscreen)
                self.focus(window)
                for expected in (not opened_fullscreen, opened_fullscreen):
                    self.wm.press("F11")
                    self.assertEqual(self.wm.wait_fullscreen(window, expected), expected)
                if not opened_fullscreen:
                    # The window manager gives the size back after it drops the state.
                    wait_until(lambda: self.x.geometry(window)[2:] == (1280, 800))
                    self.assertEqual(self.x.geometry(window)[2:], (1280, 800))
                self.close_game()
        self.focus(self.main_window)
        self.wm.press("F11")
        time.sleep(1)
        self.assertFalse(self.wm.is_fullscreen(self.main_window))

    def test_the_window_follows_the_pages_fullscreen_and_goes_back_as_it_was(self):
        enter_on_click = """
window.onPlayerClick = () => document.documentElement.requestFullscreen();
return true;"""
        in_page_fullscreen = "return document.fullscreenElement === document.documentElement;"
        for opened_fullscreen in (False, True):
            with self.subTest(opened_fullscreen=opened_fullscreen):
                window = self.open_game(fullscreen=opened_fullscreen)
                self.assertEqual(self.wm.wait_fullscreen(window, opened_fullscreen),
                                 opened_fullscreen)
                self.focus(window)
                # Out through the API, then through the key.
                for leave in ("api", "key"):
                    self.assertTrue(self.game(enter_on_click))
                    self.wm.click(window)
                    self.assertTrue(self.wm.wait_fullscreen(window, True))
                    self.assertTrue(self.wait_page(in_page_fullscreen, True), leave)
                    if leave == "api":
                        self.game("await document.exitFullscreen(); return true;")
                    else:
                        self.wm.press("F11")
                    self.assertFalse(self.wait_page(in_page_fullscreen, False), leave)
                    time.sleep(0.5)  # a wrong turn of the window would show by now
                    self.assertEqual(self.wm.wait_fullscreen(window, opened_fullscreen),
                                     opened_fullscreen, leave)
                self.close_game()


if __name__ == "__main__":
    unittest.main()
