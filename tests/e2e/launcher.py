"""Starting the real launcher with a private home, display and profile."""
import os
import subprocess
import tempfile
import time

LAUNCHER = os.environ.get("VELLMOOR_LAUNCHER", "build/host/app/vellmoor-launcher")


def private_environment(home, display):
    """A private session in `home`: its own XDG folders, and no session or accessibility bus."""
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_RUNTIME_DIR": home,
        "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        "NO_AT_BRIDGE": "1",
        "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1" if os.getuid() == 0 else "0",
    }
    if display:
        environment["DISPLAY"] = display
    return environment


class Launcher:
    def __init__(self, display, home=None, env=None, executable=None):
        self.home = home or tempfile.mkdtemp(prefix="vellmoor-home-")
        environment = private_environment(self.home, display)
        # A value of None takes the variable out.
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.environment = environment
        # Files, not pipes: a launcher that writes much must never block on it.
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        self.stdout_path = os.path.join(self.home, "stdout.txt")
        with open(self.stderr_path, "w") as stderr, open(self.stdout_path, "w") as stdout:
            self.process = subprocess.Popen([executable or LAUNCHER, "--ignored-argument"],
                                            env=environment, stdout=stdout, stderr=stderr)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as file:
            return file.read()

    def stdout(self):
        """What the launcher wrote to stdout: only GLib's debug messages, when asked for."""
        with open(self.stdout_path, encoding="utf-8", errors="replace") as file:
            return file.read()

    def wait(self, timeout=30):
        self.process.wait(timeout=timeout)
        return self.process.returncode, self.stderr()

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def running_after(self, seconds):
        time.sleep(seconds)
        return self.process.poll() is None


# The schemes open_external hands to the system.
SCHEMES = ("http", "https", "mailto", "tel")


def install_url_recorder(home):
    """Makes a stand-in program the default handler for http, https, mailto and tel in the
    launcher's private XDG folders; it writes each address it is given, one a line, to a
    file."""
    opened = os.path.join(home, "opened.txt")
    open(opened, "w").close()
    recorder = os.path.join(home, "record-url")
    with open(recorder, "w") as file:
        # Launches may overlap: each takes a lock, so that one address is one whole line.
        file.write(f'#!/bin/sh\nexec 9>>{opened}.lock\nflock 9\nprintf "%s\\n" "$1" >> {opened}\n')
    os.chmod(recorder, 0o755)
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "test-browser.desktop"), "w") as file:
        file.write("[Desktop Entry]\nType=Application\nName=Test browser\n"
                   f"Exec={recorder} %u\n"
                   "MimeType=" + "".join(f"x-scheme-handler/{scheme};" for scheme in SCHEMES)
                   + "\n")
    os.makedirs(os.path.join(home, "config"), exist_ok=True)
    with open(os.path.join(home, "config", "mimeapps.list"), "w") as file:
        file.write("[Default Applications]\n" + "".join(
            f"x-scheme-handler/{scheme}=test-browser.desktop\n" for scheme in SCHEMES))
    return opened
