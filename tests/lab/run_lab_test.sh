#!/usr/bin/env bash
# The lab test: brings the lab up, mints two client identities, runs the test binary inside the
# client namespace and tears the lab down on every way out. Exits 77 (skipped) without root or
# passwordless sudo.
#   run_lab_test.sh <lab script> <test binary>
set -euo pipefail
lab=$1
binary=$2

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "SKIP: the lab needs root or passwordless sudo"
    exit 77
fi

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-lab.XXXXXX")
finish() {
    local status=$?
    if ! "$lab" down "$run_dir"; then
        echo "FAIL: lab down left something behind" >&2
        [ "$status" -ne 0 ] || status=1
    fi
    rm -rf "$run_dir"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

"$lab" up "$run_dir"
# shellcheck disable=SC1091
. "$run_dir/lab.env"

# One identity per location, so that a switch shows as a new key on the interface.
for n in 1 2; do
    key=$(wg genkey)
    public=$(printf '%s\n' "$key" | wg pubkey)
    address="198.51.100.$((n + 1))"
    "$lab" add-peer "$run_dir" "$public" "$address"
    (
        umask 077
        printf '[Interface]\nPrivateKey = %s\nAddress = %s/32\n\n[Peer]\nPublicKey = %s\nEndpoint = %s\nAllowedIPs = %s\nPersistentKeepalive = 25\n' \
            "$key" "$address" "$LAB_SERVER_PUBLIC_KEY" "$LAB_SERVER_ENDPOINT" "$LAB_TUNNEL_NETWORK" \
            >"$run_dir/client-$n.conf"
    )
    printf '%s\n' "$public" >"$run_dir/client-$n.pub"
done
unset key

runtime="$run_dir/runtime"
mkdir -m 700 "$runtime"
"$lab" client "$run_dir" -- env XDG_RUNTIME_DIR="$runtime" KORVANE_LAB_DIR="$run_dir" "$binary"
