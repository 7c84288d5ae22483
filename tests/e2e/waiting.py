"""Waiting for the launcher, its windows or the site to reach a state."""
import time


def wait_until(condition, timeout=10, step=0.1):
    """Calls `condition` until it returns something true or `timeout` seconds have passed, and
    returns its last value: the caller's own assertion says what was wrong."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()
