#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two builds of one commit give the same tonmira.exe, .zip and installer: a
# second build from scratch, in another folder, time zone and umask, against
# the same toolkit, compared byte for byte with the first.
#   usage: test_reproducible.sh SOURCE_DIR BUILD_DIR ZIP
set -euo pipefail
source=$1
build=$2
zip=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

toolkit=$(sed -n 's/^TONMIRA_TOOLKIT:[A-Z]*=//p' "$build/CMakeCache.txt")
other=$build/reproducible-again
rm -rf "$other"
TZ=Pacific/Kiritimati bash -c 'umask 0002 && exec "$@"' sh \
    cmake -S "$source" -B "$other" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/windows.toolchain.cmake" -DTONMIRA_TOOLKIT="$toolkit" >/dev/null
TZ=Pacific/Kiritimati bash -c 'umask 0002 && exec "$@"' sh cmake --build "$other" --target downloads >/dev/null

status=0
for file in tonmira.exe "downloads/$(basename "$zip")" "downloads/$(basename "$zip" .zip)-setup.exe"; do
    sha256sum "$build/$file" "$other/$file"
    cmp "$build/$file" "$other/$file" || { echo "FAIL: $file differs between the two builds" >&2; status=1; }
done
rm -rf "$other"
exit "$status"
