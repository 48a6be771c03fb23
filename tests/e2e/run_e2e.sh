#!/usr/bin/env bash
# The end-to-end test: the real korvane in a real X window, against the local stack and the lab's
# WireGuard server. Brings the lab up, runs the desktop and the driver inside the lab's client
# namespace (in_session.sh), and tears everything down on every way out; fails if anything the
# session started is still running after it. Screenshots of each step and the logs go to
# <screens dir>. Exits 77 (skipped) when not run as root.
#   run_e2e.sh <lab script> <korvane> <korvane-devstack> <deployment header> <screens dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lab=$1 korvane=$2 devstack=$3 header=$4 screens=$5

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the end-to-end test runs as root (the lab, and the program inside its namespace)"
    exit 77
fi

missing=()
for tool in Xvfb chromium dbus-run-session dbus-send gnome-keyring-daemon secret-tool import \
    xwininfo xprop wg wg-quick wireguard-go ping; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: missing ${missing[*]} (bash scripts/setup installs them)" >&2
    exit 1
fi

# The configuration services' key compiled into the program: it must never be printed.
api_key=$(sed -n 's/.*configApiKey\[\] = "\(.*\)";.*/\1/p' "$header")

rm -rf "$screens"
mkdir -p "$screens"
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-e2e.XXXXXX")
work="$run_dir/e2e"
mkdir -m 700 "$work"

# Live (not zombie) processes in the client namespace, other than the lab's own holder.
session_leftovers() {
    local pid state
    for pid in $(ip netns pids "$LAB_CLIENT_NETNS" 2>/dev/null); do
        [ "$pid" != "$LAB_CLIENT_HOLDER_PID" ] || continue
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || continue
        [ "$state" = Z ] || echo "$pid:$(cat "/proc/$pid/comm" 2>/dev/null)"
    done
}

finish() {
    local status=$? left=
    trap - EXIT INT TERM
    if [ -f "$run_dir/lab.env" ]; then
        # shellcheck disable=SC1091
        . "$run_dir/lab.env"
        for _ in $(seq 100); do
            left=$(session_leftovers)
            [ -n "$left" ] || break
            sleep 0.1
        done
        if [ -n "$left" ]; then
            echo "FAIL: still running in the client namespace after the session:" $left >&2
            status=1
        fi
    fi
    if ! "$lab" down "$run_dir"; then
        echo "FAIL: lab down left something behind" >&2
        status=1
    fi
    # The logs beside the screenshots; the rest (keys, configuration files) goes.
    cp "$work"/*.log "$screens"/ 2>/dev/null || true
    rm -rf "$run_dir"
    echo "screenshots and logs: $screens"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

"$lab" up "$run_dir"
KORVANE_E2E_API_KEY=$api_key "$lab" client "$run_dir" -- \
    dbus-run-session -- bash "$here/in_session.sh" "$lab" "$run_dir" "$korvane" "$devstack" \
    "$work" "$screens"
