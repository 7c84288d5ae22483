"""A test case with its own X server, loopback game site and home folder."""
import os
import tempfile
import unittest

from game_site import GameSite, site_port
from launcher import Launcher, install_url_recorder
from x11 import Xvfb

PORT = site_port()
REMOTE_CONTROL = os.environ.get("VELLMOOR_REMOTE_CONTROL_LAUNCHER")


class HostCase(unittest.TestCase):
    def setUp(self):
        self.x = Xvfb()
        self.addCleanup(self.x.close)
        self.site = GameSite(PORT)
        self.addCleanup(self.site.close)
        self.home = tempfile.mkdtemp(prefix="vellmoor-home-")

    def main(self, code):
        return self.site.run("main", code)


@unittest.skipUnless(REMOTE_CONTROL, "needs the remote-controlled launcher build")
class RemoteControlCase(HostCase):
    """The remote-controlled launcher running, its window up, and a stand-in browser that
    records every address handed to it."""

    launcher_env = None  # more variables for the launcher's environment

    def setUp(self):
        super().setUp()
        self.opened = install_url_recorder(self.home)
        self.launcher = Launcher(self.x.name, home=self.home, executable=REMOTE_CONTROL,
                                 env=self.launcher_env)
        self.addCleanup(self.launcher.stop)
        self.main_window = self.x.wait_for_window("Vellmoor Launcher")

    def opened_urls(self):
        with open(self.opened) as file:
            return file.read().splitlines()
