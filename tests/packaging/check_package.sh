#!/usr/bin/env bash
# Builds the .deb from a build tree, installs it with apt-get into a throwaway copy of this
# machine's root (an overlay on /, inside a mount namespace of its own), checks what it put
# there, starts the installed program on the display until its window shows, checks that it
# loads nothing its dependencies do not bring, then removes the package. The machine itself is
# never changed. Exits 77 (skipped) when not root or when a tool is missing.
#   check_package.sh <build dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "${1:-}" != --in-namespace ]; then
    build=$(cd "$1" && pwd)
    [ "$(id -u)" -eq 0 ] || skip "installs a package into a throwaway root, which needs root"
    [ -n "${DISPLAY:-}" ] || skip "needs an X display (scripts/test starts one)"
    for tool in cpack dpkg-deb apt-get unshare chroot visudo desktop-file-validate xwininfo xprop \
        python3; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool not found (bash scripts/setup installs it)"
    done

    work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-package.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1
    then
        cat "$work/cpack.log" >&2
        fail "cpack -G DEB failed"
    fi
    debs=("$work"/cpack/korvane_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvane_*.deb"
    deb=${debs[0]}
    echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
    echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

    # --no-install-recommends below, so the Recommends are read here.
    [[ $(dpkg-deb -f "$deb" Recommends) == *"openresolv | systemd-resolved"* ]] ||
        fail "the package does not recommend a resolvconf provider"
    # The mode and owner as packed, before dpkg could fix anything up.
    contents=$(dpkg-deb -c "$deb")
    grep -Eq '^-r--r----- root/root .* \./etc/sudoers\.d/korvane$' <<<"$contents" ||
        fail "the package does not carry /etc/sudoers.d/korvane as root:root 0440"

    # Not exec: the trap above removes the work directory once the namespace is gone.
    unshare --mount --fork -- bash "$0" --in-namespace "$deb" "$work"
    exit
fi
deb=$2 work=$3

# From here on in a mount namespace of our own: every mount below goes when it ends.
mount --make-rprivate /
mkdir "$work/layers"
mount -t tmpfs tmpfs "$work/layers"
mkdir "$work/layers/upper" "$work/layers/work" "$work/layers/root"
root=$work/layers/root
mount -t overlay overlay -o "lowerdir=/,upperdir=$work/layers/upper,workdir=$work/layers/work" \
    "$root" 2>/dev/null || skip "cannot mount an overlay on / for a throwaway root"
for fs in proc sys dev; do
    mount --rbind "/$fs" "$root/$fs"
done
[ -d /tmp/.X11-unix ] && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

korvane_pid=
finish() {
    local status=$?
    if [ -n "$korvane_pid" ] && kill -0 "$korvane_pid" 2>/dev/null; then
        kill -KILL "$korvane_pid" 2>/dev/null || true
        wait "$korvane_pid" 2>/dev/null || true
    fi
    exit "$status"
}
trap finish EXIT

in_root() {
    chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"
}

cp "$deb" "$root/tmp/"
pkg=/tmp/$(basename "$deb")
# Everything the package needs is installed on this machine already (scripts/setup): apt-get
# must have nothing else to fetch.
plan=$(in_root apt-get install -s -q --no-install-recommends "$pkg" 2>&1) || {
    echo "$plan" >&2
    fail "apt-get cannot install $pkg here"
}
others=$(awk '$1 == "Inst" && $2 != "korvane" { printf " %s", $2 }' <<<"$plan")
[ -z "$others" ] || fail "installing the package would fetch$others (scripts/setup should install them)"
in_root apt-get install -y -q --no-install-recommends "$pkg" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "apt-get install $pkg failed"
}
echo "installed"

# What the package put there.
for path in /usr/bin/korvane /usr/share/applications/korvane.desktop; do
    [ -f "$root$path" ] || fail "$path is missing"
done
for size in 48 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/korvane.png
    [ -f "$root$icon" ] || fail "$icon is missing"
    # A PNG's width and height are the two big-endian words at offset 16.
    measured=$(od -An -tu1 -j16 -N8 "$root$icon" |
        awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$measured" = "${size}x${size}" ] || fail "$icon is $measured"
done
rule=/etc/sudoers.d/korvane
[ "$(stat -c '%U:%G %a' "$root$rule")" = "root:root 440" ] ||
    fail "$rule is $(stat -c '%U:%G %a' "$root$rule"), not root:root 440"
in_root getent group korvane >/dev/null || fail "the group korvane was not created"
in_root visudo -c -f "$rule" >/dev/null || fail "visudo rejects $rule"
desktop-file-validate "$root/usr/share/applications/korvane.desktop" ||
    fail "desktop-file-validate rejects the installed desktop entry"

# The rule grants a member of the group exactly the two programs, and nobody else anything.
in_root useradd --no-create-home --groups korvane korvane-member
in_root useradd --no-create-home korvane-outsider
in_root sudo -l -U korvane-member /usr/bin/wg show >/dev/null || fail "a member may not run wg"
in_root sudo -l -U korvane-member /usr/bin/wg-quick up /tmp/wg0.conf >/dev/null ||
    fail "a member may not run wg-quick"
! in_root sudo -l -U korvane-member /usr/bin/id >/dev/null 2>&1 || fail "a member may run id as root"
! in_root sudo -l -U korvane-outsider /usr/bin/wg >/dev/null 2>&1 || fail "a non-member may run wg"
echo "files, group, sudoers rule and desktop entry checked"

# The installed program, started from / (chroot goes there) with no path of the build tree set,
# shows its window. The traces name every plugin and QML module it opens.
log=$work/korvane.log
chroot "$root" env -u QT_QPA_PLATFORM -u QML2_IMPORT_PATH -u QML_IMPORT_PATH -u QT_PLUGIN_PATH \
    -u LD_LIBRARY_PATH QML_IMPORT_TRACE=1 QT_DEBUG_PLUGINS=1 /usr/bin/korvane >"$log" 2>&1 &
korvane_pid=$!

window=
for _ in $(seq 600); do
    kill -0 "$korvane_pid" 2>/dev/null || {
        tail -n 40 "$log" >&2
        fail "the installed korvane exited before its window showed"
    }
    candidates=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Korvane".*/\1/p')
    for candidate in $candidates; do
        if xprop -id "$candidate" _NET_WM_PID 2>/dev/null | grep -q "= $korvane_pid\$" &&
            xwininfo -id "$candidate" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            window=$candidate
        fi
    done
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the installed korvane showed no window within 60 s"
echo "the installed korvane shows its window $window"

kill -TERM "$korvane_pid"
wait "$korvane_pid" 2>/dev/null || true
korvane_pid=

# Every plugin and qmldir file the program loaded from disk, as its traces tell (libraries it
# links to are dpkg-shlibdeps' business).
loaded=$work/loaded.txt
grep -E 'loaded library$|importExtension: .* loaded "/' "$log" | grep -oE '"/[^"]+"' | tr -d '"' |
    sort -u >"$loaded"
grep -q '/qmldir$' "$loaded" || fail "the QML import trace names no qmldir; the check would be blind"
grep -q '/platforms/' "$loaded" ||
    fail "the plugin trace names no platform plugin; the check would be blind"
python3 "$here/check_depends.py" "$root" korvane "$loaded"

# Removal withdraws every file at once, the rule included (it is no conffile); the group stays.
in_root dpkg-query -L korvane >"$work/files.txt"
in_root apt-get remove -y -q korvane >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log" >&2
    fail "apt-get remove korvane failed"
}
while read -r path; do
    [ -d "$root$path" ] || [ ! -e "$root$path" ] || fail "$path is still there after apt-get remove"
done <"$work/files.txt"
# With no conffiles nothing is left for a purge: dpkg forgets the package on removal.
status=$(in_root dpkg-query -W -f='${db:Status-Status}' korvane 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "korvane is '$status' after apt-get remove"
in_root getent group korvane >/dev/null || fail "removing the package removed the group"
echo "removed"
