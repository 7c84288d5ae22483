"""What the Windows end-to-end tests run in: a private X server, a private Wine prefix copied
from a template that the tests make once per build, and the Win32 probe that reads the
launcher's windows from inside that prefix."""
import fcntl
import getpass
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The private X server and the waiting of the Linux end-to-end tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import waiting  # noqa: E402
from x11 import Xvfb  # noqa: E402

# Wine's first start of a prefix, or a program's first start in a cold prefix, can take long on
# a loaded machine: every wait below has a deadline this long, and none is a fixed delay.
DEADLINE = 90


def wait_until(condition, timeout=DEADLINE):
    """The end-to-end tests' own wait, with this module's longer deadline."""
    return waiting.wait_until(condition, timeout)


def windows_path(path):
    """The path of a file of this machine as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# The stand-in browser writes the addresses it is asked to open to this file of the prefix.
OPENED_URLS = "C:\\opened-urls.txt"


def _base_environment(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def _user_folder(prefix, name):
    """A folder of the prefix's user (named after this machine's user, as Wine names it)."""
    return os.path.join(prefix, "drive_c", "users", getpass.getuser(), name)


def _make_template(template, probe):
    """A booted prefix whose handler for http and https addresses is the probe's stand-in
    browser. Made once per build and probe; the tests copy it."""
    marker = os.path.join(template, "vellmoor-template")
    # A template made by an earlier form of this function is made again.
    made_for = f"{probe}\nDownloads of its own"
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(marker):
            with open(marker) as made:
                if made.read() == made_for:
                    return
        shutil.rmtree(template, ignore_errors=True)
        os.makedirs(template)
        env = _base_environment(template)
        subprocess.run(["wineboot", "--init"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        command = f'"{windows_path(probe)}" record-url "{OPENED_URLS}" "%1"'
        for scheme in ("http", "https"):
            # Wine's ShellExecute reads the machine's classes, not the user's.
            subprocess.run(["wine", "reg", "add",
                            f"HKLM\\Software\\Classes\\{scheme}\\shell\\open\\command",
                            "/ve", "/d", command, "/f"],
                           env=env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=DEADLINE)
        # The registry reaches its files when the prefix's wineserver ends.
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=DEADLINE)
        # Wine links the user's Downloads to the home's XDG downloads folder, or to the home
        # itself when it has none: the tests' saves stay in a folder of the prefix instead.
        downloads = _user_folder(template, "Downloads")
        if os.path.islink(downloads):
            os.remove(downloads)
        os.makedirs(downloads, exist_ok=True)
        with open(marker, "w") as out:
            out.write(made_for)


class WineSession:
    """A private prefix and display for one test module; `close` ends the prefix's wineserver
    (which this session started) and removes the prefix."""

    def __init__(self, template, probe, screen=None):
        self.probe = probe
        _make_template(template, probe)
        self.root = tempfile.mkdtemp(prefix="vellmoor-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        subprocess.run(["cp", "-a", template, self.prefix], check=True)
        self.x = Xvfb(*screen) if screen else Xvfb()
        self.env = _base_environment(self.prefix)
        self.env["DISPLAY"] = self.x.name

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=DEADLINE)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=DEADLINE)
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, exe, **kwargs):
        return subprocess.Popen(["wine", exe], env=self.env, **kwargs)

    def probe_json(self, *args, check=True):
        done = subprocess.run(["wine", self.probe, *args], env=self.env, capture_output=True,
                              text=True, timeout=DEADLINE * 2)
        if check and done.returncode != 0:
            raise AssertionError(f"probe {args} failed ({done.returncode}): "
                                 f"{done.stdout} {done.stderr}")
        return json.loads(done.stdout) if done.stdout.strip() else None

    def launcher_windows(self, seconds=DEADLINE):
        """The launcher's visible top-level windows, once there is at least one."""
        return self.probe_json("windows", str(seconds))

    def opened_urls(self):
        path = os.path.join(self.prefix, "drive_c", "opened-urls.txt")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as urls:
            return urls.read().splitlines()

    def downloads_folder(self):
        """The prefix's user's Downloads folder (the known folder FOLDERID_Downloads), as this
        machine sees it: a folder of the prefix (see _make_template), so that the tests never
        write outside it."""
        folder = _user_folder(self.prefix, "Downloads")
        if not os.path.isdir(folder) or os.path.islink(folder):
            raise AssertionError(f"the prefix has no Downloads folder of its own: {folder}")
        return folder

    def unix_path(self, path):
        """This machine's path of a path Wine gives on its C: (the prefix) or Z: (the root)."""
        drive, rest = path[:2].upper(), path[2:].replace("\\", "/").lstrip("/")
        if drive == "C:":
            return os.path.join(self.prefix, "drive_c", rest)
        if drive == "Z:":
            return "/" + rest
        raise AssertionError(f"no path of this machine for {path}")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=DEADLINE)


class WindowWatch:
    """The probe's record of every top-level window that the launcher shows, from before the
    launcher starts until `stop`."""

    def __init__(self, session):
        self.path = tempfile.mktemp(prefix="watch-", suffix=".log", dir=session.root)
        self.process = subprocess.Popen(
            ["wine", session.probe, "watch", windows_path(self.path)], env=session.env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise RuntimeError("the window watch did not start")

    def stop(self):
        """Ends the watch and gives its events: (event, class, title) tuples."""
        self.process.stdin.close()
        self.process.wait(DEADLINE)
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8") as log:
            return [tuple(line.rstrip("\n").split("\t")) for line in log if line.strip()]
