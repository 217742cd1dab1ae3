#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two builds of one commit give the same tonmira.exe, .zip and installer: a
# second build from scratch, in another folder, time zone and umask, against
# the same toolkit, compared byte for byte with the first.
#   usage: test_reproducible.sh SOURCE_DIR BUILD_DIR ZIP
# The first build must be of the source as it is now: a source file changed
# since (an edit while the tests run) would make the two differ for a reason
# that has nothing to do with reproducibility, so that is reported as such.
# The second build goes to a folder of its own, so that two runs of this
# test at once cannot remove each other's.
set -euo pipefail
source=$1
build=$2
zip=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

pending=$(cmake --build "$build" --target downloads -- -n | grep -c '^\[' || true)
[ "$pending" -eq 0 ] || fail "$build is older than the source ($pending build steps to do): build it, then test"

toolkit=$(sed -n 's/^TONMIRA_TOOLKIT:[A-Z]*=//p' "$build/CMakeCache.txt")
other=$(mktemp -d "$build/reproducible-again.XXXXXX")
log=$other.log
trap 'rm -rf "$other" "$log"' EXIT
TZ=Pacific/Kiritimati bash -c 'umask 0002 && exec "$@"' sh \
    cmake -S "$source" -B "$other" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/windows.toolchain.cmake" -DTONMIRA_TOOLKIT="$toolkit" >"$log" 2>&1 \
    && TZ=Pacific/Kiritimati bash -c 'umask 0002 && exec "$@"' sh cmake --build "$other" --target downloads >>"$log" 2>&1 \
    || { tail -n 30 "$log" >&2; fail "the second build failed"; }

status=0
for file in tonmira.exe "downloads/$(basename "$zip")" "downloads/$(basename "$zip" .zip)-setup.exe"; do
    sha256sum "$build/$file" "$other/$file"
    if ! cmp "$build/$file" "$other/$file"; then
        echo "FAIL: $file differs between the two builds; the first differing bytes:" >&2
        cmp -l "$build/$file" "$other/$file" | head -n 10 >&2 || true
        status=1
    fi
done
exit "$status"
