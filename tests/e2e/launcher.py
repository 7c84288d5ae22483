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
        environment.update(env or {})
        # A variable given as None is not set at all.
        environment = {name: value for name, value in environment.items() if value is not None}
        self.environment = environment
        # A file, not a pipe: a launcher that writes much to stderr must never block on it.
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        with open(self.stderr_path, "w") as stderr:
            self.process = subprocess.Popen([executable or LAUNCHER, "--ignored-argument"],
                                            env=environment, stdout=subprocess.DEVNULL,
                                            stderr=stderr)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as file:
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


def install_url_recorder(home):
    """Makes a stand-in browser the default handler for http and https in the launcher's
    private XDG folders; it writes each address it is given, one a line, to a file."""
    opened = os.path.join(home, "opened.txt")
    open(opened, "w").close()
    recorder = os.path.join(home, "record-url")
    with open(recorder, "w") as file:
        file.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> {opened}\n')
    os.chmod(recorder, 0o755)
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "test-browser.desktop"), "w") as file:
        file.write("[Desktop Entry]\nType=Application\nName=Test browser\n"
                   f"Exec={recorder} %u\n"
                   "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    os.makedirs(os.path.join(home, "config"), exist_ok=True)
    with open(os.path.join(home, "config", "mimeapps.list"), "w") as file:
        file.write("[Default Applications]\n"
                   "x-scheme-handler/http=test-browser.desktop\n"
                   "x-scheme-handler/https=test-browser.desktop\n")
    return opened
