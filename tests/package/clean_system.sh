#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The package in a clean system of the machine's own Debian release, as
# Debian's own machines for that release meet it.
#   clean_system.sh base                  make the base system, or reuse it
#   clean_system.sh build       DIR WORK  build DIR's source package in it from
#                                         its Build-Depends alone; the .deb must
#                                         be byte for byte DIR's
#   clean_system.sh autopkgtest DIR WORK  run debian/tests on DIR's .deb in it
#   clean_system.sh piuparts    DIR WORK  install, remove and purge DIR's .deb
#                                         in it; nothing may be left behind
#   clean_system.sh upgrade     DIR WORK  install DIR's .deb, made on Debian 12,
#                                         upgrade the system to Debian 13 as its
#                                         release notes say, and start it again
# DIR holds a full build (scripts/package): .dsc, source tarball and .deb.
# The base is that release with build-essential (mmdebstrap's buildd set),
# made from this machine's apt sources and cached as a tarball for a week, in
# $XDG_CACHE_HOME/tonmira (default ~/.cache/tonmira): later runs download
# only the packages they install into their copy of it.
# Root only: chroots and piuparts need it. Exit 77 means skipped.
set -euo pipefail

command=$1
here=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tonmira
# The package is built for the release it is built on: Debian 12's .deb in
# Debian 12, Debian 13's in Debian 13.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?/etc/os-release names no release}")
base=$cache/$suite-buildd.tar.gz

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "a clean Debian system in a chroot needs root; run the tests as root to include this"

one() {
    local matches=("$1"/$2)
    [ ${#matches[@]} -eq 1 ] && [ -f "${matches[0]}" ] || fail "expected one $2 in $1, found: ${matches[*]}"
    echo "${matches[0]}"
}

# The machine's own apt sources, so that the base has what the machine has
# (security and point-release updates included).
apt_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && grep -q '^[^#[:space:]]' "$file" && echo "$file"
    done
    return 0
}

make_base() {
    mkdir -p "$cache"
    # Tests that share the base wait for the one that makes it.
    exec 9>"$cache/$suite-buildd.lock"
    flock 9
    if [ -s "$base" ] && [ -z "$(find "$base" -mtime +7)" ]; then
        echo "reusing $base, made $(date -r "$base" '+%F %R')"
        return
    fi
    local sources
    mapfile -t sources < <(apt_sources)
    echo "making $base from ${sources[*]:-the default mirror}"
    # Compressed, as piuparts expects. mmdebstrap hands apt a pipe by its
    # number, which apt's hooks name to /bin/sh; Debian's dash reads only
    # numbers below 10, and under CTest the descriptors inherited from it
    # and this script's lock push the pipe past 9 (Debian 13's mmdebstrap
    # then fails with "Bad fd number"). So it starts with none but the
    # standard three. Debian 13's buildd set has no useradd, which the
    # builds and tests in the base need for their ordinary users.
    (
        for fd in /proc/"$BASHPID"/fd/*; do
            fd=${fd##*/}
            ((fd > 2)) && eval "exec $fd>&-"
        done
        exec mmdebstrap --quiet --variant=buildd --include=passwd --format=tar "$suite" - "${sources[@]}"
    ) | gzip >"$base.part"
    mv "$base.part" "$base"
}

[ "$command" = base ] && { make_base; exit 0; }
[ -s "$base" ] || fail "no base system at $base; 'clean_system.sh base' makes it"
dir=$(realpath "$2")
work=$3
dsc=$(one "$dir" 'tonmira_*.dsc')
deb=$(one "$dir" 'tonmira_*_*.deb')
rm -rf "$work"
mkdir -p "$work"

# A fresh copy of the base in WORK/root, with the machine's name servers.
# On exit its mounts go, and then the copy; rm does not cross into a mount
# that could not be undone.
unpack_base() {
    chroot=$work/root
    mkdir "$chroot"
    trap 'umount "$chroot/proc" "$chroot/dev" 2>/dev/null; rm -rf --one-file-system "$chroot"' EXIT
    tar -C "$chroot" -xf "$base"
    cp --remove-destination /etc/resolv.conf "$chroot/etc/resolv.conf"
}

# Gives the copy /proc and /dev, for a command that enters it. Plain mounts,
# not a private namespace: inside a chroot (as on a fresh machine's) the
# root's propagation cannot be changed.
mount_kernel_files() {
    mount -t proc proc "$chroot/proc"
    mount --bind /dev "$chroot/dev"
}

# Runs a command in the copy, with nothing of this machine's environment.
in_chroot() {
    chroot "$chroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

case "$command" in
build)
    unpack_base
    mkdir "$chroot/build"
    dcmd cp "$dsc" "$chroot/build/"
    # As on Debian's build machines: the Build-Depends installed as root, the
    # build itself run by an ordinary user.
    mount_kernel_files
    in_chroot apt-get -q update
    in_chroot apt-get -q -y --no-install-recommends build-dep "/build/$(basename "$dsc")"
    in_chroot useradd --create-home builder
    in_chroot chown -R builder: /build
    in_chroot runuser -u builder -- sh -c "cd /build && dpkg-source -x $(basename "$dsc") source && cd source \
        && dpkg-buildpackage --build=binary --no-sign"
    built=$(one "$chroot/build" "$(basename "$deb")")
    cp "$built" "$work/"
    (cd "$work" && sha256sum "$(basename "$deb")")
    (cd "$dir" && sha256sum "$(basename "$deb")")
    cmp "$built" "$deb" || fail "the .deb built from Build-Depends alone differs from scripts/package's"
    echo "the clean system's .deb is byte for byte scripts/package's"
    ;;

autopkgtest)
    # The tests run as an ordinary user, as they would on a desktop. The
    # base keeps no package lists; they are fetched first.
    unpack_base
    chroot "$chroot" useradd --create-home tester
    status=0
    mount_kernel_files
    autopkgtest --output-dir "$work/out" --user tester --setup-commands="apt-get -q update" "$deb" "$dsc" -- chroot "$chroot" || status=$?
    echo "summary:"
    cat "$work/out/summary"
    [ "$status" -eq 0 ] || fail "autopkgtest ended with status $status"
    ;;

upgrade)
    # The path a player takes: the package installed on Debian 12, then the
    # whole system upgraded to Debian 13 (its Qt 6.8 and the t64 libraries),
    # the package kept, and the program started and closed before and after.
    [ "$suite" = bookworm ] || skip "the upgrade from Debian 12 starts from a package made on Debian 12; this is $suite"
    unpack_base
    mount_kernel_files
    mkdir "$chroot/check"
    cp "$deb" "$here/../harness/desktop-session" "$here/../start_and_escape.sh" "$chroot/check/"
    # Nothing in a chroot starts services.
    printf '#!/bin/sh\nexit 101\n' >"$chroot/usr/sbin/policy-rc.d"
    chmod +x "$chroot/usr/sbin/policy-rc.d"
    started() {
        in_chroot env QT_QPA_PLATFORM=xcb /check/desktop-session /check/start_and_escape.sh /usr/bin/tonmira \
            || fail "tonmira did not start and close with status 0 $1"
        echo "tonmira started and closed with status 0 $1, with Qt $(in_chroot dpkg-query -W -f='${Version}' \
            'libqt6core6*' | tail -n 1)"
    }
    in_chroot apt-get -q update
    in_chroot apt-get -q -y --no-install-recommends install "/check/$(basename "$deb")" python3 xvfb xdotool \
        dbus-daemon
    started "on Debian 12"
    # As Debian 13's release notes have it: the sources renamed, then a
    # minimal upgrade, then the full one.
    find "$chroot/etc/apt" \( -name '*.list' -o -name '*.sources' \) -exec sed -i 's/\bbookworm\b/trixie/g' {} +
    in_chroot apt-get -q update
    in_chroot apt-get -q -y -o Dpkg::Options::=--force-confnew upgrade --without-new-pkgs
    in_chroot apt-get -q -y -o Dpkg::Options::=--force-confnew full-upgrade
    grep -q '^VERSION_CODENAME=trixie$' "$chroot/etc/os-release" || fail "the system is not Debian 13 after the upgrade"
    in_chroot dpkg-query -W -f='${Status}\n' tonmira | grep -qx 'install ok installed' \
        || fail "the upgrade removed tonmira"
    started "on Debian 13"
    ;;

piuparts)
    # The base's own sources (the machine's) rather than a mirror named here.
    piuparts --basetgz="$base" --distribution="$suite" --keep-sources-list --tmpdir="$work" "$deb"
    ;;

*)
    fail "unknown command $command"
    ;;
esac
