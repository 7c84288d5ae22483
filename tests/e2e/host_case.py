"""A test case with its own X server, loopback game site and home folder."""
import os
import tempfile
import unittest

from game_site import GameSite
from x11 import Xvfb

PORT = int(os.environ.get("VELLMOOR_TEST_SITE_PORT", "38517"))


class HostCase(unittest.TestCase):
    def setUp(self):
        self.x = Xvfb()
        self.addCleanup(self.x.close)
        self.site = GameSite(PORT)
        self.addCleanup(self.site.close)
        self.home = tempfile.mkdtemp(prefix="vellmoor-home-")

    def main(self, code):
        return self.site.run("main", code)
