"""The real windows as a screen reader gets them: an AT-SPI listener on a private accessibility
bus hears the status line change, finds the version, and follows the focus as the windows open
and close and as Tab walks the launcher page. Under Xvfb with Openbox, keys sent with XTEST."""
import os
import threading
import time
import unittest

from accessibility_bus import AccessibilityBus
from host_case import HostCase
from launcher import Launcher
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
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
    """The name of the frame an object is in, or None."""
    try:
        while accessible is not None and accessible.getRole() != pyatspi.ROLE_FRAME:
            accessible = accessible.parent
        return accessible.name if accessible is not None else None
    except Exception:
        return None


class Listener:
    """What a screen reader hears of the launcher: each object that got the focus, as (window,
    role, name) when it got it, and each object added to a live region, as (role, text)."""

    def __init__(self):
        self.focus = []
        self.live_additions = []
        self.lock = threading.Lock()
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.on_children, "object:children-changed:add")

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_focus, "object:state-changed:focused")
        pyatspi.Registry.deregisterEventListener(self.on_children, "object:children-changed:add")

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, condition, timeout=30):
        def pumped():
            self.pump()
            return condition()
        return wait_until(pumped, timeout=timeout, step=0.05)

    def on_focus(self, event):
        if not event.detail1:
            return
        source = event.source
        try:
            record = (window_of(source), source.getRoleName(), source.name)
        except Exception:
            return  # gone already
        self.focus.append(record)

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
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE,
                                 env=bus.environment())
        self.addCleanup(self.launcher.stop)
        self.main_window = self.wm.client("Vellmoor Launcher")

    def wait_focus(self, window, role, name, timeout=60):
        wanted = (window, role, name)
        self.listener.wait(lambda: self.listener.last_focus() == wanted, timeout)
        self.assertEqual(self.listener.last_focus(), wanted, self.listener.focus)

    def assert_every_focus_named(self):
        unnamed = [record for record in self.listener.focus if not record[2]]
        self.assertEqual(unnamed, [], self.listener.focus)

    def test_the_launcher_page_is_heard_read_and_walked_with_tab(self):
        # The window opens with the focus on Play, after the web view named after the page.
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.assertIn(("Vellmoor Launcher", "filler", "Vellmoor Launcher"), self.listener.focus)
        self.assert_every_focus_named()

        # The page as a screen reader reads it: the status line waiting, the version beside it.
        def page_objects():
            app = application()
            return app and find(app, lambda node: node.getRole() in (
                pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_PARAGRAPH))
        self.assertTrue(self.listener.wait(
            lambda: any(text_of(node) == "v1.0.0" for node in page_objects() or [])),
            "the version is in no object of the tree")
        status = [text_of(node) for node in page_objects() if node.getRole() == pyatspi.ROLE_STATUS_BAR]
        self.assertEqual(status, ["Checking connection…"])

        # The website does not have the news: the page goes offline and says so.
        self.news.set()
        heard = ("section", "Offline: showing saved news")
        self.listener.wait(lambda: heard in self.listener.live_additions)
        self.assertEqual(self.listener.live_additions, [heard])

        # Tab from Play round the page and back to it: every stop is named. The one stop that
        # is not in the page is the web view itself (WebKitGTK hands the focus to the window on
        # the way round), named after the page.
        stops = []
        for _ in range(40):
            before = len(self.listener.focus)
            self.wm.press("Tab")
            self.listener.wait(lambda: len(self.listener.focus) > before, timeout=20)
            self.assertGreater(len(self.listener.focus), before, f"Tab moved nothing: {stops}")
            time.sleep(0.2)
            self.listener.pump()
            stops.append(self.listener.last_focus()[1:])
            if stops[-1] == ("push button", "Play"):
                break
        self.assertEqual(stops[-1], ("push button", "Play"), stops)
        self.assertEqual([stop for stop in stops if not stop[1]], [], stops)
        self.assertEqual(stops[:3], [("combo box", "Display"),
                                     ("link", "Account and character settings"),
                                     ("push button", "Read the world guide")])
        self.assertEqual(stops.count(("filler", "Vellmoor Launcher")), 1, stops)
        self.assertEqual(sum(role == "link" for role, _ in stops), 12, stops)
        self.assert_every_focus_named()

    def test_each_window_puts_the_focus_on_something_named_when_it_opens_and_gets_it_back(self):
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.wm.press("Return")
        game = self.wm.client("Vellmoor")
        # The game's web view, named after the window until its page has a title, then after
        # the page.
        self.listener.wait(lambda: any(record[0] == "Vellmoor" for record in self.listener.focus))
        self.assertIn(self.listener.last_focus(),
                      [("Vellmoor", "filler", "Vellmoor"), ("Vellmoor", "filler", "Game")])

        def game_view_name():
            app = application()
            frames = app and find(app, lambda node: node.getRole() == pyatspi.ROLE_FRAME
                                  and node.name == "Vellmoor")
            if not frames:
                return None
            return [node.name for node in find(frames[0], lambda node: node.getRole()
                                               == pyatspi.ROLE_FILLER and node.name)]
        self.listener.wait(lambda: game_view_name() == ["Game"])
        self.assertEqual(game_view_name(), ["Game"])

        # Closed, the game gives the focus back to the launcher, which says where it is.
        self.x.request_close(game)
        self.wait_focus("Vellmoor Launcher", "push button", "Play")
        self.assert_every_focus_named()


if __name__ == "__main__":
    unittest.main()
