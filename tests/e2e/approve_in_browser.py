#!/usr/bin/python3
"""Opens a wallet sign-in page in headless Chromium and presses its "Approve" button.

Chromium is driven over its DevTools protocol on a pipe (--remote-debugging-pipe: commands on
fd 3, answers on fd 4, each message a JSON text ending in a NUL byte), which needs nothing but
the standard library.

usage: approve_in_browser.py URL [SCREENSHOT.png]
Exit status 0 once the page that follows the press says "Approved".
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-pipe", "about:blank",
]


class Browser:
    def __init__(self, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The child needs the pipe ends as fds 3 and 4 exactly; move them out of the way first
        # so that neither dup2 overwrites the other's source.
        high_r = os.dup2(to_browser_r, 100)
        high_w = os.dup2(from_browser_w, 101)

        def arrange():
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)
            for fd in (high_r, high_w):
                os.close(fd)

        self.process = subprocess.Popen(
            ["chromium", f"--user-data-dir={profile}", *CHROMIUM_FLAGS],
            preexec_fn=arrange, close_fds=False,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for fd in (high_r, high_w):
            os.close(fd)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from the browser")
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=20):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        os.write(self._to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._events.append(message)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def evaluate(browser, session, expression):
    result = browser.call("Runtime.evaluate",
                          {"expression": expression, "returnByValue": True}, session)
    return result.get("result", {}).get("value")


def wait_for(browser, session, expression, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = evaluate(browser, session, expression)
        if value:
            return value
        time.sleep(0.2)
    raise TimeoutError(f"timed out waiting for {expression}")


def main():
    url = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            session = browser.call("Target.attachToTarget",
                                   {"targetId": target, "flatten": True})["sessionId"]
            browser.call("Page.enable", session=session)
            browser.call("Page.navigate", {"url": url}, session)
            wait_for(browser, session,
                     "document.readyState === 'complete' && !!document.querySelector('button')")
            label = evaluate(browser, session, "document.querySelector('button').textContent.trim()")
            if label != "Approve":
                raise RuntimeError(f"the page's button reads {label!r}, not 'Approve'")
            evaluate(browser, session, "document.querySelector('button').click()")
            wait_for(browser, session, "document.body && document.body.innerText.includes('Approved')")
            if screenshot:
                data = browser.call("Page.captureScreenshot", {"format": "png"}, session)["data"]
                with open(screenshot, "wb") as out:
                    out.write(base64.b64decode(data))
        finally:
            browser.close()
    print("approved")


if __name__ == "__main__":
    main()
