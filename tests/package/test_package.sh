#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a user, and Debian, meet it.
#   test_package.sh build        OUT_DIR                    make the .deb (scripts/package)
#   test_package.sh contents     OUT_DIR VERSION            version, dependencies, files
#   test_package.sh lintian      OUT_DIR                    lintian, pedantic, finds nothing in the
#                                                           source and binary packages
#   test_package.sh tree         WORK_DIR                   an in-tree build leaves the tree clean
#   test_package.sh hardening    OUT_DIR BINARY             the packaged and the built binary
#   test_package.sh reproducible OUT_DIR OTHER_DIR          a second build gives the same bytes
#   test_package.sh install      OUT_DIR                    install, start on X11 and Wayland, remove
#   test_package.sh metainfo     METAINFO_FILE              AppStream, pedantic
# Exit 77 means skipped (CTest's SKIP_RETURN_CODE).
set -euo pipefail

command=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

the_deb() {
    local debs=("$1"/tonmira_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $1, found: ${debs[*]}"
    echo "${debs[0]}"
}

# Files (not directories) that the package ships, as absolute paths.
shipped_files() {
    dpkg-deb --fsys-tarfile "$1" | tar -t | grep -v '/$' | sed 's|^\./|/|'
}

# The binary as the package ships it, unpacked into a temporary folder.
unpacked_binary() {
    unpacked=$(mktemp -d)
    dpkg-deb -x "$1" "$unpacked"
}

# hardening-check on one binary. Full RELRO, immediate binding, PIE and the
# stack protector are required. Fortify is required as far as it can go: its
# line may say that the binary calls only libc functions that have no checked
# form; that it was compiled with -D_FORTIFY_SOURCE=2 is checked apart.
# Control-flow protection is not among Debian 12's amd64 flags. Branch
# protection (BTI and PAC) is AArch64's; the hardening-check of Debian 13
# asks for it on every architecture, and that of Debian 12 has no such check.
check_hardening() {
    local report options=(--nocfprotection --nofortify)
    if [ "$(dpkg --print-architecture)" != arm64 ] && grep -q nobranchprotection "$(command -v hardening-check)"; then
        options+=(--nobranchprotection)
    fi
    report=$(hardening-check "${options[@]}" "$1") || { echo "$report"; fail "$1 is not hardened"; }
    echo "$report"
    grep -Eq 'Fortify Source functions: (yes|no, only unprotected functions found!)( \(ignored\))?$' <<<"$report" \
        || fail "fortified functions are missing from $1"
}

case "$command" in
build)
    "$root/scripts/package" "$2"
    ;;

contents)
    deb=$(the_deb "$2")
    version=$3
    dpkg-deb --info "$deb"
    field() { dpkg-deb --field "$deb" "$1"; }
    [ "$(field Package)" = tonmira ] || fail "package name"
    [ "$(field Version)" = "$version" ] || fail "the package says version $(field Version), the program $version"
    # Each library the program links names, by the package that has it
    # here (libqt6core6 on Debian 12, libqt6core6t64 on 13), with the
    # version its symbols need.
    unpacked_binary "$deb"
    needed=$(objdump -p "$unpacked/usr/bin/tonmira" | awk '$1 == "NEEDED" { print $2 }')
    rm -rf "$unpacked"
    [ -n "$needed" ] || fail "the program names no library"
    multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
    for soname in $needed; do
        library=$(dpkg-query --search "*/$multiarch/$soname" | grep -v '^diversion ' | sed -n '1s/:.*//p')
        [ -n "$library" ] || fail "no installed package has $soname"
        field Depends | grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)" \
            || fail "Depends lacks a computed $library, which has $soname"
    done
    field Depends | grep -Eq '(^|, )qt6-qpa-plugins(,|$)' || fail "Depends lacks qt6-qpa-plugins"
    [ "$(field Recommends)" = "fonts-wqy-microhei, qt6-wayland" ] || fail "Recommends is '$(field Recommends)'"
    files=$(shipped_files "$deb")
    echo "$files"
    for file in /usr/bin/tonmira \
        /usr/share/applications/example.tonmira.Tonmira.desktop \
        /usr/share/metainfo/example.tonmira.Tonmira.metainfo.xml \
        /usr/share/icons/hicolor/{scalable,16x16,24x24,32x32}/apps/example.tonmira.Tonmira.svg \
        /usr/share/man/man1/tonmira.1.gz /usr/share/man/zh_CN/man1/tonmira.1.gz \
        /usr/share/doc/tonmira/copyright /usr/share/doc/tonmira/changelog.gz; do
        grep -qx "$file" <<<"$files" || fail "$file is not in the package"
    done
    # The copyright file names the licences of REUSE's LICENSES/, no other;
    # a choice of licences ("A or B") names each.
    deb_licences=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tonmira/copyright \
        | sed -n 's/^License: //p' | sed 's/ or /\n/g' | sort -u)
    reuse_licences=$(cd "$root/LICENSES" && ls | sed 's/\.txt$//' | sort -u)
    [ "$deb_licences" = "$reuse_licences" ] || fail "copyright names '$deb_licences', LICENSES/ holds '$reuse_licences'"
    ;;

lintian)
    changes=("$2"/tonmira_*.changes)
    [ ${#changes[@]} -eq 1 ] && [ -f "${changes[0]}" ] || fail "expected one .changes in $2"
    # The whole upload: source package, binary package and debug symbols.
    # Every tag counts, down to pedantic ones; overrides shipped in the
    # package, each with its reason, are shown too.
    # The package follows the policy of the newest Debian it is built on.
    # An older release's lintian knows only an older policy and says so with
    # newer-standards-version, which asks for a newer lintian; that tag alone
    # is left out there, and only while the policy is newer than it knows.
    suppress=()
    standards=$(sed -n 's/^Standards-Version: //p' "$root/debian/control")
    known=$(/usr/bin/python3 -c 'import json, sys
print(max(json.load(open(sys.argv[1]))["releases"], key=lambda r: r["epoch"])["version"])' \
        /usr/share/lintian/data/debian-policy/releases.json)
    if dpkg --compare-versions "$standards" gt "$known"; then
        echo "lintian knows Debian Policy up to $known, the package follows $standards: newer-standards-version left out"
        suppress=(--suppress-tags newer-standards-version)
    fi
    lintian --display-experimental --display-info --pedantic --show-overrides --info "${suppress[@]}" \
        --fail-on error,warning,info,pedantic,experimental "${changes[0]}"
    echo "lintian: nothing to report on $(basename "${changes[0]}")"
    ;;

tree)
    # A maintainer builds in the checkout itself: what the build leaves there
    # must neither show in git status nor trouble reuse.
    git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || skip "the sources are not a git checkout"
    work=$2/tonmira
    rm -rf "$2"
    "$root/scripts/copy-tree" "$work"
    git -C "$work" init -q
    git -C "$work" add -A
    git -C "$work" -c user.name=test -c user.email=test@tonmira.example commit -q -m "the tree under test"
    (cd "$work" && dpkg-buildpackage --no-sign)
    [ -d "$work/debian/tonmira" ] || fail "the build left no debian/tonmira; was it built in the tree?"
    dirty=$(git -C "$work" status --porcelain)
    [ -z "$dirty" ] || fail "git status after the build: $dirty"
    reuse --root "$work" lint || fail "reuse lint fails after the build"
    echo "built in the tree; git status is clean and reuse lint passes"
    ;;

hardening)
    unpacked_binary "$(the_deb "$2")"
    trap 'rm -rf "$unpacked"' EXIT
    check_hardening "$unpacked/usr/bin/tonmira"
    check_hardening "$3"
    # Every compile line of the build that made BINARY fortifies.
    commands="$(dirname "$3")/compile_commands.json"
    unfortified=$(grep '"command"' "$commands" | grep -v -- '-D_FORTIFY_SOURCE=2' || true)
    [ -z "$unfortified" ] || fail "compiled without -D_FORTIFY_SOURCE=2: $unfortified"
    ;;

reproducible)
    first=$(the_deb "$2")
    # Another folder, another time zone, another umask, later: the same bytes.
    TZ=Pacific/Kiritimati bash -c 'umask 0002 && exec "$0" "$1"' "$root/scripts/package" "$3"
    second=$(the_deb "$3")
    sha256sum "$first" "$second"
    cmp "$first" "$second" || fail "two builds of the same sources differ"
    ;;

install)
    [ "$(id -u)" -eq 0 ] || skip "installing the package needs root; run the tests as root to include this"
    if dpkg-query -W -f='${Status}' tonmira 2>/dev/null | grep -q 'install ok installed'; then
        skip "a tonmira package is already installed here; not touching it"
    fi
    deb=$(the_deb "$2")
    files=$(shipped_files "$deb")
    # Installing and removing wait for the package system's lock, should apt
    # or dpkg be busy elsewhere, rather than fail.
    apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 "$@"; }
    trap 'apt_get purge tonmira >/dev/null 2>&1 || true' EXIT
    apt_get install --no-install-recommends "$deb"
    [ -x /usr/bin/tonmira ] || fail "/usr/bin/tonmira missing after install"
    check_hardening /usr/bin/tonmira

    status=0
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$here/../harness/desktop-session" "$here/../start_and_escape.sh" /usr/bin/tonmira \
        || status=$?
    [ "$status" -eq 0 ] || fail "the installed tonmira ended with status $status"
    # The interpreter and its flags, as the tests' CMake file gives them.
    read -ra python <<<"${TONMIRA_PYTHON:?the Python command line, which CTest sets}"
    LANG=C.UTF-8 "$here/../harness/desktop-session" --wayland "${python[@]}" \
        "$here/../e2e/test_wayland.py" /usr/bin/tonmira || fail "the installed tonmira failed on Wayland"

    apt_get purge tonmira
    trap - EXIT
    left=$(while read -r file; do [ -e "$file" ] && echo "$file"; done <<<"$files" || true)
    [ -z "$left" ] || fail "left behind after removal: $left"
    echo "installed, started, closed with status 0, removed without a trace"
    ;;

metainfo)
    # Pedantic validation. The id must stay example.tonmira.Tonmira for now,
    # which costs two notes (not a known domain; an uppercase letter), and
    # Debian 12's appstream predates the <developer> tag; anything else fails.
    report=$(appstreamcli validate --pedantic --no-net "$2" 2>&1) || { echo "$report"; fail "invalid"; }
    echo "$report"
    unexpected=$(grep -E '^[EWIP]: ' <<<"$report" \
        | grep -v -E ': (cid-maybe-not-rdns|cid-contains-uppercase-letter) example\.tonmira\.Tonmira$' \
        | grep -v -E ': unknown-tag developer$' || true)
    [ -z "$unexpected" ] || fail "unexpected findings: $unexpected"
    ;;

*)
    fail "unknown command $command"
    ;;
esac
