"""Starting the real launcher with a private home, display and profile."""
import os
import subprocess
import tempfile
import time

LAUNCHER = os.environ.get("VELLMOOR_LAUNCHER", "build/host/app/vellmoor-launcher")


class Launcher:
    def __init__(self, display, home=None, env=None, executable=None):
        self.home = home or tempfile.mkdtemp(prefix="vellmoor-home-")
        environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_RUNTIME_DIR": self.home,
            # No session bus and no accessibility bus in the test's private session.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "NO_AT_BRIDGE": "1",
            "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1" if os.getuid() == 0 else "0",
        }
        if display:
            environment["DISPLAY"] = display
        environment.update(env or {})
        self.process = subprocess.Popen([executable or LAUNCHER, "--ignored-argument"],
                                        env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def wait(self, timeout=30):
        out, err = self.process.communicate(timeout=timeout)
        return self.process.returncode, err

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()

    def running_after(self, seconds):
        time.sleep(seconds)
        return self.process.poll() is None
