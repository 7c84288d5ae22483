"""The launcher as its Debian package installs it: apt accepts the package on this system, and
the executable the package puts in /usr/bin opens its main window and exits 0 when closed.

The package is the one check_deb.sh left in $VELLMOOR_DEB_DIR. Installing into the real
system happens only where that is expected (CI=true, as root); elsewhere the package is
unpacked into a temporary root and the launcher started from there."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from launcher import Launcher  # noqa: E402
from x11 import Xvfb  # noqa: E402

PACKAGE = "vellmoor-launcher"
INSTALLED_PATH = "/usr/bin/vellmoor-launcher"


def application_id():
    with open(os.path.join(ROOT, "host", "config", "package_info.h"), encoding="utf-8") as file:
        return re.search(r'kAppId = "([^"]+)"', file.read()).group(1)


def run(*command, timeout=300):
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          env=environment, timeout=timeout)


class InstalledLauncher(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = os.environ.get("VELLMOOR_DEB_DIR", "")
        debs = glob.glob(os.path.join(folder, f"{PACKAGE}_*.deb")) if folder else []
        if len(debs) != 1:
            raise RuntimeError(f"expected one package in VELLMOOR_DEB_DIR={folder!r}, found {debs}")
        cls.deb = os.path.abspath(debs[0])

    def assert_opens_its_window(self, executable):
        home = tempfile.mkdtemp(prefix="vellmoor-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        x = Xvfb()
        self.addCleanup(x.close)
        launcher = Launcher(x.name, home=home, executable=executable)
        self.addCleanup(launcher.stop)

        window = x.wait_for_window("Vellmoor Launcher", timeout=60)
        self.assertEqual(x.geometry(window)[2:], (1180, 740))
        # The class desktops match against the installed desktop entry's StartupWMClass.
        self.assertEqual(window.get_wm_class(), (application_id(), application_id()))
        x.request_close(window)
        status, err = launcher.wait(timeout=30)
        self.assertEqual(status, 0, err)

    def test_apt_resolves_every_declared_dependency(self):
        result = run("apt-get", "install", "--simulate", self.deb)
        self.assertEqual(result.returncode, 0, result.stdout)
        # A developer who installed the package by hand sees it as already installed.
        self.assertRegex(result.stdout,
                         rf"(?m)^(Inst {PACKAGE} |{PACKAGE} is already the newest version)")

    def test_unpacked_package_launcher_opens_its_window(self):
        root = tempfile.mkdtemp(prefix="vellmoor-deb-root-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        unpacked = run("dpkg-deb", "-x", self.deb, root)
        self.assertEqual(unpacked.returncode, 0, unpacked.stdout)
        self.assert_opens_its_window(os.path.join(root, INSTALLED_PATH.lstrip("/")))

    @unittest.skipUnless(os.environ.get("CI") == "true" and os.getuid() == 0,
                         "installs into the system: only as root with CI=true")
    def test_installed_launcher_opens_its_window(self):
        installed = run("apt-get", "install", "-y", self.deb)
        self.addCleanup(run, "apt-get", "remove", "-y", PACKAGE)
        self.assertEqual(installed.returncode, 0, installed.stdout)
        owner = run("dpkg-query", "-S", INSTALLED_PATH)
        self.assertEqual(owner.stdout.strip(), f"{PACKAGE}: {INSTALLED_PATH}")
        self.assert_opens_its_window(INSTALLED_PATH)


if __name__ == "__main__":
    unittest.main()
