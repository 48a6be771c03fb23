#!/usr/bin/python3
"""Start-up, memory and CPU of korvane against the bare window, in a private X server.

Run by bench/run inside a private session bus (and, as root, a network namespace of the runs'
own); it writes its measurements as JSON to --result.

Nothing is added to the programs to measure them. The first frame is the moment Qt's own render
loop log (qt.scenegraph.time.renderloop) reports it, stamped with %{time boot}, which reads the
same monotonic clock as this script; CPU comes from /proc/<pid>/stat and memory from
/proc/<pid>/status. Every run gets throwaway XDG directories.

Rounds alternate the programs, so a busy moment of the machine spreads over both:
- "start": korvane with a stored wallet session (the splash for two seconds, then the main
  screen) and the bare window: the first frame, then CPU and frames over ten idle seconds and
  the peak memory (VmHWM) at their end. As root the local stack serves the runs' loopback, so
  the main screen shows its flag.
- "spinner" (root only): the bare window turning its rectangle, and korvane on the main screen
  while a connect waits for a configuration service that accepts and never answers, so the
  connecting spinner runs. The connect is tapped over AT-SPI, so this korvane runs with its
  accessibility bridge on.
"""

import argparse
import json
import os
import queue
import re
import signal
import socket
import subprocess
import sys
import threading
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# Seconds after the process started: the splash has gone and the main screen has its flag.
IDLE_FROM = 4.5
IDLE_SPAN = 10.0
# Seconds after the spinner (or the bare window's turning rectangle) started.
SPINNER_SETTLE = 1.0
SPINNER_SPAN = 10.0
# The configuration services' ports in the local deployment.
CONFIG_PORTS = range(47611, 47639)

LOG_LINE = re.compile(r"^\s*(\d+\.\d+) (\S+): (.*)$")


def is_frame(category, message):
    """A frame on the screen: the software and basic loops log one line per frame; the threaded
    loop's gui thread logs "Frame prepared" once the render thread has drawn and swapped."""
    if category != "qt.scenegraph.time.renderloop":
        return False
    return message.startswith("Frame rendered with") or "Frame prepared" in message


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field}")


class CpuWindow:
    """CPU use of some processes between two moments, in percent of one core."""

    def __init__(self, pids):
        self.pids = pids
        self.start = time.monotonic()
        self.ticks = [cpu_ticks(p) for p in pids]

    def stop(self):
        elapsed = time.monotonic() - self.start
        return [
            100 * (cpu_ticks(p) - t) / CLOCK_TICKS / elapsed for p, t in zip(self.pids, self.ticks)
        ]


class Run:
    """One start of one program: its log read as it comes, frames counted."""

    def __init__(self, command, env, log_path):
        self.log = open(log_path, "w")
        self.lines = queue.Queue()
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            command, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.PIPE,
            text=True, bufsize=1,
        )
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.first_frame = None  # monotonic seconds, as all the moments here
        self.frames = []

    def _read(self):
        for line in self.process.stderr:
            self.log.write(line)
            self.lines.put(line)

    def pump(self):
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return
            match = LOG_LINE.match(line)
            if match and is_frame(match[2], match[3]):
                self.frames.append(float(match[1]))
                if self.first_frame is None:
                    self.first_frame = float(match[1])

    def check_alive(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"exited early with status {self.process.returncode}")

    def sleep_until(self, moment):
        while time.monotonic() < moment:
            self.check_alive()
            time.sleep(min(0.05, max(0.0, moment - time.monotonic())))
        self.pump()

    def wait_first_frame(self, limit=30):
        deadline = self.started + limit
        while self.first_frame is None:
            self.check_alive()
            if time.monotonic() > deadline:
                raise RuntimeError(f"no frame within {limit} s")
            time.sleep(0.001)
            self.pump()

    def frames_between(self, start, end):
        self.pump()
        return sum(1 for f in self.frames if start <= f < end)

    def span(self, pids, start, length):
        """CPU of `pids` and this program's frames per second from `start` for `length` s."""
        self.sleep_until(start)
        window = CpuWindow(pids)
        self.sleep_until(start + length)
        cpu = window.stop()
        return cpu, self.frames_between(start, start + length) / length

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(5)
        self.log.close()


def wait_for(what, check, timeout):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = check()
        except Exception as error:  # AT-SPI answers with errors while a screen changes
            value, last = None, error
        else:
            last = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}" + (f" ({last})" if last else ""))
        time.sleep(0.1)


class Bench:
    def __init__(self, args, xvfb_pid, base_env):
        self.args = args
        self.xvfb_pid = xvfb_pid
        self.base_env = base_env
        self.programs = {
            "bare": [os.path.join(args.build_dir, "bench", "korvane-bare-window")],
            "korvane": [os.path.join(args.build_dir, "src", "korvane")],
        }
        self.counter = 0
        self.failures = []

    def start(self, program, extra_arguments=(), extra_env=None):
        self.counter += 1
        home = os.path.join(self.args.work, f"{self.counter:03d}-{program}")
        env = dict(self.base_env, **(extra_env or {}))
        env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        env["XDG_CACHE_HOME"] = os.path.join(home, "cache")
        os.makedirs(env["XDG_CACHE_HOME"])
        if program == "korvane":
            store_wallet_session(env["XDG_CONFIG_HOME"])
        command = self.programs[program] + list(extra_arguments)
        return home, Run(command, env, os.path.join(home, "log"))

    def measured(self, program, measure, *arguments):
        """A run that fails is tried once more; the failure is kept for the report."""
        for attempt in (1, 2):
            try:
                return measure(program, *arguments)
            except RuntimeError as error:
                message = f"{program}: {error}"
                if attempt == 2:
                    raise RuntimeError(message) from None
                self.failures.append(message)
                print(f"bench: {message}; trying once more", flush=True)

    def start_round(self, program, _):
        home, run = self.start(program)
        try:
            run.wait_first_frame()
            idle_from = run.started + IDLE_FROM
            (cpu, x_cpu), fps = run.span([run.process.pid, self.xvfb_pid], idle_from, IDLE_SPAN)
            return {
                "first_frame_ms": 1000 * (run.first_frame - run.started),
                "idle_cpu": cpu,
                "idle_x_cpu": x_cpu,
                "idle_fps": fps,
                "peak_rss_kib": status_kib(run.process.pid, "VmHWM"),
            }
        except RuntimeError as error:
            raise RuntimeError(f"{error} (log: {home}/log)") from None
        finally:
            run.stop()

    def spinner_round(self, program, _):
        if program == "bare":
            home, run = self.start("bare", ["--rotating"])
        else:
            home, run = self.start("korvane", extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        try:
            run.wait_first_frame()
            if program == "bare":
                began = run.first_frame
            else:
                began = self.tap_connect(run)
            pids = [run.process.pid, self.xvfb_pid]
            (cpu, x_cpu), fps = run.span(pids, began + SPINNER_SETTLE, SPINNER_SPAN)
            if program == "korvane" and self.status(run) != "Connecting":
                raise RuntimeError("the connect did not keep waiting")
            return {"spinner_cpu": cpu, "spinner_x_cpu": x_cpu, "spinner_fps": fps}
        except RuntimeError as error:
            raise RuntimeError(f"{error} (log: {home}/log)") from None
        finally:
            run.stop()

    def tap_connect(self, run):
        from drive_korvane import Accessible

        window = Accessible(run.process)
        wait_for("the main screen", lambda: window.view().is_main(), 30)
        buttons = window.view().named("push button", "Connect")
        if len(buttons) != 1:
            raise RuntimeError(f"no single Connect button: {window.view().summary()}")
        buttons[0].queryAction().doAction(0)
        wait_for("the status Connecting", lambda: window.view().status() == "Connecting", 10)
        return time.monotonic()

    @staticmethod
    def status(run):
        from drive_korvane import Accessible

        return Accessible(run.process).view().status()


def start_xvfb():
    """A private X server on a display number it picks itself, reached only through its
    abstract socket (which, as root, belongs to the runs' own network namespace)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-nolisten", "unix", "-noreset"],
        pass_fds=(write_end,),
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def store_wallet_session(config_home):
    """A confirmed wallet session in korvane's store: the splash goes on to the main screen."""
    store = os.path.join(config_home, "korvane")
    os.makedirs(store)
    with open(os.path.join(store, "korvane.ini"), "w") as f:
        f.write(f"[General]\nsessionId={uuid.uuid4()}\n"
                "walletAddress=0x00000000000000000000000000000000000be0c4\nid=bench-user\n")


def start_devstack(build_dir, work, *arguments, env=None):
    """The local stack with the given arguments, once it says it is ready."""
    log = open(os.path.join(work, "devstack.log"), "w")
    devstack = subprocess.Popen(
        [os.path.join(build_dir, "devstack", "korvane-devstack"), *arguments],
        env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
    )
    wait_for("the local stack", lambda: "devstack: ready" in open(log.name).read(), 60)
    return devstack


def silent_services():
    """Configuration services that take the connection and the request and never answer."""
    sockets = []
    for port in CONFIG_PORTS:
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(64)
        sockets.append(listener)
    return sockets


def start_accessibility_bus():
    bus = subprocess.Popen(
        ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    has_owner = [
        "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus",
    ]
    wait_for("the accessibility bus", lambda: "boolean true" in subprocess.run(
        has_owner, capture_output=True, text=True).stdout, 30)
    return bus


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def rounds(bench, measure, repeat, results):
    for number in range(repeat):
        for program in ("bare", "korvane"):
            results[program].append(bench.measured(program, measure, number))
        print(f"bench: {measure.__name__} {number + 1}/{repeat}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--result", required=True)
    parser.add_argument("--repeat", type=int, default=10)
    parser.add_argument("--own-network", action="store_true",
                        help="the runs have a network namespace of their own")
    args = parser.parse_args()

    env = {
        k: v
        for k, v in os.environ.items()
        if not k.startswith(("QT_", "QSG_", "XDG_", "MESA_", "LIBGL_", "KORVANE_"))
    }
    runtime = os.path.join(args.work, "runtime")
    os.makedirs(runtime, mode=0o700)
    xvfb, display = start_xvfb()
    env.update(
        DISPLAY=display,
        QT_QPA_PLATFORM="xcb",
        # Both on korvane's own default, so the difference is what korvane adds.
        QT_QUICK_BACKEND="software",
        XDG_RUNTIME_DIR=runtime,
        XDG_DATA_HOME=os.path.join(args.work, "data"),
        QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true",
        QT_MESSAGE_PATTERN="%{time boot} %{category}: %{message}",
    )
    bench = Bench(args, xvfb.pid, env)
    started = []
    result = {"cores": os.cpu_count(), "load_before": os.getloadavg()[0]}
    try:
        if args.own_network:
            started.append(start_devstack(args.build_dir, args.work, "--no-lab", env=env))
        result["start"] = {"bare": [], "korvane": []}
        rounds(bench, bench.start_round, args.repeat, result["start"])
        if args.own_network:
            stop(started.pop())
            listeners = silent_services()
            started.append(start_accessibility_bus())
            result["spinner"] = {"bare": [], "korvane": []}
            rounds(bench, bench.spinner_round, args.repeat, result["spinner"])
            for listener in listeners:
                listener.close()
        result["load_after"] = os.getloadavg()[0]
        result["failures"] = bench.failures
    finally:
        for process in reversed(started):
            stop(process)
        stop(xvfb)
    with open(args.result, "w") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
