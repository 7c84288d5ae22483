"""A damaged or unwritable profile in the real launcher: a cookie store the engine cannot read is
kept aside and a new one started, so cookies are kept again from the next run on; a profile or
cache folder that cannot be written is named on stderr, and the launcher works as always."""
import os
import re
import subprocess
import tempfile
import unittest

from game_site import GameSite
from host_case import PORT, HostCase
from launcher import Launcher
from waiting import wait_until

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_PAGE_LAUNCHER")
APP_ID = "example.vellmoor.launcher"
GARBAGE = b"this is no database, only what a crash left behind\n" * 40
SQLITE_HEADER = b"SQLite format 3\0"

SETTLED = """
for (let i = 0; i < 400 && document.getElementById("status-text").textContent ===
     "Checking connection\\u2026"; i++) await new Promise((done) => setTimeout(done, 50));
return document.getElementById("status-text").textContent;
"""
PLAY = "document.getElementById('play').click(); return null;"
KEEP_COOKIE = """document.cookie = "kept=yes; max-age=86400; path=/"; return document.cookie;"""
COOKIES = "return document.cookie;"
CHOOSE_FULLSCREEN = """
const display = document.getElementById("display");
display.value = "fullscreen";
display.dispatchEvent(new Event("change"));
return null;"""
DISPLAY = "return document.getElementById('display').value;"


def mount_tmpfs(test, folder, options):
    """A small tmpfs on `folder` for this test only, unmounted again after it."""
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], check=True)
    test.addCleanup(subprocess.run, ["umount", "-l", folder], check=False)


@unittest.skipUnless(EXECUTABLE, "needs the launcher build with the remote-controlled page")
class DamagedProfile(HostCase):
    def setUp(self):
        super().setUp()
        self.use_home(self.home)

    def use_home(self, home):
        self.home = home
        self.profile = os.path.join(home, "data", APP_ID)
        self.cache = os.path.join(home, "cache", APP_ID)

    def run_launcher(self, in_game=None, in_main=None, env=None):
        """One run: the launcher page settles and `in_main` runs there; Play opens the game
        window and `in_game` runs there; the run ends as a player ends it. Gives what the last
        of them returned, and stderr."""
        # A fresh site for each run: a request the last run's page left waiting must not take
        # this run's first job.
        self.site.close()
        self.site = GameSite(PORT)
        self.addCleanup(self.site.close)
        launcher = Launcher(self.x.name, home=self.home, env=env, executable=EXECUTABLE)
        self.addCleanup(launcher.stop)
        main = self.x.wait_for_window("Vellmoor Launcher")
        self.assertIn(self.main(SETTLED), ["Offline: showing saved news", "Vellmoor is online"])
        answer = self.main(in_main) if in_main else None
        if in_game:
            self.main(PLAY)
            game = self.x.wait_for_window("Vellmoor")
            answer = self.site.run("game", in_game)
            self.x.request_close(game)
            self.assertTrue(wait_until(lambda: len(self.x.windows()) == 1, timeout=30))
        self.x.request_close(main)
        status, err = launcher.wait(timeout=60)
        self.assertEqual(status, 0, err)
        return answer, err

    def profile_lines(self, err):
        return [line for line in err.splitlines() if line.startswith("profile: ")]

    def test_a_garbage_cookie_store_is_kept_aside_and_cookies_are_kept_again(self):
        os.makedirs(self.profile)
        store = os.path.join(self.profile, "cookies.sqlite")
        with open(store, "wb") as file:
            file.write(GARBAGE)

        cookies, first_err = self.run_launcher(KEEP_COOKIE)
        self.assertIn("kept=yes", cookies)
        # The next run has the cookie of the last one, and nothing more to mend.
        cookies, err = self.run_launcher(COOKIES)
        self.assertIn("kept=yes", cookies)
        self.assertEqual(self.profile_lines(err), [])
        with open(store, "rb") as file:
            self.assertEqual(file.read(16), SQLITE_HEADER)

        # The damaged file is kept as it was, and the first run said where.
        asides = [name for name in os.listdir(self.profile)
                  if re.fullmatch(r"cookies\.sqlite\.damaged-\d{8}-\d{6}", name)]
        self.assertEqual(len(asides), 1, os.listdir(self.profile))
        aside = os.path.join(self.profile, asides[0])
        with open(aside, "rb") as file:
            self.assertEqual(file.read(), GARBAGE)
        self.assertEqual(self.profile_lines(first_err),
                         [f"profile: {store} could not be read; kept it as {aside} "
                          "and started a new one"])

    def test_a_damaged_local_storage_file_is_kept_aside_and_preferences_are_kept_again(self):
        storage = os.path.join(self.profile, "localstorage")
        os.makedirs(storage)
        # A database's header over pages that are no database's.
        with open(os.path.join(storage, "vellmoor_localhost_0.localstorage"), "wb") as file:
            file.write(SQLITE_HEADER + GARBAGE)
        _, err = self.run_launcher(in_main=CHOOSE_FULLSCREEN)
        display, _ = self.run_launcher(in_main=DISPLAY)
        self.assertEqual(display, "fullscreen")
        self.assertTrue(any(name.startswith("vellmoor_localhost_0.localstorage.damaged-")
                            for name in os.listdir(storage)), os.listdir(storage))
        self.assertEqual(len(self.profile_lines(err)), 1, err)

    def assert_named_and_working(self, folder, loss):
        _, err = self.run_launcher(COOKIES)
        lines = self.profile_lines(err)
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith(f"profile: cannot write to {folder} ("), lines[0])
        self.assertIn(loss, lines[0])

    def test_a_file_in_place_of_the_profile_or_cache_folder(self):
        for kind, loss in [("profile", "preferences and logins are not kept"),
                           ("cache", "nothing is cached")]:
            with self.subTest(folder=kind):
                self.use_home(tempfile.mkdtemp(prefix="vellmoor-home-"))
                folder = getattr(self, kind)
                os.makedirs(os.path.dirname(folder))
                with open(folder, "w") as file:
                    file.write("a file, not a folder")
                self.assert_named_and_working(folder, loss)

    def test_a_read_only_profile_folder(self):
        if os.getuid() == 0:
            # Permissions do not stop root: a read-only file system does.
            mount_tmpfs(self, self.profile, "ro,size=64k")
        else:
            os.makedirs(self.profile)
            os.chmod(self.profile, 0o555)
            self.addCleanup(os.chmod, self.profile, 0o755)
        self.assert_named_and_working(self.profile, "preferences and logins are not kept")

    def test_garbage_in_every_profile_file_still_gives_a_working_launcher(self):
        self.run_launcher(KEEP_COOKIE, in_main=CHOOSE_FULLSCREEN)
        files = [os.path.join(folder, name) for folder, _, names in os.walk(self.profile)
                 for name in names]
        self.assertIn(os.path.join(self.profile, "cookies.sqlite"), files)
        for path in files:
            with open(path, "wb") as file:
                file.write(GARBAGE)
        _, err = self.run_launcher(COOKIES)
        # Every SQLite store among them was kept aside, each named on its own line.
        stores = [path for path in files
                  if path.endswith((".sqlite", ".sqlite3", ".localstorage", ".db"))]
        self.assertEqual(len(self.profile_lines(err)), len(stores), err)
        for path in stores:
            self.assertIn(f"profile: {path} could not be read; kept it as {path}.damaged-", err)

    def test_a_home_without_folders_of_its_own(self):
        data_file = os.path.join(tempfile.mkdtemp(prefix="vellmoor-home-"), "data")
        open(data_file, "w").close()
        for name, env, named in [
            ("HOME unset", {"HOME": None}, None),
            ("XDG_DATA_HOME naming a file", {"XDG_DATA_HOME": data_file},
             os.path.join(data_file, APP_ID)),
        ]:
            with self.subTest(name):
                self.use_home(tempfile.mkdtemp(prefix="vellmoor-home-"))
                _, err = self.run_launcher(COOKIES, env=env)
                lines = self.profile_lines(err)
                if named:
                    self.assertEqual(len(lines), 1, err)
                    self.assertIn(f"cannot write to {named} (", lines[0])
                else:
                    self.assertEqual(lines, [], err)

    @unittest.skipUnless(os.getuid() == 0, "a full file system of its own needs a root mount")
    def test_a_full_profile_folder(self):
        mount_tmpfs(self, self.profile, "size=64k")
        with open(os.path.join(self.profile, "filler"), "wb", buffering=0) as file:
            try:
                while True:
                    file.write(b"\0" * 4096)
                    file.flush()
            except OSError:
                pass
        self.assert_named_and_working(self.profile, "preferences and logins are not kept")

    @unittest.skipUnless(os.getuid() == 0, "a small file system of its own needs a root mount")
    def test_a_profile_or_cache_folder_on_a_file_system_with_little_room(self):
        # Writable, with room for a few small files: start-up's write check passes, and the
        # engine would run out of room within minutes of play.
        for kind, loss in [("profile", "the game's saves may not be kept"),
                           ("cache", "pictures may not be cached")]:
            with self.subTest(folder=kind):
                self.use_home(tempfile.mkdtemp(prefix="vellmoor-home-"))
                folder = getattr(self, kind)
                mount_tmpfs(self, folder, "size=64k")
                _, err = self.run_launcher(COOKIES)
                lines = self.profile_lines(err)
                self.assertEqual(len(lines), 1, err)
                self.assertRegex(lines[0], r"^profile: only \d+ (KiB|bytes) free where " +
                                 re.escape(folder) + r" is \(100 MiB wanted\): ")
                self.assertIn(loss, lines[0])


if __name__ == "__main__":
    unittest.main()
