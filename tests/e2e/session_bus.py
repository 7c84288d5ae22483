"""A private D-Bus session bus for one test, started and stopped by its own pid. It starts no
services of its own (no service folders), so nothing but the test's programs is on it."""
import os
import subprocess
import tempfile

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    {extra}
  </policy>
</busconfig>
"""


class SessionBus:
    """`policy` is extra policy text, for instance a name the bus refuses to give out."""

    def __init__(self, policy=""):
        self.folder = tempfile.mkdtemp(prefix="vellmoor-bus-")
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as file:
            file.write(CONFIG.format(folder=self.folder, extra=policy))
        self.process = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.process.wait(10)
            raise RuntimeError("dbus-daemon did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()
