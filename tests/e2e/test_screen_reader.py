"""The real windows as a screen reader gets them: an AT-SPI listener on a private accessibility
bus hears the status line change, finds the version, and follows the focus as the windows open
and close and as Tab walks the launcher page. Under Xvfb with Openbox, keys sent with XTEST."""
import os
import threading
import unittest

from accessibility_bus import AccessibilityBus
from host_case import HostCase
from launcher import Launcher
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
LATE_TREE = os.environ.get("VELLMOOR_LATE_ACCESSIBLE_TREE")
UNSENT_FOCUS = os.environ.get("VELLMOOR_UNSENT_FOCUS")
APP = "example.vellmoor.launcher"

bus = None
pyatspi = None
GLib = None


def setUpModule():
    global bus, pyatspi, GLib
    if not EXECUTABLE:
        return
    bus = AccessibilityBus()
    # The listener reaches the same bus; the AT-SPI client library reads the address once.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.session
    os.environ["AT_SPI_BUS_ADDRESS"] = bus.accessibility
    import pyatspi as atspi
    from gi.repository import GLib as glib
    pyatspi, GLib = atspi, glib


def tearDownModule():
    if bus:
        bus.close()


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except Exception:
        return ""


def window_of(accessible):
    """The name of the window an object is in: its frame's, or for an object whose chain of
    parents stops short of it (the page's, which ends at the web view), the frame that holds
    the chain's top."""
    try:
        top = accessible
        while top.getRole() != pyatspi.ROLE_FRAME and top.parent is not None:
            top = top.parent
        if top.getRole() == pyatspi.ROLE_FRAME:
            return top.name
        app = application()
        for index in range(app.childCount if app else 0):
            frame = app.getChildAtIndex(index)
            if frame is not None and top in find(frame, lambda node: node == top):
                return frame.name
    except Exception:
        pass
    return None


class Listener:
    """What a screen reader hears of the launcher: each object that got the focus, as (window,
    role, name) when it got it, and each object added to a live region, as (role, text)."""

    EVENTS = {"object:state-changed:focused": "on_focus", "object:children-changed:add":
              "on_children"}

    def __init__(self):
        self.focus = []
        self.live_additions = []
        for event, handler in self.EVENTS.items():
            pyatspi.Registry.registerEventListener(getattr(self, handler), event)

    def close(self):
        for event, handler in self.EVENTS.items():
            pyatspi.Registry.deregisterEventListener(getattr(self, handler), event)

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, condition, timeout=60):
        def pumped():
            self.pump()
            return condition()
        return wait_until(pumped, timeout=timeout, step=0.05)

    def on_focus(self, event):
        if not event.detail1:
            return
        source = event.source
        try:
            role, name = source.getRoleName(), source.name
        except Exception as error:  # gone already: a screen reader would hear nothing useful
            role, name = f"gone ({error})", ""
        self.focus.append((window_of(source), role, name))

    def on_children(self, event):
        try:
            if event.source.getRole() != pyatspi.ROLE_STATUS_BAR:
                return
            child = event.any_data
            self.live_additions.append((child.getRoleName(), text_of(child)))
        except Exception:
            pass

    def last_focus(self):
        return self.focus[-1] if self.focus else None


def all_text(accessible):
    """The text of an object and of everything under it, without the placeholders of embedded
    objects."""
    return "".join(text_of(node).replace("\ufffc", "") for node in find(accessible, lambda _: True))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APP:
            return app
    return None


def find(root, predicate):
    """The objects under `root` that match, depth first, as a screen reader walks a page."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if predicate(node):
                found.append(node)
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:
            continue
    return found


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class ScreenReader(HostCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        self.listener = Listener()
        self.addCleanup(self.listener.close)
        # The website holds back its news until the test has read the page, so the status
        # change comes while a screen reader is listening, as it does on a slow network.
        self.news = threading.Event()
        self.site.held["/news.json"] = self.news
        self.addCleanup(self.news.set)

    def start(self, **env):
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE,
                                 env={**bus.environment(), **env})
        self.addCleanup(self.launcher.stop)
        self.main_window = self.wm.client("Vellmoor Launcher")

    def wait_focus(self, window, role, name, timeout=60):
        wanted = (window, role, name)
        self.listener.wait(lambda: self.listener.last_focus() == wanted, timeout)
        if self.listener.last_focus() != wanted:
            page = self.main("return [document.hasFocus(), document.activeElement.id];")
            self.fail(f"focus {self.listener.focus}, in the page {page}")

    def assert_every_focus_named(self):
        unnamed = [record for record in self.listener.focus if not record[2]]
        self.assertEqual(unnamed, [], self.listener.focus)

    def test_the_launcher_page_is_heard_read_and_walked_with_tab(self):
        # The window opens with the focus on Play. The web view's own focus, named after the
        # page, comes first, but whether it reaches a listener depends on how soon the new
        # program is known on the bus; whatever is heard must be named.
        self.start()
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.assert_every_focus_named()

        # The page as a screen reader reads it: the status line waiting, the version beside it.
        def page_objects():
            app = application()
            return app and find(app, lambda node: node.getRole() in (
                pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_PARAGRAPH))
        self.assertTrue(self.listener.wait(
            lambda: any(text_of(node) == "v1.0.0" for node in page_objects() or [])),
            "the version is in no object of the tree")
        status = [all_text(node) for node in page_objects()
                  if node.getRole() == pyatspi.ROLE_STATUS_BAR]
        self.assertEqual(status, ["Checking connection…"])

        # The website does not have the news: the page goes offline and says so.
        # (Reading the tree made the region's first message, and the listener heard it added.)
        before = len(self.listener.live_additions)
        self.news.set()
        heard = [("section", "Offline: showing saved news")]
        self.listener.wait(lambda: self.listener.live_additions[before:] == heard)
        self.assertEqual(self.listener.live_additions[before:], heard)

        # Tab from Play round the page and back to it: every stop is named, and each is in the
        # page: Tab past the last control goes straight to the first, never to the web view.
        stops = []
        for _ in range(40):
            before = len(self.listener.focus)
            self.wm.press("Tab")
            self.listener.wait(lambda: len(self.listener.focus) > before)
            self.assertGreater(len(self.listener.focus), before, f"Tab moved nothing: {stops}")
            stops.append(self.listener.last_focus()[1:])
            if stops[-1] == ("push button", "Play"):
                break
        self.assertEqual(stops[-1], ("push button", "Play"), stops)
        self.assertEqual([stop for stop in stops if not stop[1]], [], stops)
        self.assertEqual(stops[:3], [("combo box", "Display"),
                                     ("link", "Account and character settings"),
                                     ("push button", "Read the world guide")])
        self.assertEqual([stop for stop in stops if stop[0] == "filler"], [], stops)
        self.assertEqual(sum(role == "link" for role, _ in stops), 12, stops)
        self.assert_every_focus_named()

    def test_each_window_puts_the_focus_on_something_named_when_it_opens_and_gets_it_back(self):
        self.start()
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.wm.press("Return")
        game = self.wm.client("Vellmoor")
        # The game's web view, named after the window until its page has a title, then after
        # the page. (The launcher's page gives Play its focus back only when its window gets the
        # focus again.)
        in_game = lambda: [record for record in self.listener.focus if record[0] == "Vellmoor"]
        self.listener.wait(in_game)
        self.assertIn(in_game()[0], [("Vellmoor", "filler", "Vellmoor"),
                                     ("Vellmoor", "filler", "Game")], self.listener.focus)

        def game_view_names():
            app = application()
            frames = app and find(app, lambda node: node.getRole() == pyatspi.ROLE_FRAME
                                  and node.name == "Vellmoor")
            return frames and [node.name for node in find(
                frames[0], lambda node: node.getRole() == pyatspi.ROLE_FILLER and node.name)]
        self.listener.wait(lambda: game_view_names() == ["Game"])
        self.assertEqual(game_view_names(), ["Game"])

        # Closed, the game gives the focus back to the launcher, which says where it is.
        before = len(self.listener.focus)
        self.x.request_close(game)
        self.listener.wait(lambda: self.listener.focus[before:][-1:] == [
            ("Vellmoor Launcher", "push button", "Play")])
        self.assertEqual(self.listener.focus[before:], [
            ("Vellmoor Launcher", "filler", "Vellmoor Launcher"),
            ("Vellmoor Launcher", "push button", "Play")])
        self.assert_every_focus_named()

    @unittest.skipUnless(LATE_TREE, "needs the library that holds back the page's tree")
    def test_the_focus_is_heard_when_the_page_joins_the_bus_after_placing_it(self):
        # As on a machine too busy for the engine to tell the bus of the page before the page
        # has loaded and put its focus on Play: the tree joins the window's three seconds late.
        # The launcher finds the accessibility bus as on a desktop, through the session bus.
        self.start(LD_PRELOAD=LATE_TREE, VELLMOOR_TEST_EMBED_DELAY_MS="3000",
                   AT_SPI_BUS_ADDRESS=None)
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.assert_every_focus_named()

    @unittest.skipUnless(UNSENT_FOCUS, "needs the library that leaves the first focus unsent")
    def test_the_focus_is_heard_when_the_engine_leaves_the_first_ones_unsent(self):
        # As when the engine does not yet know Play on the bus when the page focuses it, and
        # again when the host focuses it once more at the join: neither reaches the bus.
        self.start(LD_PRELOAD=UNSENT_FOCUS, VELLMOOR_TEST_UNSENT_FOCUS="2")
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.assert_every_focus_named()


if __name__ == "__main__":
    unittest.main()
