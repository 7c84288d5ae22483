"""The test's end of the WebView2 stand-in's line (README.md, "The stand-in runtime"): a loopback
listener that the launcher's stand-in connects to, the record of everything it reported, and the
commands that make its page do things.

    runtime = StandInRuntime()
    launcher = session.start(exe, env={**session.env, **runtime.environment()})
    runtime.accept()
    runtime.wait_for_document(1)
    runtime.command("message", view=1, text="...", source="http://vellmoor.localhost/index.html")

Every wait has a deadline (wine_session.DEADLINE unless given) and wakes on the event itself,
never after a fixed delay."""
import json
import socket
import threading
import time

from wine_session import DEADLINE


class StandInError(AssertionError):
    """The stand-in answered a command with an error, or did not answer in time."""


class StandInRuntime:
    def __init__(self):
        self._server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._server.bind(("127.0.0.1", 0))
        self._server.listen(4)
        self.port = self._server.getsockname()[1]
        self._changed = threading.Condition()
        self._events = []
        self._ended = False
        self._connection = None
        self._reader = None
        self._next_id = 0
        self._sent = {}  # command id -> name

    def environment(self):
        """The variables that make the launcher's stand-in a runtime that reports here."""
        return {"VELLMOOR_STAND_IN": "runtime", "VELLMOOR_STAND_IN_PORT": str(self.port)}

    def accept(self, timeout=DEADLINE):
        """Takes the next launcher's connection (a new record of events) and gives its hello."""
        self._drop_connection()
        self._server.settimeout(timeout)
        try:
            connection, _ = self._server.accept()
        except socket.timeout:
            raise StandInError(f"no launcher connected within {timeout} s") from None
        connection.settimeout(None)
        with self._changed:
            self._events = []
            self._ended = False
        self._connection = connection
        self._reader = threading.Thread(target=self._read, args=(connection,), daemon=True)
        self._reader.start()
        return self.wait_for("hello", timeout)

    def close(self):
        self._drop_connection()
        self._server.close()

    def _drop_connection(self):
        if self._connection is not None:
            # A shutdown wakes the reader, which a close alone may leave waiting in recv.
            try:
                self._connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass  # the launcher's end is gone already
            self._connection.close()
            self._reader.join(DEADLINE)
            self._connection = None

    def _read(self, connection):
        with connection.makefile("r", encoding="utf-8", newline="\n") as lines:
            try:
                for line in lines:
                    if line.strip():
                        event = json.loads(line)
                        with self._changed:
                            self._events.append(event)
                            self._changed.notify_all()
            except (OSError, ValueError):
                pass
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    @property
    def ended(self):
        """Whether the launcher's side of the connection is closed (its process ended)."""
        with self._changed:
            return self._ended

    def events(self, name=None, **match):
        """Every event received so far, in order; only those named `name` whose fields have the
        values in `match`, when given."""
        with self._changed:
            return [e for e in self._events if _matches(e, name, match)]

    def wait_for(self, what, timeout=DEADLINE, after=0, **match):
        """The first event (with "seq" above `after`) that is named `what` with the fields in
        `match`, or for which `what(event)` is true; waits for it until the deadline."""
        def found():
            for event in self._events:
                if event.get("seq", 0) <= after:
                    continue
                if _matches(event, what, match) if isinstance(what, str) else what(event):
                    return event
            return None

        deadline = time.monotonic() + timeout
        with self._changed:
            while (event := found()) is None:
                left = deadline - time.monotonic()
                if left <= 0 or self._ended:
                    names = [e.get("event") for e in self._events[-30:]]
                    raise StandInError(f"no {what} {match or ''} event within {timeout} s"
                                       f"{' (the launcher is gone)' if self._ended else ''}; "
                                       f"the last events: {names}")
                self._changed.wait(left)
            return event

    def command(self, command, timeout=DEADLINE, **fields):
        """Sends a command and gives its result once the stand-in carried it out; raises
        StandInError for its error or when no answer comes in time."""
        return self.result(self.send(command, **fields), timeout)

    def send(self, command, **fields):
        """Sends a command without waiting for it (one whose event waits for something the test
        does meanwhile, such as a dialog); gives the id that `result` takes."""
        self._next_id += 1
        request = {"command": command, "id": self._next_id, **fields}
        self._sent[request["id"]] = command
        self._connection.sendall((json.dumps(request) + "\n").encode("utf-8"))
        return request["id"]

    def result(self, command_id, timeout=DEADLINE):
        """The result of a command sent with `send`, once the stand-in carried it out."""
        answer = self.wait_for(lambda e: e.get("event") in ("done", "error")
                               and e.get("id") == command_id, timeout)
        if answer["event"] == "error":
            raise StandInError(f"{self._sent.get(command_id)}: {answer['text']}")
        return {k: v for k, v in answer.items() if k not in ("event", "id", "seq")}

    def wait_for_document(self, view, timeout=DEADLINE, after=0):
        """The view's next page is loaded: its document ran (the `document` event) and its
        navigation completed with every sub-resource answered. Gives both events."""
        document = self.wait_for("document", timeout, after=after, view=view)
        completed = self.wait_for("navigation_completed", timeout, after=document["seq"],
                                  view=view, uri=document["uri"])
        return document, completed


def _matches(event, name, match):
    return ((name is None or event.get("event") == name)
            and all(event.get(key) == value for key, value in match.items()))
