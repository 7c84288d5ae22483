"""The real launcher page in the real host, under a window manager, when the web process behind a
window's page ends (killed, or stopped at the memory limit) or stops answering: the launcher
comes back, the game window says what happened and loads the game again, and a hung page is
the player's to wait for or reload."""
import os
import signal
import tempfile
import unittest

from Xlib import X, XK
from Xlib.ext import xtest

from host_case import HostCase
from launcher import Launcher
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
ARTIFACTS = os.environ.get("VELLMOOR_ARTIFACTS", tempfile.gettempdir())

SETTLED = """
for (let i = 0; i < 200 && document.getElementById("status-text").textContent ===
     "Checking connection\\u2026"; i++) await new Promise((done) => setTimeout(done, 50));
return document.getElementById("status-text").textContent;
"""

# What the player finds in the launcher: the news, the Play button and the stored preference.
LAUNCHER_STATE = """
return {cards: document.querySelectorAll('#cards > *').length,
        play: !document.getElementById('play').disabled,
        rememberDisplay: document.getElementById('remember-display').checked};
"""

PLAY = "document.getElementById('play').click(); return null;"

# Never settles: the page keeps taking memory, touching every byte, until it is stopped. It
# stops taking more at 3 GiB, far past the test's limit, so that a launcher without a working
# limit fails the test without taking the machine into swap.
ALLOCATE_FOREVER = """
window.hoard = [];
while (window.hoard.length < 192) {
  window.hoard.push(new Uint8Array(16 * 1024 * 1024).fill(7));
  await new Promise((done) => setTimeout(done, 50));
}
await new Promise(() => {});
"""

BUSY_FOREVER = "for (;;) {}"

ARM_POINTER_LOCK = """
window.locked = new Promise((done) => {
  document.addEventListener("pointerlockchange",
    () => done(document.pointerLockElement === document.body), {once: true});
  document.addEventListener("pointerlockerror", () => done(false), {once: true});
});
document.addEventListener("click", () => document.body.requestPointerLock(), {once: true});
return true;
"""


def descendants(pid):
    """The pids of every process under `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                parent = int(file.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def web_processes(launcher):
    """The launcher's web processes, each rendering the page of one view."""
    found = set()
    for pid in descendants(launcher.process.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                program = file.read().split(b"\0")[0]
        except OSError:
            continue
        if os.path.basename(program) == b"WebKitWebProcess":
            found.add(pid)
    return found


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class Recovery(HostCase):
    env = {}

    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE,
                                 env=self.env)
        self.addCleanup(self.launcher.stop)
        self.main_window = self.wm.client("Vellmoor Launcher")
        self.assertEqual(self.main(SETTLED), "Offline: showing saved news")
        # The launcher's own view has exactly one web process: the one that renders its page.
        self.main_pid = self.one_new_process(set())

    # Processes and pages

    def one_new_process(self, before, timeout=60):
        """The one web process that is not in `before`, once there is exactly one."""
        new = wait_until(lambda: web_processes(self.launcher) - before, timeout=timeout)
        self.assertEqual(len(new), 1, f"new web processes: {new}, before: {before}")
        return next(iter(new))

    def kill(self, pid):
        """Kills a web process. Only one whose page is up: WebKitGTK 2.50 aborts the whole
        launcher when a web process dies before it has told the launcher its pid."""
        os.kill(pid, signal.SIGKILL)
        wait_until(lambda: pid not in web_processes(self.launcher), timeout=30)

    def answers(self, page):
        """Whether the page of the window labelled `page` runs a job now. A job may go to the
        last poll of a page that died; another is sent until one is answered."""
        try:
            return self.site.run(page, "return true;", timeout=3) is True
        except AssertionError:
            return False

    def wait_answering(self, page, timeout=90):
        self.assertTrue(wait_until(lambda: self.answers(page), timeout=timeout, step=0.5),
                        f"the {page} page did not come back; stderr:\n{self.launcher.stderr()}")

    def send(self, page, code):
        """Gives the page a job without waiting for its answer."""
        self.site._queue(page).put({"id": -1, "code": code})

    def start(self, page, code):
        """Gives the page a job that never ends, and returns once the page has begun it."""
        started = f"/started-{next(self.site.ids)}"
        self.site.files[started] = (b"", "text/plain")
        self.send(page, f"await fetch('{started}'); {code}")
        self.assertTrue(wait_until(lambda: started in self.site.served, timeout=30),
                        f"the {page} page did not begin the job")

    def wait_stderr(self, text, timeout=60):
        self.assertTrue(wait_until(lambda: text in self.launcher.stderr(), timeout=timeout),
                        f"no {text!r} on stderr:\n{self.launcher.stderr()}")

    def open_game(self):
        before = web_processes(self.launcher)
        self.main(PLAY)
        window = self.wm.client("Vellmoor", timeout=60)
        self.wait_answering("game")
        return window, self.one_new_process(before)

    # Input, as from the keyboard

    def focus(self, window):
        if not self.wm.wait_active(window, timeout=3):
            window.set_input_focus(X.RevertToNone, X.CurrentTime)
            self.x.x.sync()
        self.assertTrue(self.wm.wait_active(window), "the window did not get the focus")

    def press(self, *key_names):
        """Presses the keys together, as a chord, and lets them go."""
        codes = [self.x.x.keysym_to_keycode(XK.string_to_keysym(name)) for name in key_names]
        for code in codes:
            xtest.fake_input(self.x.x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.x.x, X.KeyRelease, code)
        self.x.x.sync()

    def game_gone_now(self):
        """The game window is gone from the screen and from the window manager's list."""
        clients = self.x.x.screen().root.get_full_property(
            self.x.x.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        listed = [self.x._title(self.x.x.create_resource_object("window", window))
                  for window in (clients.value if clients else [])]
        return "Vellmoor" not in [t for t, _ in self.x.windows()] and "Vellmoor" not in listed

    def game_closed(self):
        """The game window goes, within a deadline."""
        return wait_until(self.game_gone_now, timeout=30)

    def screenshot(self, window, name):
        self.x.screenshot(self.x.geometry(window)).save(os.path.join(ARTIFACTS, name))


class LauncherWindow(Recovery):
    def test_the_launcher_page_comes_back_as_it_was_after_its_web_process_ends(self):
        # A stored preference: "remember the display" turned off.
        self.main("document.getElementById('remember-display').click(); return null;")
        self.assertEqual(self.main(LAUNCHER_STATE),
                         {"cards": 6, "play": True, "rememberDisplay": False})
        before = {self.main_pid}
        self.kill(self.main_pid)
        self.wait_stderr("window `main`: the page's web process crashed; loading the page again")
        self.one_new_process(before - {self.main_pid})
        self.wait_answering("main")
        self.assertEqual(self.main(SETTLED), "Offline: showing saved news")
        self.assertEqual(self.main(LAUNCHER_STATE),
                         {"cards": 6, "play": True, "rememberDisplay": False})
        # Play still opens a working game.
        self.open_game()

    def test_a_launcher_page_that_keeps_dying_shows_a_native_message_and_tries_again(self):
        pid = self.main_pid
        for _ in range(2):
            self.kill(pid)
            pid = self.one_new_process(set())
            self.wait_answering("main")
        self.kill(pid)
        self.wait_stderr("window `main`: the page's web process crashed; showing a message")
        self.assertEqual(self.launcher.stderr().count("loading the page again"), 2)
        self.assertEqual(web_processes(self.launcher), set())  # nothing reloads by itself
        self.screenshot(self.main_window, "launcher-stopped-message.png")
        # The message's button has the focus: Return is "Try again".
        self.focus(self.main_window)
        self.press("Return")
        self.wait_answering("main")
        self.assertEqual(self.main(SETTLED), "Offline: showing saved news")
        # Closing the window still ends the launcher with status 0.
        self.x.request_close(self.main_window)
        self.assertEqual(self.launcher.wait(60)[0], 0)


class GameWindow(Recovery):
    def test_the_game_comes_back_once_by_itself_then_on_play(self):
        _, game_pid = self.open_game()
        self.kill(game_pid)
        self.wait_stderr("window `game`: the page's web process crashed; loading the page again")
        game_pid = self.one_new_process({self.main_pid})
        self.wait_answering("game")
        self.assertTrue(self.answers("main"))
        self.screenshot(self.wm.client("Vellmoor"), "game-loaded-again-note.png")

        # A second end in a short time waits for the player.
        self.kill(game_pid)
        self.wait_stderr("window `game`: the page's web process crashed; showing a message")
        self.assertEqual(web_processes(self.launcher), {self.main_pid})
        self.assertTrue(self.answers("main"))
        # Play finds the game window there and brings it forward with the game loading again.
        self.main(PLAY)
        self.wait_stderr("window `game`: brought forward; loading its page again")
        self.wait_answering("game")
        self.assertEqual(self.main("return (await __HOST__.windows.find('game')).label;"), "game")

    def test_a_game_that_cannot_be_loaded_again_keeps_closing_normally(self):
        game, game_pid = self.open_game()
        self.kill(game_pid)
        game_pid = self.one_new_process({self.main_pid})
        self.wait_answering("game")
        self.kill(game_pid)
        self.wait_stderr("window `game`: the page's web process crashed; showing a message")
        self.x.request_close(game)
        self.assertTrue(self.game_closed())
        self.assertTrue(self.answers("main"))
        self.launcher.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.launcher.wait(60)[0], 0)


# Pages that try to keep the player in the game window, each given after a click in the page.
HOLDING_ON = {
    "a busy loop": BUSY_FOREVER,
    "an alert loop": "for (;;) alert('Stay!');",
    "a confirm loop": "for (;;) confirm('Stay?');",
}
# A page that asks to keep the player gets the engine's own question, as in a browser tab; the
# player's answer decides, and leaving closes the window.
ASKS_TO_STAY = ("window.onbeforeunload = (event) => { event.preventDefault();"
                " return 'Stay?'; }; return true;")


class ClosingTheGame(Recovery):
    def test_a_page_that_holds_on_never_stops_the_player_closing_its_window(self):
        for name, script in {**HOLDING_ON, "onbeforeunload": ASKS_TO_STAY}.items():
            with self.subTest(name):
                game, _ = self.open_game()
                self.wm.click(game)
                if script is ASKS_TO_STAY:
                    # The engine asks only of a page the player has used, as a browser does.
                    used = "return navigator.userActivation.hasBeenActive;"
                    self.assertTrue(wait_until(
                        lambda: self.site.run("game", used) or self.wm.click(game),
                        timeout=30, step=0.5), "the player's click never reached the page")
                self.start("game", script)
                self.x.request_close(game)
                if script is ASKS_TO_STAY:
                    # The window stays while the engine asks; the player's Enter leaves.
                    self.wait_stderr("window `game`: its page asks the player whether to leave it")
                    self.assertFalse(self.game_gone_now())
                    self.focus(game)
                    self.press("Return")
                self.assertTrue(self.game_closed())
                self.assertIsNone(self.launcher.process.poll())
                self.assertTrue(self.answers("main"))
        self.launcher.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.launcher.wait(60)[0], 0)


class MemoryLimit(Recovery):
    # A packager's knob, small here so that the page reaches it quickly.
    env = {"VELLMOOR_WEB_MEMORY_LIMIT_MIB": "600"}

    def test_a_game_that_takes_memory_without_end_is_stopped_and_said_so(self):
        game, game_pid = self.open_game()
        self.start("game", ALLOCATE_FOREVER)
        self.wait_stderr(
            "window `game`: the page's web process went over its memory limit; showing a message",
            timeout=120)
        self.assertEqual(web_processes(self.launcher), {self.main_pid})
        self.assertTrue(self.answers("main"))
        self.screenshot(game, "game-out-of-memory-message.png")
        self.main(PLAY)
        self.wait_answering("game")


class HungPage(Recovery):
    def test_a_hung_game_is_the_players_to_reload_and_gives_the_pointer_back(self):
        game, _ = self.open_game()
        self.focus(game)
        # The page holds the pointer, then loops for ever.
        self.site.run("game", ARM_POINTER_LOCK)
        self.wm.click(game)
        self.assertTrue(self.site.run("game", "return await window.locked;"))
        self.assertEqual(self.grab_pointer(), X.AlreadyGrabbed)
        self.start("game", BUSY_FOREVER)
        # The engine notices a page that does not answer when it sends it input.
        def asked():
            self.nudge(game)
            return "window `game`: the page is not responding" in self.launcher.stderr()
        self.assertTrue(wait_until(asked, timeout=90, step=1), self.launcher.stderr())
        self.assertTrue(wait_until(lambda: self.grab_pointer() == X.GrabSuccess, timeout=30),
                        "the pointer is still locked")
        self.screenshot(game, "game-not-responding.png")
        self.assertTrue(self.answers("main"))
        self.focus(game)
        self.press("Alt_L", "r")
        self.wait_stderr("window `game`: ending the hung page to load it again")
        self.wait_answering("game")

        # Hung again: closing the window from the window manager still works.
        self.start("game", BUSY_FOREVER)
        self.x.request_close(game)
        self.assertTrue(self.game_closed())
        self.assertTrue(self.answers("main"))

    def nudge(self, window):
        """Moves the pointer over the window and presses a key the page ignores."""
        x, y, width, height = self.x.geometry(window)
        xtest.fake_input(self.x.x, X.MotionNotify, x=x + width // 3, y=y + height // 3)
        xtest.fake_input(self.x.x, X.MotionNotify, x=x + width // 2, y=y + height // 2)
        self.x.x.sync()
        self.press("Shift_L")

    def grab_pointer(self):
        """What a core pointer grab answers: AlreadyGrabbed while another client holds it."""
        status = self.x.x.screen().root.grab_pointer(
            False, X.PointerMotionMask, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
            X.CurrentTime)
        if status == X.GrabSuccess:
            self.x.x.ungrab_pointer(X.CurrentTime)
            self.x.x.sync()
        return status


if __name__ == "__main__":
    unittest.main()
