"""A loopback stand-in for the game website: it serves the "play" page and remote-controls
the test pages of the launcher's windows, which poll it for script to run."""
import itertools
import json
import os
import queue
import socket
import struct
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

CONTROL_JS = os.path.join(os.path.dirname(__file__), "..", "fixtures", "remote_control",
                          "control.js")
DEFAULT_SITE = "https://vellmoor.example/"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def site_port(build="build"):
    """The port the test launchers were built to find their website at: from ctest's
    environment, or else from the build folder's cache (each configure picks a free one)."""
    if "VELLMOOR_TEST_SITE_PORT" in os.environ:
        return int(os.environ["VELLMOOR_TEST_SITE_PORT"])
    with open(os.path.join(ROOT, build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("VELLMOOR_TEST_SITE_PORT:"):
                return int(line.split("=", 1)[1])
    raise RuntimeError(f"no VELLMOOR_TEST_SITE_PORT in {build}/CMakeCache.txt")


class GameSite:
    def __init__(self, port):
        self.site = f"http://127.0.0.1:{port}/"
        self.jobs = {}  # page name -> queue of jobs
        self.results = {}  # job id -> queue holding its outcome
        self.seen_pages = set()
        self.served = []  # paths of the website's own documents, in the order they were asked for
        # path -> (body, content type[, extra headers]): the website's own documents
        self.files = {}
        # path -> threading.Event: a request for the path gets no answer until the event is set
        # (or a minute has passed), so a test can see the page while it waits
        self.held = {}
        # path -> seconds between bytes: the document of `files` sent one byte at a time
        self.trickled = {}
        # paths whose requests are read and never answered, the connection held open
        self.silent = set()
        # paths whose requests are answered by resetting the connection, as a website that is
        # down behind its address does; `resets` counts them
        self.reset = set()
        self.resets = 0
        # the status of the "play" page, for a website that sends its own error page
        self.play_status = 200
        # (query fields) of each beacon a page sent to /beacon, in the order they came
        self.beacons = []
        self.closing = threading.Event()
        self.lock = threading.Lock()
        self.ids = itertools.count(1)
        site = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def handle(self):
                # A page that goes away mid-request (its window closed) is no error here.
                try:
                    super().handle()
                except (BrokenPipeError, ConnectionResetError):
                    pass

            def finish(self):
                try:
                    super().finish()
                except (OSError, ValueError):
                    pass  # a connection this side reset

            def reset_connection(self):
                with site.lock:
                    site.resets += 1
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                           struct.pack("ii", 1, 0))
                self.close_connection = True
                self.connection.close()

            def send(self, status, body=b"", kind="text/plain", headers=None):
                self.send_response(status)
                for name, value in (headers or {}).items():
                    self.send_header(name, value)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Cache-Control", "no-store")
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def trickle(self, document, pause):
                body, kind = document[0], document[1]
                self.send_response(200)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Cache-Control", "no-store")
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                for byte in body:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    if site.closing.wait(pause):
                        return

            def do_OPTIONS(self):
                self.send(204)

            def do_GET(self):
                url = urlparse(self.path)
                held = site.held.get(url.path)
                if held:
                    held.wait(60)
                if url.path in site.reset:
                    self.reset_connection()
                elif url.path == "/play":
                    with open(CONTROL_JS, encoding="utf-8") as file:
                        script = file.read().replace(DEFAULT_SITE, site.site)
                    page = ("<!doctype html><html><head><meta charset='utf-8'><title>Game</title>"
                            f"</head><body><p>The game.</p><script>{script}</script></body></html>")
                    self.send(site.play_status, page.encode(), "text/html; charset=utf-8")
                elif url.path in site.silent:
                    with site.lock:
                        site.served.append(url.path)
                    site.closing.wait()
                elif url.path in site.trickled:
                    with site.lock:
                        site.served.append(url.path)
                    self.trickle(site.files[url.path], site.trickled[url.path])
                elif url.path in site.files:
                    with site.lock:
                        site.served.append(url.path)
                    self.send(200, *site.files[url.path])
                elif url.path == "/next":
                    name = parse_qs(url.query).get("page", [""])[0]
                    with site.lock:
                        site.seen_pages.add(name)
                    try:
                        job = site._queue(name).get(timeout=2)
                    except queue.Empty:
                        self.send(204)
                        return
                    self.send(200, json.dumps(job).encode(), "application/json")
                else:
                    self.send(404, b"not found")

            def do_POST(self):
                length = int(self.headers.get("Content-Length", 0))
                url = urlparse(self.path)
                if url.path == "/beacon":
                    self.rfile.read(length)
                    fields = {k: v[0] for k, v in parse_qs(url.query).items()}
                    with site.lock:
                        site.beacons.append(fields)
                    self.send(204)
                    return
                outcome = json.loads(self.rfile.read(length) or b"{}")
                with site.lock:
                    waiting = site.results.get(outcome.get("id"))
                if waiting:
                    waiting.put(outcome)
                self.send(204)

        self.server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def _queue(self, name):
        with self.lock:
            return self.jobs.setdefault(name, queue.Queue())

    def close(self):
        self.closing.set()
        self.server.shutdown()
        self.server.server_close()

    def run(self, page, code, timeout=20):
        """Runs `code` as the body of an async function in the page of the window labelled
        `page`; gives back what it returned, or raises PageError with what it threw."""
        job_id = next(self.ids)
        waiting = queue.Queue()
        with self.lock:
            self.results[job_id] = waiting
        self._queue(page).put({"id": job_id, "code": code})
        try:
            outcome = waiting.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"the {page} page did not answer within {timeout} s: {code}")
        finally:
            with self.lock:
                del self.results[job_id]
        if "error" in outcome:
            raise PageError(outcome["error"])
        return outcome.get("value")


class PageError(Exception):
    pass
