"""Measures the launcher against a bare WebKitGTK window and a Chromium app window, and prints
the figures as a Markdown table. Run by bench/run.sh, which builds what this needs first.

Every program runs under one private Xvfb, alternated A B C A B C, each run with a fresh home
and profile. The two baselines load ui/index.html from file:// and may read files beside it
(so that the page's fetch of its built-in news works there as it does in the launcher).
Figures 1 to 3 come from the same runs:

1. Time to visually complete. A helper (damage_watch) reports every drawing on the X screen.
   The screen has stopped changing when no drawing was reported for --quiet seconds (1 s)
   and the program's window then looks as it does once fully settled (its reference picture,
   taken in a warm-up run after 3 s without drawing; at most 0.5 % of the pixels may differ,
   which lets the clock turn over). The figure is the time of the last drawing before that
   quiet spell, counted from just before the process was started.
2. Memory once settled, at the end of the idle period, over every process whose environment
   carries the run's private HOME (the program and all its helper processes): unique physical
   pages from /proc/PID/pagemap (proc_pages), and PSS and RSS from /proc/PID/smaps_rollup.
3. Idle CPU: the CPU time of the run's control group over --idle seconds (60) from the moment
   the screen was found complete. Each run is started in a control group of its own (cgroup v2
   cpu.stat, or v1 cpuacct), which counts every process and thread it ever held in
   nanoseconds, those that ended included. Where neither can be made, utime + stime of the
   processes are summed instead, in clock ticks of 10 ms.

Figure 4 is the executable's size, 5 runs the asset-serving Google Benchmark, 6 times 1000
sequential bridge calls in a test variant of the launcher (remote-controlled through the
loopback site of the end-to-end tests) against bare_echo.
"""
import argparse
import datetime
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from PIL import ImageChops  # noqa: E402
from game_site import GameSite, site_port  # noqa: E402
import launcher  # noqa: E402
from x11 import Xvfb  # noqa: E402

WIDTH, HEIGHT = 1180, 740
PAGE = "file://" + os.path.join(ROOT, "ui", "index.html")
CHROMIUM = "/usr/bin/chromium"


def has_render_node():
    try:
        return any(name.startswith("renderD") for name in os.listdir("/dev/dri"))
    except OSError:
        return False


def private_environment(home, display):
    """The end-to-end tests' private session, in one language and time zone for all programs."""
    return launcher.private_environment(home, display) | {"LANG": "C.UTF-8", "TZ": "UTC"}


def cgroup_root():
    """A control group hierarchy that counts CPU time and that we may make groups in, as
    (folder, usage file, unit in ns), or None."""
    try:
        with open("/proc/mounts") as file:
            mounts = [line.split() for line in file]
    except OSError:
        return None
    for _, folder, kind, options, *_ in mounts:
        if kind == "cgroup2" and os.access(folder, os.W_OK):
            return folder, "cpu.stat", 1000
    for _, folder, kind, options, *_ in mounts:
        if kind == "cgroup" and "cpuacct" in options.split(",") and os.access(folder, os.W_OK):
            return folder, "cpuacct.usage", 1
    return None


class CpuGroup:
    """A control group of one run: every process started in it, and all it starts, are
    counted together, in nanoseconds of CPU time."""

    def __init__(self, root, name):
        self.folder, self.usage_file, self.unit = root
        self.folder = os.path.join(self.folder, name)
        os.mkdir(self.folder)

    def enter(self):
        """Runs in the child between fork and exec."""
        with open(os.path.join(self.folder, "cgroup.procs"), "w") as file:
            file.write("0")

    def cpu_ns(self):
        with open(os.path.join(self.folder, self.usage_file)) as file:
            text = file.read()
        if self.usage_file == "cpu.stat":
            text = text.split("usage_usec", 1)[1].split()[0]
        return int(text) * self.unit

    def remove(self):
        """Removes the group once its last process has been reaped (a moment after it ended)."""
        deadline = time.time() + 5
        while True:
            try:
                os.rmdir(self.folder)
                return
            except OSError:
                if time.time() > deadline:
                    print(f"control group {self.folder} left behind", file=sys.stderr)
                    return
                time.sleep(0.1)


CGROUP_ROOT = cgroup_root()


class Program:
    def __init__(self, key, name, command, extra_env=None):
        self.key, self.name, self.command, self.extra_env = key, name, command, extra_env or {}
        self.reference = None

    def start(self, display):
        home = tempfile.mkdtemp(prefix=f"bench-{self.key}-")
        env = private_environment(home, display)
        env.update(self.extra_env)
        command = [part.replace("{home}", home) for part in self.command]
        group = CpuGroup(CGROUP_ROOT, os.path.basename(home)) if CGROUP_ROOT else None
        stderr = open(os.path.join(home, "stderr.txt"), "w")
        started = time.monotonic_ns()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=stderr,
                                   preexec_fn=group.enter if group else None)
        stderr.close()
        return Run(self, process, home, started, group)


class Run:
    def __init__(self, program, process, home, started, group):
        self.program, self.process, self.home, self.started = program, process, home, started
        self.group = group

    def pids(self):
        """Every process started for this run: the descendants of the one started, and any
        that left the tree (Chromium's crash handler) but carry the run's private HOME."""
        marker = f"HOME={self.home}".encode()
        parents, found = {}, set()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as file:
                    parents[int(entry)] = int(file.read().rsplit(")", 1)[1].split()[1])
                with open(f"/proc/{entry}/environ", "rb") as file:
                    if marker in file.read().split(b"\0"):
                        found.add(int(entry))
            except (OSError, IndexError):
                pass
        if self.process.poll() is None:
            found.add(self.process.pid)
        grown = True
        while grown:
            grown = False
            for pid, parent in parents.items():
                if parent in found and pid not in found:
                    found.add(pid)
                    grown = True
        return sorted(found)

    def cpu_ticks(self):
        """utime + stime of every process of the run, by process id: (name, ticks)."""
        ticks = {}
        for pid in self.pids():
            try:
                with open(f"/proc/{pid}/stat") as file:
                    text = file.read()
                name = text[text.index("(") + 1:text.rindex(")")]
                fields = text.rsplit(")", 1)[1].split()
                ticks[pid] = (name, int(fields[11]) + int(fields[12]))
            except (OSError, ValueError, IndexError):
                pass
        return ticks

    def cpu_ns(self):
        """CPU time of the whole run so far: from its control group, else from clock ticks."""
        if self.group:
            return self.group.cpu_ns()
        tick_ns = 1_000_000_000 // os.sysconf("SC_CLK_TCK")
        return sum(ticks for _, ticks in self.cpu_ticks().values()) * tick_ns

    def memory(self, proc_pages):
        pids = self.pids()
        pss = rss = 0
        for pid in pids:
            try:
                with open(f"/proc/{pid}/smaps_rollup") as file:
                    for line in file:
                        if line.startswith("Pss:"):
                            pss += int(line.split()[1])
                        elif line.startswith("Rss:"):
                            rss += int(line.split()[1])
            except OSError:
                pass
        out = subprocess.run([proc_pages, *map(str, pids)], capture_output=True, text=True,
                             check=True).stdout.split()
        unique_kib = int(out[0]) * int(out[1]) // 1024
        return {"unique_mib": unique_kib / 1024, "pss_mib": pss / 1024, "rss_mib": rss / 1024,
                "processes": len(pids)}

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # Helper processes leave with their parent; any that did not are ended by id.
        deadline = time.time() + 5
        while (left := self.pids()) and time.time() < deadline:
            time.sleep(0.1)
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        if self.group:
            self.group.remove()
        shutil.rmtree(self.home, ignore_errors=True)


class DamageLog:
    """The times (monotonic ns) at which damage_watch saw the screen drawn."""

    def __init__(self, helper, display):
        env = dict(os.environ, DISPLAY=display)
        self.process = subprocess.Popen([helper], env=env, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise RuntimeError("damage_watch did not start")
        self.times = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.times.append(int(line))

    def last_since(self, start):
        with self.lock:
            later = [t for t in self.times[-2000:] if t >= start]
        return later[-1] if later else None

    def wait_quiet(self, seconds, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            last = self.last_since(0)
            if last is None or time.monotonic_ns() - last >= seconds * 1e9:
                return
            time.sleep(0.05)

    def close(self):
        self.process.terminate()
        self.process.wait(5)


def main_window(xvfb):
    """The program's window: the largest mapped top-level window."""
    best = None
    for window in xvfb.x.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state != 2:  # IsViewable
                continue
            g = window.get_geometry()
        except Exception:
            continue
        if g.width < 200 or g.height < 200:
            continue
        if best is None or g.width * g.height > best[1]:
            best = (window, g.width * g.height)
    return best[0] if best else None


def window_picture(xvfb):
    window = main_window(xvfb)
    if window is None:
        return None
    try:
        return xvfb.screenshot(xvfb.geometry(window))
    except Exception:
        return None


def difference(a, b):
    """The fraction of pixels that differ between two pictures (1 when the sizes differ)."""
    if a is None or b is None or a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return diff.histogram()[255] / (a.size[0] * a.size[1])


def visually_complete(xvfb, damage, run, quiet, reference, timeout=60):
    """Seconds from start to the last drawing before the screen stopped changing, and the
    picture of the window then."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        time.sleep(0.05)
        last = damage.last_since(run.started)
        if last is None or time.monotonic_ns() - last < quiet * 1e9:
            continue
        picture = window_picture(xvfb)
        if picture is None:
            continue
        if reference is not None and difference(picture, reference) > 0.005:
            continue
        if damage.last_since(run.started) != last:  # drawn while we looked
            continue
        return (last - run.started) / 1e9, picture
    raise RuntimeError(f"{run.program.name} did not complete within {timeout} s "
                       f"(stderr in {run.home})")


def figures_1_to_3(args, programs, tools):
    xvfb = Xvfb()
    damage = DamageLog(tools["damage_watch"], xvfb.name)
    results = {p.key: {"visual_s": [], "cpu_s": [], "unique_mib": [], "pss_mib": [],
                       "rss_mib": [], "processes": []} for p in programs}
    try:
        # Warm-up: the page cache holds every file, and each program's settled picture is
        # taken after 3 s without drawing.
        for program in programs:
            damage.wait_quiet(1)
            run = program.start(xvfb.name)
            try:
                _, program.reference = visually_complete(xvfb, damage, run, 3, None)
            finally:
                run.stop()
            program.reference.save(os.path.join(args.artifacts, f"settled-{program.key}.png"))
        for round_number in range(1, args.runs + 1):
            for program in programs:
                damage.wait_quiet(1)
                run = program.start(xvfb.name)
                try:
                    seconds, _ = visually_complete(xvfb, damage, run, args.quiet,
                                                   program.reference)
                    cpu_before, ns_before = run.cpu_ticks(), run.cpu_ns()
                    time.sleep(args.idle)
                    cpu_after, ns_after = run.cpu_ticks(), run.cpu_ns()
                    by_name = {}
                    for pid, (name, ticks) in cpu_after.items():
                        by_name[name] = (by_name.get(name, 0) + ticks
                                         - cpu_before.get(pid, (name, 0))[1])
                    cpu = (ns_after - ns_before) / 1e9
                    memory = run.memory(tools["proc_pages"])
                finally:
                    run.stop()
                row = results[program.key]
                row["visual_s"].append(seconds)
                row["cpu_s"].append(cpu)
                for key, value in memory.items():
                    row[key].append(value)
                print(f"run {round_number} {program.key}: visually complete {seconds:.3f} s, "
                      f"idle CPU {cpu * 1000:.1f} ms, unique {memory['unique_mib']:.1f} MiB, "
                      f"PSS {memory['pss_mib']:.1f} MiB, RSS {memory['rss_mib']:.1f} MiB, "
                      f"{memory['processes']} processes; idle ticks "
                      + ", ".join(f"{n} {t}" for n, t in sorted(by_name.items()) if t),
                      file=sys.stderr, flush=True)
    finally:
        damage.close()
        xvfb.close()
    # Do all three show the same page? The launcher shows its version where the others say
    # "preview"; the rest should match.
    same = {}
    keys = [p.key for p in programs]
    for other in keys[1:]:
        same[other] = difference(programs[0].reference, next(
            p for p in programs if p.key == other).reference)
    return results, same


def figure_4(args):
    executable = os.path.join(args.build, "host", "app", "vellmoor-launcher")
    stripped = os.path.join(args.artifacts, "vellmoor-launcher.stripped")
    subprocess.run(["strip", "--strip-all", "-o", stripped, executable], check=True)
    packed_lib = os.path.join(args.build, "host", "assets", "libvellmoor_packed_ui.a")
    out = subprocess.run(["size", "--totals", packed_lib], capture_output=True, text=True,
                         check=True).stdout.strip().splitlines()[-1].split()
    packed = int(out[0]) + int(out[1])  # text (with read-only data) + data
    size = os.path.getsize(stripped)
    return {"stripped": size, "packed": packed, "host": size - packed}


def figure_5(args):
    bench = os.path.join(args.build, "bench", "bench_asset_serving")
    out = subprocess.run(
        [bench, "--benchmark_filter=all_files", "--benchmark_min_time=0.3",
         f"--benchmark_repetitions={max(args.runs, 10)}", "--benchmark_format=json"],
        capture_output=True, text=True, check=True).stdout
    times = {"raw": [], "handler": []}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        key = "raw" if entry["name"].startswith("raw_decode") else "handler"
        times[key].append(entry["cpu_time"] / 1000 if entry["time_unit"] == "ns"
                          else entry["cpu_time"])
    return times


# Pages get a clock of 1 ms resolution in WebKit, so round trips are timed in groups of ten
# sequential calls; each group gives one time per call. bare_echo's page does the same.
ROUND_TRIPS = """
const perCall = [];
for (let group = 0; group < %d / 10; group++) {
  const start = performance.now();
  for (let i = 0; i < 10; i++) await __HOST__.app.version();
  perCall.push((performance.now() - start) / 10);
}
return perCall;
"""


def figure_6(args, tools):
    xvfb = Xvfb()
    launcher_ms, echo_ms = [], []  # per run: (median, mean) of the per-call times
    try:
        for _ in range(args.runs):
            # A fresh site for each launcher: a poll left waiting by the page of the one before
            # would otherwise take the next job with it.
            site = GameSite(site_port(args.build))
            run = Program("bridge", "launcher", [tools["remote_control"]]).start(xvfb.name)
            try:
                times = site.run("main", ROUND_TRIPS % args.round_trips, timeout=120)
            finally:
                run.stop()
                site.close()
            launcher_ms.append((statistics.median(times), statistics.mean(times)))
            home = tempfile.mkdtemp(prefix="bench-echo-")
            env = private_environment(home, xvfb.name)
            if not has_render_node():
                env["WEBKIT_DISABLE_DMABUF_RENDERER"] = "1"
            out = subprocess.run([tools["bare_echo"], str(args.round_trips)], env=env,
                                 capture_output=True, text=True, timeout=120, check=True).stdout
            shutil.rmtree(home, ignore_errors=True)
            times = [float(t) for t in out.split()]
            echo_ms.append((statistics.median(times), statistics.mean(times)))
            print(f"bridge: launcher {launcher_ms[-1][0] * 1000:.0f} µs (mean "
                  f"{launcher_ms[-1][1] * 1000:.0f}), bare echo {echo_ms[-1][0] * 1000:.0f} µs "
                  f"(mean {echo_ms[-1][1] * 1000:.0f})", file=sys.stderr, flush=True)
    finally:
        xvfb.close()
    return launcher_ms, echo_ms


def spread(values, scale=1.0, digits=2):
    values = [v * scale for v in values]
    f = f"{{:.{digits}f}}"
    return (f"{f.format(statistics.median(values))} "
            f"({f.format(min(values))}–{f.format(max(values))})")


def ratio(a, b):
    below = statistics.median(b)
    return statistics.median(a) / below if below else float("nan")


def verdict(value, target):
    return "yes" if value <= target else "**no**"


def table(args, fig123, same, size, assets, bridge):
    results = fig123
    L, B, C = results["launcher"], results["bare"], results["chromium"]
    lines = [
        "| Figure | Launcher | Bare web view | Chromium app | Launcher / bare | "
        "Launcher / Chromium | Target | Met |",
        "|---|---:|---:|---:|---:|---:|---|---|",
    ]

    def row(name, key, unit_scale, digits, target, target_text):
        r = ratio(L[key], B[key])
        lines.append(
            f"| {name} | {spread(L[key], unit_scale, digits)} | {spread(B[key], unit_scale, digits)} "
            f"| {spread(C[key], unit_scale, digits)} | {r:.3f} | {ratio(L[key], C[key]):.3f} "
            f"| {target_text} | {verdict(r, target) if target else '—'} |")

    row("1. Visually complete (s)", "visual_s", 1, 3, 1.10, "≤ 1.10 × bare")
    row("2. Memory: unique pages (MiB)", "unique_mib", 1, 1, 1.05, "≤ 1.05 × bare")
    row("2. Memory: PSS (MiB)", "pss_mib", 1, 1, None, "recorded")
    row("2. Memory: RSS (MiB)", "rss_mib", 1, 1, None, "recorded")
    row(f"3. Idle CPU over {args.idle:g} s (ms)", "cpu_s", 1000, 1, 1.05, "≤ 1.05 × bare")
    lines.append(f"| Processes in the tree | {spread(L['processes'], 1, 0)} | "
                 f"{spread(B['processes'], 1, 0)} | {spread(C['processes'], 1, 0)} | | | | |")
    kib = 1024
    lines.append(
        f"| 4. Executable (KiB) | stripped {size['stripped'] / kib:.0f}, packed page "
        f"{size['packed'] / kib:.0f}, host code **{size['host'] / kib:.0f}** | | | | | "
        f"host code ≤ 1024 KiB | {verdict(size['host'], 1 << 20)} |")
    r5 = ratio(assets["handler"], assets["raw"])
    lines.append(
        f"| 5. Asset serving, all files (µs CPU) | handler {spread(assets['handler'], 1, 0)} | "
        f"raw decode {spread(assets['raw'], 1, 0)} | | {r5:.3f} | | ≤ 1.2 × raw decode | "
        f"{verdict(r5, 1.2)} |")
    for which, name in ((0, "median"), (1, "mean")):
        ours = [run[which] for run in bridge[0]]
        bare = [run[which] for run in bridge[1]]
        r6 = ratio(ours, bare)
        lines.append(
            f"| 6. Bridge round trip, {name} of {args.round_trips} (µs) | "
            f"{spread(ours, 1000, 0)} | bare echo {spread(bare, 1000, 0)} | | {r6:.3f} | | "
            f"≤ 1.5 × bare echo | {verdict(r6, 1.5)} |")
    notes = [
        "",
        f"Median (min–max) of {args.runs} runs each; figures 1 to 3 from the same runs, "
        "alternated launcher, bare web view, Chromium under one Xvfb "
        f"({'with' if has_render_node() else 'without a'} GPU render node; "
        f"{'' if has_render_node() else 'WEBKIT_DISABLE_DMABUF_RENDERER=1 for both WebKit programs'}).",
        "Idle CPU from "
        + (f"each run's control group ({CGROUP_ROOT[1]}, ns)." if CGROUP_ROOT
           else "utime + stime of each process (clock ticks of 10 ms)."),
        "Settled pictures compared with the launcher's: "
        + ", ".join(f"{k} differs in {v * 100:.2f} % of pixels" for k, v in same.items())
        + f" (pictures in {os.path.relpath(args.artifacts, ROOT)}).",
    ]
    return "\n".join(lines + notes)


def machine():
    def text(command):
        try:
            return subprocess.run(command, shell=True, capture_output=True, text=True,
                                  timeout=20).stdout.strip()
        except (OSError, subprocess.SubprocessError):
            return "?"
    memory = text("awk '/MemTotal/ {printf \"%.1f GiB\", $2 / 1048576}' /proc/meminfo")
    model = text("lscpu | sed -n 's/^Model name: *//p'")
    webkit = text("pkg-config --modversion webkit2gtk-4.1")
    gtk = text("pkg-config --modversion gtk+-3.0")
    chromium = text(CHROMIUM + " --version 2>/dev/null")
    load = text("cut -d' ' -f1-3 /proc/loadavg")
    return "\n".join([
        f"- Processors: {text('nproc')} × {model}",
        f"- Memory: {memory}; kernel {text('uname -r')}",
        f"- WebKitGTK {webkit}, GTK {gtk}, {chromium}",
        f"- Load average at the end: {load} (the machine is shared with other builds)",
    ])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--quiet", type=float, default=1.0)
    parser.add_argument("--round-trips", type=int, default=1000)
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--only", default="123456", help="which figures to measure, e.g. 16")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.artifacts = os.path.abspath(args.artifacts or os.path.join(args.build, "bench-artifacts"))
    os.makedirs(args.artifacts, exist_ok=True)
    if os.getuid() != 0:
        sys.exit("run as root: page frame numbers in /proc/PID/pagemap are hidden otherwise")

    tools = {
        "launcher": os.path.join(args.build, "host", "app", "vellmoor-launcher"),
        "remote_control": os.path.join(args.build, "tests", "vellmoor-launcher-remote-control"),
        "bare_webview": os.path.join(args.build, "bench", "bare_webview"),
        "bare_echo": os.path.join(args.build, "bench", "bare_echo"),
        "damage_watch": os.path.join(args.build, "bench", "damage_watch"),
        "proc_pages": os.path.join(args.build, "bench", "proc_pages"),
    }
    dmabuf = {} if has_render_node() else {"WEBKIT_DISABLE_DMABUF_RENDERER": "1"}
    programs = [
        Program("launcher", "launcher", [tools["launcher"]]),
        Program("bare", "bare web view", [tools["bare_webview"], PAGE], dmabuf),
        Program("chromium", "Chromium app", [
            CHROMIUM, "--no-sandbox", "--test-type", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir={home}/chromium", "--allow-file-access-from-files",
            f"--window-size={WIDTH},{HEIGHT}",
            f"--app={PAGE}"]),
    ]
    empty = {p.key: {k: [0] for k in ("visual_s", "cpu_s", "unique_mib", "pss_mib", "rss_mib",
                                       "processes")} for p in programs}
    fig123, same = (figures_1_to_3(args, programs, tools) if set("123") & set(args.only)
                    else (empty, {}))
    size = figure_4(args)
    assets = figure_5(args) if "5" in args.only else {"raw": [1], "handler": [0]}
    bridge = figure_6(args, tools) if "6" in args.only else ([(0, 0)], [(1, 1)])
    with open(os.path.join(args.artifacts, "figures.json"), "w") as file:
        json.dump({"figures_1_to_3": fig123, "same": same, "size": size, "assets": assets,
                   "bridge": bridge}, file, indent=1)
    print(f"Recorded {datetime.date.today().isoformat()}\n")
    print(machine() + "\n")
    print(table(args, fig123, same, size, assets, bridge))


if __name__ == "__main__":
    main()
