"""One launcher per session: a second start on the same session bus brings the running launcher
forward and ends with status 0; without a usable bus every start is a launcher of its own."""
import os
import unittest

from Xlib import X, protocol

from host_case import HostCase
from launcher import Launcher
from session_bus import SessionBus
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
ICONIC_STATE = 3


class SingleInstance(HostCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)

    def start(self, bus=None, executable=None):
        env = {"DBUS_SESSION_BUS_ADDRESS": bus.address} if bus else {}
        launcher = Launcher(self.x.name, home=self.home, env=env, executable=executable)
        self.addCleanup(launcher.stop)
        return launcher

    def bus(self, policy=""):
        bus = SessionBus(policy)
        self.addCleanup(bus.close)
        return bus

    def minimise(self, window):
        """What a title bar's minimise button asks of the window manager."""
        x = self.x.x
        event = protocol.event.ClientMessage(window=window, client_type=x.intern_atom("WM_CHANGE_STATE"),
                                             data=(32, [ICONIC_STATE, 0, 0, 0, 0]))
        x.screen().root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        x.flush()
        self.assertTrue(wait_until(lambda: not self.viewable(window), timeout=30),
                        "the window manager did not minimise the window")

    def viewable(self, window):
        return window.get_attributes().map_state == X.IsViewable

    def titles(self):
        """The titles of the windows the window manager lists."""
        x = self.x.x
        listed = x.screen().root.get_full_property(x.intern_atom("_NET_CLIENT_LIST"),
                                                   X.AnyPropertyType)
        return sorted(self.x._title(x.create_resource_object("window", window_id))
                      for window_id in (listed.value if listed else []))

    def assert_second_start_brings_forward(self, bus, window, first):
        self.minimise(window)
        second = self.start(bus)
        status, err = second.wait(timeout=60)
        self.assertEqual(status, 0, err)
        self.assertIn("already running", err)
        self.assertTrue(wait_until(lambda: self.viewable(window), timeout=30),
                        "the running launcher's window stayed minimised")
        self.assertTrue(self.wm.wait_active(window, timeout=30),
                        "the running launcher's window did not get the focus")
        self.assertIsNone(first.process.poll(), first.stderr())

    def test_a_second_start_brings_the_launcher_window_forward_and_ends_with_0(self):
        bus = self.bus()
        first = self.start(bus)
        window = self.wm.client("Vellmoor Launcher")
        self.assert_second_start_brings_forward(bus, window, first)
        self.assertEqual(self.titles(), ["Vellmoor Launcher"])
        # The running launcher is still the same working launcher: it ends as always.
        self.x.request_close(window)
        self.assertEqual(first.wait(timeout=60)[0], 0)

    @unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
    def test_once_the_launcher_closed_on_play_the_game_window_comes_forward(self):
        bus = self.bus()
        first = self.start(bus, executable=EXECUTABLE)
        self.wm.client("Vellmoor Launcher")
        self.main("""
const box = document.getElementById("close-on-play");
if (!box.checked) box.click();
setTimeout(() => document.getElementById("play").click(), 300);
return null;""")
        game = self.wm.client("Vellmoor")
        self.assertTrue(wait_until(lambda: self.titles() == ["Vellmoor"], timeout=30), self.titles())
        self.assert_second_start_brings_forward(bus, game, first)
        self.assertEqual(self.titles(), ["Vellmoor"])

    def test_without_a_session_bus_each_start_is_a_launcher_of_its_own(self):
        # The tests' environment has no session bus: DBUS_SESSION_BUS_ADDRESS=disabled:.
        first = self.start()
        self.wm.client("Vellmoor Launcher")
        second = self.start()
        self.assertTrue(wait_until(lambda: self.titles() == ["Vellmoor Launcher"] * 2, timeout=60),
                        self.titles())
        self.assertIsNone(first.process.poll(), first.stderr())
        self.assertIsNone(second.process.poll(), second.stderr())

    def test_a_bus_that_refuses_the_name_still_gives_a_working_launcher(self):
        bus = self.bus('<deny own="example.vellmoor.launcher"/>')
        first = self.start(bus)
        window = self.wm.client("Vellmoor Launcher")
        self.assertIsNone(first.process.poll(), first.stderr())
        self.assertIn("starting anyway", first.stderr())
        self.x.request_close(window)
        self.assertEqual(first.wait(timeout=60)[0], 0)


if __name__ == "__main__":
    unittest.main()
