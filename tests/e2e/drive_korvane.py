#!/usr/bin/python3
"""Drives the real korvane through a whole session, as a person would, over AT-SPI.

Runs inside the lab's client namespace with the X server, the session bus, the accessibility bus
and the local stack already up (in_session.sh starts them). It signs in through the wallet page
in headless Chromium, connects, switches servers, disconnects, quits and starts the program
again, and checks each step against what really happened: the WireGuard interfaces `wg` lists,
a ping through the tunnel, the peers on the lab's server and the files the program wrote.
Finally it reads everything the program printed.

usage: drive_korvane.py <korvane> <lab script> <lab run dir> <work dir> <screens dir> <browser driver>
Secrets whose absence from the output is checked come in KORVANE_E2E_SECRETS, one per line.
"""
import configparser
import os
import re
import stat
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

UUID4 = r"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"
WALLET = r"0x[0-9a-fA-F]{40}"
WALLET_SITE = "http://127.0.0.1:47602"
SERVER_TUNNEL_ADDRESS = "198.51.100.1"

STATUSES = ("Connected", "Connecting", "Not Connected")
CONNECT_BUTTONS = ("Connect", "Disconnect", "Connecting")
LOGIN_BUTTON = "Connect Wallet to Continue"
PARIS = "Paris, France, 203.0.113.12"
AMSTERDAM = "Amsterdam, Netherlands, 203.0.113.17"

# Every line the program may print in this session, whole lines only.
ALLOWED_LINES = [
    re.compile(rf"Checking auth status for session ID: {UUID4}"),
    re.compile(rf"Authentication failed for session ID: {UUID4}"),
    re.compile(r"Retrying authentication check\.\.\."),
    re.compile(r"Already connected"),
]
# A JSON Web Token: two base64url segments of JSON objects, then the signature.
JWT = re.compile(r"eyJ[A-Za-z0-9_-]+\.eyJ[A-Za-z0-9_-]+\.")


class Failure(Exception):
    """A check that failed; inside wait_until, one that may still come right."""


class Fatal(Failure):
    """A failure no amount of waiting can mend."""


def log(message):
    print(f"[{time.monotonic() - STARTED:6.1f}s] {message}", flush=True)


STARTED = time.monotonic()
# The whole session ends well within CTest's limit for the test, so the teardown always runs.
SESSION_DEADLINE = 300


def run(*command, check=True):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
    return result


def wait_until(what, check, timeout, interval=0.2):
    """Polls `check` until it gives a true value, which is returned; fails naming `what`."""
    deadline = min(time.monotonic() + timeout, STARTED + SESSION_DEADLINE)
    last_error = None
    while True:
        try:
            value = check()
            if value:
                return value
        except Fatal:
            raise
        except Failure as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last: {last_error})" if last_error else ""
            raise Fatal(f"timed out waiting for {what}{detail}")
        time.sleep(interval)


# ---- the window, seen through AT-SPI -------------------------------------------------------


class View:
    """One reading of the program's accessible tree: (role, name, node) for every node."""

    def __init__(self, nodes):
        self.nodes = nodes

    def named(self, role, name):
        return [node for r, n, node in self.nodes if r == role and n == name]

    def has(self, role, name):
        return bool(self.named(role, name))

    def names(self, role):
        return [n for r, n, _ in self.nodes if r == role]

    def status(self):
        found = [n for n in self.names("label") if n in STATUSES]
        return found[0] if len(found) == 1 else None

    def connect_button(self):
        found = [n for n in self.names("push button") if n in CONNECT_BUTTONS]
        return found[0] if len(found) == 1 else None

    def is_login(self):
        return self.has("push button", LOGIN_BUTTON)

    def is_main(self):
        return self.connect_button() is not None and self.status() is not None

    def is_splash(self):
        # The splash screen shows pictures only: a window with no control and no text yet.
        return not self.names("push button") and not self.names("label")

    def summary(self):
        return ", ".join(f"{r} {n!r}" for r, n, _ in self.nodes if n) or "(nothing named)"


class Accessible:
    """A running korvane's window as AT-SPI shows it; `process` is its subprocess.Popen."""

    def __init__(self, process):
        self.process = process
        self._app = None

    def alive(self):
        return self.process.poll() is None

    def app(self):
        if self._app is not None:
            return self._app
        if not self.alive():
            raise Fatal(f"korvane exited with status {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(index)
            try:
                if candidate is not None and candidate.get_process_id() == self.process.pid:
                    # Every reading goes to the program itself: no name may come from a cache.
                    candidate.setCacheMask(Atspi.Cache.NONE)
                    self._app = candidate
                    return candidate
            except Exception:
                continue
        return None

    def view(self):
        app = self.app()
        if app is None:
            return View([])
        nodes = []
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                role, name, count = node.getRoleName(), node.name, node.childCount
            except Exception:
                continue  # gone while it was read: the screen is changing
            nodes.append((role, name, node))
            for index in reversed(range(count)):
                try:
                    child = node.getChildAtIndex(index)
                except Exception:
                    continue
                if child is not None:
                    stack.append(child)
        return View(nodes)

    def window_shown(self):
        view = self.view()
        return view if any(role == "frame" for role, _, _ in view.nodes) else None

    def press(self, role, name):
        found = self.view().named(role, name)
        if len(found) != 1:
            raise Failure(f"expected one {role} named {name!r}, found {len(found)}; "
                          f"the window shows: {self.view().summary()}")
        node = found[0]
        action = node.queryAction()
        if action.nActions < 1:
            raise Failure(f"the {role} {name!r} offers no action")
        log(f"press {name!r}")
        action.doAction(0)


class Program(Accessible):
    """One run of korvane, with its output going to a log file."""

    def __init__(self, binary, environment, output_path, work):
        self.output_path = output_path
        self._output = open(output_path, "wb")
        super().__init__(subprocess.Popen(
            [binary], env=environment, cwd=work, stdin=subprocess.DEVNULL,
            stdout=self._output, stderr=subprocess.STDOUT))

    def window_id(self):
        """The program's own top-level window: named Korvane and marked with its process id."""
        tree = run("xwininfo", "-root", "-children", check=False).stdout
        for window in re.findall(r"^\s*(0x[0-9a-f]+) \"Korvane\"", tree, re.MULTILINE):
            owner = run("xprop", "-id", window, "_NET_WM_PID", check=False).stdout
            if re.search(rf"= {self.process.pid}$", owner.strip()):
                return window
        return None

    def close_window(self):
        """Closes the window the way a window manager's close button does."""
        window = self.window_id()
        if window is None:
            raise Failure("korvane has no window to close")
        send_delete_window(int(window, 16))
        try:
            status = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("korvane did not exit within 20 s of its window being closed")
        self._output.close()
        if status != 0:
            raise Failure(f"korvane exited with status {status} after its window was closed")

    def kill(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._output.close()


def send_delete_window(window):
    """Sends WM_DELETE_WINDOW to a top-level window through libX11: Xvfb has no window manager."""
    import ctypes
    from ctypes import POINTER, byref, c_char_p, c_int, c_long, c_ulong, c_void_p

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                    ("display", c_void_p), ("window", c_ulong), ("message_type", c_ulong),
                    ("format", c_int), ("data", c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", c_long * 24)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = c_void_p
    x11.XOpenDisplay.argtypes = [c_char_p]
    x11.XInternAtom.restype = c_ulong
    x11.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
    x11.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, POINTER(Event)]
    x11.XFlush.argtypes = [c_void_p]
    x11.XCloseDisplay.argtypes = [c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display to close the window")
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.format = 32
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, window, 0, 0, byref(event)):
            raise Failure("XSendEvent refused the close message")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# ---- the tunnel, seen from the client namespace and the lab's server -----------------------


class Tunnel:
    def __init__(self, lab, run_dir, runtime_dir):
        self.lab = lab
        self.run_dir = run_dir
        self.config_dir = os.path.join(runtime_dir, "korvane")
        self.private_keys = set()

    def interfaces(self):
        return run("wg", "show", "interfaces").stdout.split()

    def interface_key(self, name):
        return run("wg", "show", name, "public-key").stdout.strip()

    def server_peers(self):
        """The lab server's peers: public key -> allowed IPs."""
        lines = run(self.lab, "peers", self.run_dir).stdout.splitlines()
        return dict(line.split(" ", 1) for line in lines if line.strip())

    def config_key(self, name):
        """The public key of the configuration the program wrote for `name`; keeps the private key
        so that the output can be searched for it."""
        path = os.path.join(self.config_dir, name + ".conf")
        try:
            mode = stat.S_IMODE(os.stat(path).st_mode)
            with open(path) as config:
                text = config.read()
        except OSError as error:
            raise Failure(f"no configuration file for {name}: {error}")
        if mode != 0o600:
            raise Failure(f"{path} has mode {mode:04o}, not 0600")
        match = re.search(r"^\s*PrivateKey\s*=\s*(\S+)\s*$", text, re.MULTILINE)
        if not match:
            raise Failure(f"{path} holds no PrivateKey")
        private = match.group(1)
        self.private_keys.add(private)
        result = subprocess.run(["wg", "pubkey"], input=private + "\n", capture_output=True,
                                text=True)
        if result.returncode != 0:
            raise Failure(f"the private key in {path} is not a WireGuard key")
        return result.stdout.strip()

    def ping(self):
        for _ in range(5):
            if run("ping", "-c", "1", "-W", "2", SERVER_TUNNEL_ADDRESS, check=False).returncode == 0:
                return True
        return False

    def check_up(self, name, expected_key=None):
        """The tunnel `name` is really up: the only interface `wg` lists here, carrying the key of
        the configuration the program wrote, known to the server, and a ping gets through."""
        interfaces = self.interfaces()
        if interfaces != [name]:
            raise Failure(f"wg lists {interfaces or 'no interface'}, expected just {name}")
        key = self.config_key(name)
        if expected_key is not None and key != expected_key:
            raise Failure(f"{name} changed its key while it was checked")
        if self.interface_key(name) != key:
            raise Failure(f"{name} does not carry the key of the configuration file")
        peers = self.server_peers()
        if key not in peers:
            raise Failure(f"the server does not know {name}'s key; its peers: {sorted(peers)}")
        if not self.ping():
            raise Failure(f"no answer from {SERVER_TUNNEL_ADDRESS} through {name}")
        return key


# ---- the session ----------------------------------------------------------------------------


class Session:
    def __init__(self, korvane, lab, run_dir, work, screens, approver):
        self.korvane = korvane
        self.work = work
        self.screens = screens
        self.home = os.path.join(work, "home")
        self.shot_number = 0
        self.program = None
        self.runs = 0
        self.opened = os.path.join(work, "opened-urls")
        self.browser_log = os.path.join(work, "browser.log")
        runtime = os.path.join(self.home, "runtime")
        self.tunnel = Tunnel(lab, run_dir, runtime)
        here = os.path.dirname(os.path.abspath(__file__))
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("KORVANE_")}
        environment.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_RUNTIME_DIR": runtime,
            "PATH": os.path.join(here, "shim") + os.pathsep + os.environ["PATH"],
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "KORVANE_E2E_OPENED": self.opened,
            "KORVANE_E2E_APPROVER": approver,
            "KORVANE_E2E_BROWSER_SHOT": os.path.join(work, "wallet-page.png"),
            "KORVANE_E2E_BROWSER_LOG": self.browser_log,
        })
        self.environment = environment
        self.store = os.path.join(environment["XDG_CONFIG_HOME"], "korvane", "korvane.ini")

    def shot_path(self, label):
        self.shot_number += 1
        return os.path.join(self.screens, f"{self.shot_number:02d}-{label}.png")

    def screenshot(self, label, settle=0.5):
        # Lets a page transition or a cross-fade finish, so the picture shows the screen itself.
        time.sleep(settle)
        path = self.shot_path(label)
        window = self.program.window_id() if self.program else None
        result = run("import", "-window", window or "root", path, check=False)
        if result.returncode != 0:
            log(f"screenshot {label} failed: {result.stderr.strip()}")

    def start(self):
        self.runs += 1
        output = os.path.join(self.work, f"korvane-run-{self.runs}.log")
        self.program = Program(self.korvane, self.environment, output, self.home)
        log(f"korvane started (run {self.runs}, pid {self.program.process.pid})")
        return self.program

    def wait_view(self, what, check, timeout):
        def ready():
            view = self.program.view()
            if not check(view):
                raise Failure(f"the window shows: {view.summary()}")
            return view
        return wait_until(what, ready, timeout)

    def wait_splash_then(self, destination, forbidden, timeout=60):
        """Waits for the window, which must show the splash screen first, then `destination`
        (a View predicate) without passing through `forbidden`."""
        first = wait_until("the window to appear", self.program.window_shown, timeout)
        if not first.is_splash():
            raise Failure(f"the first screen is not the splash screen: {first.summary()}")
        self.screenshot("splash" if self.runs == 1 else "restart-splash", settle=0)
        log("splash screen shown")

        def arrived():
            view = self.program.view()
            if forbidden(view):
                raise Fatal(f"went to the wrong screen after the splash: {view.summary()}")
            if not destination(view):
                raise Failure(f"the window shows: {view.summary()}")
            return view
        return wait_until("the screen after the splash", arrived, timeout)

    # Step 1
    def start_empty(self):
        if os.path.exists(self.store):
            raise Failure(f"the store {self.store} exists before the first start")
        self.start()
        self.wait_splash_then(View.is_login, View.is_main)
        self.screenshot("login")
        log("login screen shown")

    # Step 2
    def sign_in(self):
        self.program.press("push button", LOGIN_BUTTON)
        urls = wait_until("the program to open the wallet page",
                          lambda: read_text(self.opened).split(), 30)
        if len(urls) != 1:
            raise Failure(f"one press opened {len(urls)} pages")
        match = re.fullmatch(rf"{re.escape(WALLET_SITE)}/login\?session_id=({UUID4})", urls[0])
        if not match:
            raise Failure(f"the program opened {urls[0]!r}, not the wallet page with a UUID v4")
        session_id = match.group(1)
        log(f"wallet page opened for session {session_id}")

        def approved():
            text = read_text(self.browser_log)
            if "exit status" in text and "exit status 0" not in text:
                raise Fatal(f"the browser could not approve the page: {text.strip()}")
            return "exit status 0" in text
        wait_until("Chromium to approve the session", approved, 90)
        if os.path.exists(self.environment["KORVANE_E2E_BROWSER_SHOT"]):
            os.replace(self.environment["KORVANE_E2E_BROWSER_SHOT"], self.shot_path("wallet-page"))
        log("approved in the browser")

        view = self.wait_view("the main screen after the sign-in", View.is_main, 60)
        wallets = [n for n in view.names("label") if re.fullmatch(WALLET, n)]
        if len(wallets) != 1:
            raise Failure(f"the main screen shows no wallet address: {view.summary()}")
        store = read_store(self.store)
        if store.get("sessionid") != session_id:
            raise Failure(f"the store holds session {store.get('sessionid')!r}, not {session_id}")
        if store.get("walletaddress") != wallets[0]:
            raise Failure("the wallet address shown differs from the one stored")
        if not store.get("id"):
            raise Failure("no user id was stored")
        self.wallet = wallets[0]
        self.screenshot("main-signed-in")
        log(f"main screen shows the wallet {self.wallet}")

    def wait_connected(self, country, check_tunnel, what):
        def ready():
            view = self.program.view()
            if view.status() != "Connected" or not view.has("label", country):
                raise Failure(f"the window shows: {view.summary()}")
            if not check_tunnel():
                raise Failure(f"the window reads Connected, but wg lists {self.tunnel.interfaces()}")
            return view
        return wait_until(what, ready, 60, interval=0.3)

    # Step 3
    def connect(self):
        view = self.program.view()
        if view.status() != "Not Connected" or not view.has("label", "Spain"):
            raise Failure(f"before connecting the panel shows: {view.summary()}")
        self.program.press("push button", "Connect")
        self.wait_connected("Spain", lambda: self.tunnel.interfaces() == ["se-1"],
                            "se-1 to come up and the status to read Connected")
        self.madrid_key = self.tunnel.check_up("se-1")
        if self.program.view().connect_button() != "Disconnect":
            raise Failure("connected, but the button does not offer to disconnect")
        self.screenshot("connected-madrid")
        log("Madrid: se-1 up, ping answered, Connected")

    def pick(self, row):
        self.program.press("push button", "Change Server")
        self.wait_view("the server list", lambda v: v.has("push button", row)
                       and v.has("push button", "Back"), 30)
        self.screenshot("select-server")
        self.program.press("push button", row)
        self.wait_view("the server list to close",
                       lambda v: not v.has("push button", "Back"), 30)

    # Step 4
    def switch_servers(self):
        self.pick(PARIS)

        def switched():
            interfaces = self.tunnel.interfaces()
            return (interfaces == ["se-1"]
                    and self.tunnel.interface_key("se-1") != self.madrid_key)
        self.wait_connected("France", switched, "the tunnel to switch to Paris")
        paris_key = self.tunnel.check_up("se-1")
        peers = self.tunnel.server_peers()
        if self.madrid_key in peers:
            raise Failure("the server still holds Madrid's peer after the switch to Paris")
        if paris_key == self.madrid_key:
            raise Failure("Paris uses Madrid's key")
        self.screenshot("connected-paris")
        log("Paris: se-1 up with a new peer key on the server, ping answered, Connected")

        self.pick(AMSTERDAM)
        self.wait_connected("Netherlands", lambda: self.tunnel.interfaces() == ["nl-1"],
                            "the tunnel to switch to Amsterdam (nl-1)")
        amsterdam_key = self.tunnel.check_up("nl-1")
        if amsterdam_key in (self.madrid_key, paris_key):
            raise Failure("Amsterdam reuses an earlier key")
        self.screenshot("connected-amsterdam")
        log("Amsterdam: nl-1 up, ping answered, Connected")

    # Step 5
    def disconnect(self):
        self.program.press("push button", "Disconnect")

        def down():
            view = self.program.view()
            interfaces = self.tunnel.interfaces()
            if view.status() != "Not Connected" or interfaces:
                raise Failure(f"wg lists {interfaces}, the window shows: {view.summary()}")
            return True
        wait_until("nl-1 to go and the status to read Not Connected", down, 60)
        if run("ip", "link", "show", "nl-1", check=False).returncode == 0:
            raise Failure("the nl-1 link is still there after disconnecting")
        if run("ping", "-c", "1", "-W", "1", SERVER_TUNNEL_ADDRESS, check=False).returncode == 0:
            raise Failure(f"{SERVER_TUNNEL_ADDRESS} still answers after disconnecting")
        if self.program.view().connect_button() != "Connect":
            raise Failure("disconnected, but the button does not offer to connect")
        self.screenshot("disconnected")
        log("disconnected: nl-1 gone, Not Connected")

    # Step 6
    def restart(self):
        self.program.close_window()
        log("window closed; korvane exited with status 0")
        self.start()
        view = self.wait_splash_then(View.is_main, View.is_login)
        if not view.has("label", self.wallet):
            raise Failure(f"after the restart the main screen does not show {self.wallet}: "
                          f"{view.summary()}")
        self.screenshot("restart-main")
        log("restart: splash, then straight to the main screen with the same wallet")
        self.program.close_window()
        log("window closed; korvane exited with status 0")

    # Step 7
    def check_output(self, secrets):
        secrets = [s for s in secrets if s] + sorted(self.tunnel.private_keys)
        if len(self.tunnel.private_keys) != 3:
            raise Failure(f"expected 3 private keys, read {len(self.tunnel.private_keys)}")
        for number in range(1, self.runs + 1):
            path = os.path.join(self.work, f"korvane-run-{number}.log")
            with open(path, "rb") as output:
                raw = output.read()
            text = raw.decode("utf-8", errors="replace")
            for secret in secrets:
                if secret in text:
                    raise Failure(f"run {number} printed a secret (see {path})")
            if JWT.search(text):
                raise Failure(f"run {number} printed an access token (see {path})")
            for line in text.splitlines():
                if not any(pattern.fullmatch(line) for pattern in ALLOWED_LINES):
                    raise Failure(f"run {number} printed an unexpected line: {line!r}")
            log(f"run {number}: {len(text.splitlines())} lines printed, all expected, no secret")


def read_text(path):
    try:
        with open(path) as file:
            return file.read()
    except FileNotFoundError:
        return ""


def read_store(path):
    parser = configparser.ConfigParser(interpolation=None)
    if not parser.read(path):
        raise Failure(f"the store {path} was not written")
    return dict(parser["General"]) if parser.has_section("General") else {}


def main():
    korvane, lab, run_dir, work, screens, approver = sys.argv[1:7]
    secrets = os.environ.get("KORVANE_E2E_SECRETS", "").splitlines()
    session = Session(korvane, lab, run_dir, work, screens, approver)
    steps = [
        ("1 empty store: splash, then login", session.start_empty),
        ("2 sign in through the wallet page", session.sign_in),
        ("3 connect", session.connect),
        ("4 change server: Paris, then Amsterdam", session.switch_servers),
        ("5 disconnect", session.disconnect),
        ("6 quit and start again", session.restart),
        ("7 what the program printed", lambda: session.check_output(secrets)),
    ]
    try:
        for title, step in steps:
            log(f"step {title}")
            step()
    except Failure as failure:
        log(f"FAIL: {failure}")
        if session.program is not None and session.program.alive():
            session.screenshot("failure", settle=0)
            try:
                log(f"the window shows: {session.program.view().summary()}")
            except Exception:
                pass
        return 1
    finally:
        if session.program is not None:
            session.program.kill()
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
