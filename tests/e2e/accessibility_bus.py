"""A private accessibility bus, as a desktop session has one for its screen reader: a private
session bus (session_bus.py), and the AT-SPI bus launcher on it, both stopped by their pids."""
import os
import shutil
import subprocess
import tempfile

from gi.repository import Gio, GLib
from session_bus import SessionBus
from waiting import wait_until


def _call(address, destination, path, interface, method, arguments, reply):
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    try:
        answer = connection.call_sync(destination, path, interface, method, arguments,
                                      GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 10000,
                                      None)
        return answer.unpack()[0]
    finally:
        connection.close_sync(None)


class AccessibilityBus:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="vellmoor-a11y-bus-")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                       "XDG_RUNTIME_DIR": self.home}
        self.session_bus = SessionBus()
        self.session = self.session_bus.address
        environment["DBUS_SESSION_BUS_ADDRESS"] = self.session
        # No display: the address is found on the session bus, never on a root window.
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=environment,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.accessibility = wait_until(
            lambda: self._owned("org.a11y.Bus")
            and _call(self.session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                      "GetAddress", None, "(s)"),
            timeout=30)
        if not self.accessibility:
            self.close()
            raise RuntimeError("the accessibility bus did not start")

    def _owned(self, name):
        return _call(self.session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")

    def environment(self):
        """What a program needs to reach the bus: both addresses, and no NO_AT_BRIDGE."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.session,
                "AT_SPI_BUS_ADDRESS": self.accessibility, "NO_AT_BRIDGE": None}

    def close(self):
        # The bus launcher ends its own bus and the registry with it.
        if self.launcher.poll() is None:
            self.launcher.terminate()
            self.launcher.wait(10)
        self.session_bus.close()
        shutil.rmtree(self.home, ignore_errors=True)
