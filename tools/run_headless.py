"""Runs the launcher under a private Xvfb, writes a screenshot, closes it and reports."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from launcher import Launcher  # noqa: E402
from x11 import Xvfb  # noqa: E402

executable, screenshot = sys.argv[1], sys.argv[2]
x = Xvfb()
launcher = Launcher(x.name, executable=executable)
try:
    window = x.wait_for_window("Vellmoor Launcher")
    time.sleep(4)  # the page, its fonts and pictures, and the news request settle
    x.screenshot(x.geometry(window)).save(screenshot)
    print(f"screenshot of the main window: {screenshot}")
    x.request_close(window)
    status, err = launcher.wait()
    sys.stderr.write(err)
    print(f"the launcher ended with status {status}")
    sys.exit(status)
finally:
    launcher.stop()
    x.close()
