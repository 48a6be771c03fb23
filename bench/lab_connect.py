#!/usr/bin/python3
"""Connect, switch and disconnect through korvane's window against the same steps run by hand.

Run by bench/run inside the lab's client namespace and a private session bus. It starts its own
X server, the accessibility bus, the local stack (adding peers to the lab's server) and korvane
with a stored wallet session, then, in rounds:

- by hand, timing each step: what a connect runs (`sudo -n wg` three times, one configuration
  request with curl, `sudo -n wg-quick up`), what a switch to another location runs (`sudo -n wg`
  four times, `sudo -n wg-quick down`, a configuration request, `sudo -n wg-quick up`), and what a
  disconnect runs (`sudo -n wg-quick down`, `sudo -n wg` once);
- through the window, over AT-SPI: the tap on a location in the server list until the status
  reads "Connected", the tap on a second location until it reads "Connected" again with the new
  country, and the tap on "Disconnect" until it reads "Not Connected".

The measurements go to --result as JSON, in milliseconds.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from windows import (  # noqa: E402
    start_accessibility_bus, start_devstack, start_xvfb, stop, store_wallet_session, wait_for)
from drive_korvane import STATUSES, Accessible  # noqa: E402  (windows.py adds its folder)

# Two locations of the local deployment, as the server list names them, and their countries.
FIRST = ("Paris, France, 203.0.113.12", "France", 2)
SECOND = ("Amsterdam, Netherlands, 203.0.113.17", "Netherlands", 7)
POLL = 0.001  # seconds between two looks at what has arrived


def deployment(header):
    """The configuration services' base URLs (in catalogue order) and the API key."""
    text = open(header).read()
    key = re.search(r'configApiKey\[\] = "([^"]*)"', text)[1]
    urls = re.findall(r'\{"[^"]*", "[^"]*", "([^"]*)"\}', text)
    return urls, key


class ByHand:
    """The steps a connect takes, run one by one and timed; tunnels of their own (kb-a, kb-b)."""

    def __init__(self, urls, key, work):
        self.urls = urls
        self.key = key
        self.work = work

    @staticmethod
    def timed(command, stdin=None):
        started = time.monotonic()
        result = subprocess.run(command, input=stdin, capture_output=True, text=True)
        elapsed = 1000 * (time.monotonic() - started)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(command[:3])} failed: {result.stderr.strip()}")
        return elapsed, result.stdout

    def wg(self, times):
        return sum(self.timed(["sudo", "-n", "wg"])[0] for _ in range(times))

    def fetch(self, location, interface):
        body = json.dumps({"name": "korvane-bench", "apiKey": self.key})
        elapsed, answer = self.timed(
            ["curl", "-sS", "--fail", "-X", "POST", "-H", "Content-Type: application/json",
             "--data-binary", "@-", self.urls[location - 1] + "/public/wireguard/client"],
            stdin=body)
        path = os.path.join(self.work, interface + ".conf")
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(descriptor, "w") as f:
            f.write(json.loads(answer)["configuration"]["string"])
        return elapsed, path

    def wg_quick(self, action, path):
        return self.timed(["sudo", "-n", "wg-quick", action, path])[0]

    def round(self):
        steps = {}
        wg = self.wg(3)
        fetch, first = self.fetch(FIRST[2], "kb-a")
        up = self.wg_quick("up", first)
        steps["connect"] = {"wg x3": wg, "curl": fetch, "wg-quick up": up}
        wg = self.wg(4)
        down = self.wg_quick("down", first)
        fetch, second = self.fetch(SECOND[2], "kb-b")
        up = self.wg_quick("up", second)
        steps["switch"] = {"wg x4": wg, "wg-quick down": down, "curl": fetch, "wg-quick up": up}
        down = self.wg_quick("down", second)
        steps["disconnect"] = {"wg-quick down": down, "wg x1": self.wg(1)}
        return steps


class StatusWatch:
    """The status line's changes as the program announces them over AT-SPI, each with the
    moment it arrived. Asking the program again and again would load the very program that is
    being timed; this way it is asked once per change of a name."""

    def __init__(self):
        from gi.repository import Atspi, GLib

        self.context = GLib.MainContext.default()
        self.changes = []
        self.listener = Atspi.EventListener.new(self._changed)
        self.listener.register("object:property-change:accessible-name")

    def _changed(self, event):
        arrived = time.monotonic()
        try:
            name = event.source.name  # the event names the object, not its new name
        except Exception:
            return  # gone already: a screen that closed
        if name in STATUSES:
            self.changes.append((arrived, name))

    def clear(self):
        self.pump()
        self.changes.clear()

    def pump(self):
        while self.context.iteration(False):
            pass

    def until(self, wanted, after=None, limit=60):
        """The moment the status read `wanted` (after having read `after`, when given)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            self.pump()
            seen_after = after is None
            for moment, name in self.changes:
                if name == after:
                    seen_after = True
                elif seen_after and name == wanted:
                    return moment
            time.sleep(POLL)
        raise RuntimeError(f"the status did not read {wanted} within {limit} s "
                           f"(it read {[name for _, name in self.changes]})")


class ThroughTheWindow:
    def __init__(self, process):
        self.window = Accessible(process)
        self.watch = StatusWatch()
        # The namespace's interfaces without a tunnel.
        self.interfaces = set(os.listdir("/sys/class/net"))

    def status(self):
        def main_screen():
            view = self.window.view()
            return view if view.is_main() else None

        return wait_for("the main screen", main_screen, 30).status()

    def tap(self, role, name):
        """Presses a control; returns the moment just before."""
        nodes = self.window.view().named(role, name)
        if len(nodes) != 1:
            raise RuntimeError(f"expected one {role} {name!r}: {self.window.view().summary()}")
        action = nodes[0].queryAction()
        started = time.monotonic()
        action.doAction(0)
        return started

    def pick(self, location, country, after):
        self.tap("push button", "Change Server")
        wait_for("the server list", lambda: self.window.view().has("push button", location), 30)
        self.watch.clear()
        tapped = self.tap("push button", location)
        elapsed = 1000 * (self.watch.until("Connected", after=after) - tapped)
        if not wait_for("the country", lambda: self.window.view().has("label", country), 10):
            raise RuntimeError(f"connected, but not to {country}")
        return elapsed

    def round(self):
        status = self.status()
        if status != "Not Connected":
            raise RuntimeError(f"the round starts at {status}")
        connect = self.pick(FIRST[0], FIRST[1], after="Connecting")
        switch = self.pick(SECOND[0], SECOND[1], after="Connecting")
        # The status reads "Not Connected" as soon as the disconnect starts; the disconnect is
        # done when the tunnel's interface has gone.
        self.watch.clear()
        tapped = self.tap("push button", "Disconnect")
        shown = 1000 * (self.watch.until("Not Connected") - tapped)
        while set(os.listdir("/sys/class/net")) != self.interfaces:
            if time.monotonic() - tapped > 60:
                raise RuntimeError("the tunnel's interface did not go within 60 s")
            time.sleep(POLL)
        return {"connect": connect, "switch": switch, "disconnect shown": shown,
                "disconnect": 1000 * (time.monotonic() - tapped)}


def start_korvane(korvane, work):
    home = os.path.join(work, "home")
    store_wallet_session(os.path.join(home, "config"))
    os.makedirs(os.path.join(home, "runtime"), mode=0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "KORVANE_"))}
    env.update(
        HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
        XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
        XDG_RUNTIME_DIR=os.path.join(home, "runtime"), QT_QPA_PLATFORM="xcb",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
    )
    return subprocess.Popen([korvane], env=env, cwd=home, stdin=subprocess.DEVNULL,
                            stdout=open(os.path.join(work, "korvane.log"), "w"),
                            stderr=subprocess.STDOUT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--lab", required=True)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--result", required=True)
    parser.add_argument("--repeat", type=int, default=10)
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)

    urls, key = deployment(os.path.join(args.build_dir, "generated", "deployment_values.h"))
    started = []
    try:
        xvfb, display = start_xvfb()
        started.append(xvfb)
        os.environ["DISPLAY"] = display
        started.append(start_accessibility_bus())
        started.append(start_devstack(args.build_dir, args.work, "--lab", args.run_dir,
                                      "--lab-script", args.lab))
        korvane = start_korvane(os.path.join(args.build_dir, "src", "korvane"), args.work)
        started.append(korvane)
        by_hand = ByHand(urls, key, tempfile.mkdtemp(dir=args.work))
        window = ThroughTheWindow(korvane)
        rounds = []
        for number in range(args.repeat):
            rounds.append({"by_hand": by_hand.round(), "window": window.round()})
            print(f"bench: connect round {number + 1}/{args.repeat}", flush=True)
        with open(args.result, "w") as f:
            json.dump(rounds, f)
    finally:
        # Korvane, then the stack, which takes its peers off the lab's server while it is there.
        for process in reversed(started):
            stop(process)


if __name__ == "__main__":
    main()
