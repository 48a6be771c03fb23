#!/usr/bin/env python3
"""Configures a throwaway project with deployment files that are wrong in one way each, and
checks that the configure step refuses every one with a message naming the field at fault, and
takes the committed local deployment."""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
LOCAL = json.loads((HERE.parent.parent / "deploy" / "local.json").read_text())


def variant(change):
    deployment = copy.deepcopy(LOCAL)
    change(deployment)
    return deployment


def setitem(path, value):
    def change(d):
        target = d
        for key in path[:-1]:
            target = target[key]
        target[path[-1]] = value
    return change


def delete(path):
    def change(d):
        target = d
        for key in path[:-1]:
            target = target[key]
        del target[path[-1]]
    return change


# (name, change, text the message must hold)
CASES = [
    ("27 entries", lambda d: d["servers"].pop(), "has 27 entries"),
    ("missing address", delete(["servers", 4, "serverAddress"]), "servers entry 5, serverAddress: missing"),
    ("address not IPv4", setitem(["servers", 0, "serverAddress"], "203.0.113.256"), "servers entry 1, serverAddress"),
    ("host with a space", setitem(["servers", 1, "providerBundleIdentifier"], "a b"), "servers entry 2, providerBundleIdentifier"),
    ("base URL with a path", setitem(["servers", 2, "baseURL"], "https://x.example/api"), "servers entry 3, baseURL"),
    ("plain http off loopback", setitem(["servers", 3, "baseURL"], "http://x.example"), "servers entry 4, baseURL: must use https"),
    ("two entries, one origin", setitem(["servers", 5, "baseURL"], LOCAL["servers"][0]["baseURL"]), "servers entry 6, baseURL"),
    ("number for a text", setitem(["accountApiBaseUrl"], 7), "accountApiBaseUrl: must be a text"),
    ("missing wallet site", delete(["walletSignInSite"]), "walletSignInSite: missing"),
    ("status path", setitem(["sessionStatusEndpoint"], "https://x.example/login/status/"), "sessionStatusEndpoint"),
    ("status over http", setitem(["sessionStatusEndpoint"], "http://x.example/dravelo/login/status/"), "sessionStatusEndpoint: must use https"),
    ("key with a quote", setitem(["configApiKey"], 'a"b'), "configApiKey"),
]

ACCEPTED = [
    ("the local deployment", lambda d: None),
    ("https everywhere", lambda d: [d.update({k: "https://api.example"}) for k in ("accountApiBaseUrl",)]),
    ("loopback by name and IPv6", lambda d: (setitem(["servers", 0, "baseURL"], "http://localhost:9")(d),
                                            setitem(["servers", 1, "baseURL"], "http://[::1]:9")(d))),
]


def configure(deployment, scratch):
    path = scratch / "deployment.json"
    path.write_text(json.dumps(deployment))
    build = scratch / "build"
    return subprocess.run(
        ["cmake", "-S", str(HERE), "-B", str(build), f"-DKORVANE_DEPLOYMENT={path}",
         "-DKORVANE_CONFIG_API_KEY="],
        capture_output=True, text=True, env={"PATH": "/usr/bin:/bin"})


def main():
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        for number, (name, change, expected) in enumerate(CASES):
            scratch = pathlib.Path(temp) / f"bad{number}"
            scratch.mkdir()
            result = configure(variant(change), scratch)
            message = " ".join((result.stdout + result.stderr).split())
            if result.returncode == 0:
                failures.append(f"{name}: accepted")
            elif expected not in message:
                failures.append(f"{name}: message lacks {expected!r}: {message[:400]}")
        for number, (name, change) in enumerate(ACCEPTED):
            scratch = pathlib.Path(temp) / f"good{number}"
            scratch.mkdir()
            result = configure(variant(change), scratch)
            header = scratch / "build" / "deployment_values.h"
            if result.returncode != 0:
                failures.append(f"{name}: refused: {result.stderr.strip()[:400]}")
            elif header.read_text().count('{"203.0.113.') != 28:
                failures.append(f"{name}: the header does not hold 28 entries")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(CASES) + len(ACCEPTED) - len(failures)} of {len(CASES) + len(ACCEPTED)} cases as expected")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
