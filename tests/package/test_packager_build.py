"""A packager's build: the launcher alone, without the tests and the benchmarks, configures on
Linux and for Windows, and gives the launcher (and on Windows its installer) as targets with no
test program among them."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGER = ["-DVELLMOOR_BUILD_TESTS=OFF", "-DVELLMOOR_BUILD_BENCH=OFF"]


class PackagerBuild(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vellmoor-packager-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def configure(self, name, *arguments):
        build = os.path.join(self.folder, name)
        done = subprocess.run(["cmake", *arguments, "-B", build, *PACKAGER], cwd=ROOT,
                              capture_output=True, text=True, timeout=600)
        said = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, said)
        self.assertNotIn("CMake Error", said)
        targets = subprocess.run(["cmake", "--build", build, "--target", "help"],
                                 capture_output=True, text=True, check=True, timeout=120).stdout
        return set(re.findall(r"^\.\.\. (\S+)", targets, re.MULTILINE))

    def test_linux(self):
        targets = self.configure("linux", "-S", ".")
        self.assertIn("vellmoor-launcher", targets)
        self.assertEqual([t for t in targets if t.endswith("_test") or "bench" in t], [])

    def test_windows(self):
        targets = self.configure("windows", "--preset", "windows")
        self.assertTrue({"vellmoor-launcher", "msi"} <= targets, targets)
        self.assertEqual([t for t in targets if t.endswith("_test") or "stand-in" in t
                          or "probe" in t], [])


if __name__ == "__main__":
    unittest.main()
