#!/usr/bin/env bash
# The end-to-end test's desktop, run inside the lab's client namespace and a private session bus
# (run_e2e.sh starts it so): an X server, gnome-keyring, the accessibility bus and the local
# stack, then the driver. Everything it starts is stopped on the way out, whichever way that is.
# All of it must live in the client namespace: the X server's and the buses' abstract sockets
# belong to the network namespace they were opened in, and the stack serves the client's loopback.
#   in_session.sh <lab script> <lab run dir> <korvane> <korvane-devstack> <work dir> <screens dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lab=$1 run_dir=$2 korvane=$3 devstack=$4 work=$5 screens=$6

started=()
stop_started() {
    local index pid
    for ((index = ${#started[@]} - 1; index >= 0; index--)); do
        pid=${started[index]}
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_started EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a command for up to $1 seconds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# Nothing of an outer desktop or test session may leak in: this one has its own of each.
unset XAUTHORITY GNOME_KEYRING_CONTROL SSH_AUTH_SOCK AT_SPI_BUS_ADDRESS KORVANE_TEST_KEYRING

# A throwaway home: the program's store, caches, keyring and configuration files.
home="$work/home"
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/runtime"
chmod 700 "$home" "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"

# The X server picks a free display itself and names it once it accepts clients. It listens on
# its abstract socket only, which belongs to this namespace: a socket file in /tmp/.X11-unix would
# be shared with every namespace, and a client elsewhere asking for the same display number (its
# own server's abstract socket being out of reach) would land on this screen. Without -noreset
# it resets whenever its last client leaves (the accessibility bus launcher connects only
# briefly), and a program connecting just then is turned away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix -noreset 3>"$work/display" \
    </dev/null >"$work/xvfb.log" 2>&1 &
started+=($!)
wait_for 30 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
echo "X server on $DISPLAY"

# gnome-keyring's Secret Service with a fresh login keyring, unlocked with a throwaway password.
printf 'korvane-e2e' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$work/keyring.log" 2>&1 &
started+=($!)
wait_for 30 bus_has org.freedesktop.secrets || fail "gnome-keyring did not start: $(tail -n 3 "$work/keyring.log")"
printf 'e2e' | secret-tool store --label='korvane e2e' korvane-e2e check >/dev/null 2>&1 &&
    [ "$(secret-tool lookup korvane-e2e check 2>/dev/null)" = e2e ] ||
    fail "the keyring does not keep a secret"
echo "keyring up"

# The accessibility bus, which the program joins at start and the driver reads.
/usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null >"$work/at-spi.log" 2>&1 &
started+=($!)
wait_for 30 bus_has org.a11y.Bus || fail "the accessibility bus did not start: $(tail -n 3 "$work/at-spi.log")"
echo "accessibility bus up"

# The local stack, with secrets of this run only; the driver checks none of them is printed.
password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
token_secret=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')
KORVANE_DEVSTACK_PASSWORD=$password KORVANE_DEVSTACK_TOKEN_SECRET=$token_secret \
    "$devstack" --lab "$run_dir" --lab-script "$lab" </dev/null >"$work/devstack.log" 2>&1 &
devstack_pid=$!
started+=("$devstack_pid")
stack_ready() {
    kill -0 "$devstack_pid" 2>/dev/null || fail "korvane-devstack exited: $(tail -n 5 "$work/devstack.log")"
    grep -q '^devstack: ready' "$work/devstack.log"
}
wait_for 60 stack_ready || fail "korvane-devstack is not ready: $(tail -n 5 "$work/devstack.log")"
echo "local stack up"

status=0
KORVANE_E2E_SECRETS=$(printf '%s\n' "$password" "$token_secret" "${KORVANE_E2E_API_KEY:-}") \
    /usr/bin/python3 "$here/drive_korvane.py" "$korvane" "$lab" "$run_dir" "$work" "$screens" \
    "$here/approve_in_browser.py" || status=$?

# The stack first, so that it takes its peers off the lab's server while the server is there.
kill -TERM "$devstack_pid"
wait "$devstack_pid" || { echo "FAIL: korvane-devstack did not stop cleanly: $(tail -n 3 "$work/devstack.log")" >&2; status=1; }
exit "$status"
