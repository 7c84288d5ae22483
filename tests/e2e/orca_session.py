"""Orca, the screen reader, on a test's private display and buses, speaking through a private
speech-dispatcher whose sound goes to ALSA's null device. What Orca says is read from its debug
log, where each utterance is one "SPEECH OUTPUT: '…'" line. Both programs are started with
their own configuration in a private home and stopped by their pids."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import tty

from waiting import wait_until

ORCA = shutil.which("orca")
SPEECH_DISPATCHER = shutil.which("speech-dispatcher")

# espeak-ng synthesises; the server plays the sound on ALSA's null device, which drops it.
SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "en" "espeak-ng"
DefaultLanguage "en"
"""

# Keys are not echoed, so that a key press Orca says nothing about leaves no line at all; no
# sounds are played; the rest is Orca's default.
ORCA_SETTINGS = {"enableKeyEcho": False, "enableSound": False, "enableTutorialMessages": False,
                 "speechServerFactory": "speechdispatcherfactory", "enableSpeech": True,
                 "enableBraille": False, "enableBrailleMonitor": False}

# One utterance: the text between quotes, then the voice it is spoken in (a dict), if named.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?: ?\{.*\})?$")


class Orca:
    """Orca running against `bus` (an AccessibilityBus) on the X display named `display`."""

    def __init__(self, display, bus):
        self.home = tempfile.mkdtemp(prefix="vellmoor-orca-")
        self.speechd = None
        self.process = None
        try:
            self._start(display, bus)
        except BaseException:
            self.close()
            raise

    def _start(self, display, bus):
        config = os.path.join(self.home, "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as file:
            file.write(SPEECHD_CONF)
        open(os.path.join(config, "modules", "espeak-ng.conf"), "w").close()
        socket = os.path.join(self.home, "speechd.sock")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                       "XDG_RUNTIME_DIR": self.home,
                       "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                       "XDG_DATA_HOME": os.path.join(self.home, "data"),
                       "XDG_CACHE_HOME": os.path.join(self.home, "cache")}
        self.speechd_log = os.path.join(self.home, "speechd.log")
        with open(self.speechd_log, "w") as log:
            # Single-application mode stays in the foreground, so its pid is the server's own;
            # with no timeout it stays while Orca reconnects.
            self.speechd = subprocess.Popen(
                [SPEECH_DISPATCHER, "--run-single", "--timeout", "0", "--config-dir", config,
                 "--communication-method", "unix_socket", "--socket-path", socket,
                 "--pid-file", os.path.join(self.home, "speechd.pid"),
                 "--log-dir", self.home],
                env=environment, stdout=log, stderr=subprocess.STDOUT)
        if not wait_until(lambda: os.path.exists(socket) or self.speechd.poll() is not None,
                          timeout=30) or self.speechd.poll() is not None:
            raise RuntimeError(f"speech-dispatcher did not start: {self._read(self.speechd_log)}")

        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as file:
            json.dump({"general": dict(ORCA_SETTINGS),
                       "profiles": {"default": dict(ORCA_SETTINGS, profile=["Default",
                                                                            "default"])},
                       "pronunciations": {}, "keybindings": {}}, file)
        # Orca writes its debug log through a buffer that it flushes only when the log is a
        # terminal: a pseudo-terminal makes each line readable as soon as it is written.
        self.log = os.path.join(self.home, "orca-debug.txt")
        self._log_lines = []
        self._log_lock = threading.Lock()
        master, slave = os.openpty()
        tty.setraw(slave)
        self._pty = (master, slave)
        self._reader = threading.Thread(target=self._read_log, args=(master,), daemon=True)
        self._reader.start()
        self.output = os.path.join(self.home, "orca-output.txt")
        environment.update({"DISPLAY": display, "DBUS_SESSION_BUS_ADDRESS": bus.session,
                            "AT_SPI_BUS_ADDRESS": bus.accessibility,
                            "SPEECHD_ADDRESS": f"unix_socket:{socket}",
                            "GTK_A11Y": "none", "NO_AT_BRIDGE": "1"})
        with open(self.output, "w") as output:
            self.process = subprocess.Popen(
                [ORCA, "--user-prefs", prefs, "--debug-file", os.ttyname(slave)], env=environment,
                stdout=output, stderr=subprocess.STDOUT)
        if not wait_until(lambda: "Screen reader on." in self.spoken()
                          or self.process.poll() is not None, timeout=60) \
                or self.process.poll() is not None:
            raise RuntimeError("Orca did not start: " + self._read(self.output)[-2000:])

    @staticmethod
    def _read(path):
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                return file.read()
        except OSError:
            return ""

    def _read_log(self, master):
        pending = b""
        with open(self.log, "wb") as copy:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # the terminal is closed
                    break
                if not chunk:
                    break
                copy.write(chunk)
                copy.flush()
                pending += chunk
                *lines, pending = pending.split(b"\n")
                with self._log_lock:
                    self._log_lines.extend(
                        line.decode("utf-8", "replace").rstrip("\r") for line in lines)

    def debug_lines(self):
        with self._log_lock:
            return list(self._log_lines)

    def settled(self):
        """Whether Orca has finished with the event or key it last spoke for."""
        lines = self.debug_lines()
        last = max((index for index, line in enumerate(lines) if "SPEECH OUTPUT:" in line),
                   default=-1)
        return any(line.startswith("^^^^^ PROCESS") for line in lines[last + 1:])

    def wait(self, condition, timeout=60):
        """Waits until `condition` holds and Orca has finished what it was saying; returns the
        condition's last value."""
        return wait_until(lambda: condition() and self.settled(), timeout, step=0.05) \
            and condition()

    def spoken(self):
        """Everything Orca has said so far, one utterance an item, in order."""
        return [match.group(1) for match in map(SPOKEN.search, self.debug_lines()) if match]

    def save_log(self, path):
        """Keeps a copy of Orca's debug log, for a look at what it did."""
        shutil.copyfile(self.log, path)

    def close(self):
        for process in (self.process, self.speechd):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if getattr(self, "_pty", None):
            for fd in self._pty:
                os.close(fd)
            self._reader.join(10)
            self._pty = None
        shutil.rmtree(self.home, ignore_errors=True)
