#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The installer on a Windows the program cannot start on (Wine set to
# Windows Vista, TONMIRA_WINE_VERSION=vista): silent, it ends with status 2
# and installs nothing; shown, it says why in a message box, whose
# screenshot it keeps, and installs nothing once the player closes it.
#   usage: test_installer_refusal.sh SETUP.exe SCREENSHOT.png
# Runs inside tests/harness/wine (TONMIRA_WINE_UNIX=1), which gives it its own
# display and Wine prefix.
set -Eeuo pipefail
trap 'status=$?; echo "FAIL: line $LINENO: $BASH_COMMAND (status $status)" >&2' ERR
setup=$1
screenshot=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

drive=$WINEPREFIX/drive_c
files() { (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | LC_ALL=C sort); }
mentions() { wineserver -w; grep -i -h 'tonmira' "$WINEPREFIX"/*.reg || true; }

[ "${TONMIRA_WINE_VERSION:-}" = vista ] || fail "run with TONMIRA_WINE_VERSION=vista"
wineserver -w
before=$(files)
[ -z "$(mentions)" ] || fail "the fresh prefix already mentions tonmira"
nothing_installed() {
    local after
    after=$(files)
    [ "$before" = "$after" ] || fail "$1: files under C: changed: $(diff <(echo "$before") <(echo "$after") || true)"
    [ -z "$(mentions)" ] || fail "$1: the registry mentions tonmira"
}

echo "silent, on Windows Vista"
status=0
wine "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "the silent installer ended with status $status, not 2"
nothing_installed "silent"

echo "shown, on Windows Vista"
wine "$setup" &
installer=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tonmira Setup$' | head -n 1) || true
[ -n "$box" ] || { kill "$installer"; fail "no message box appeared"; }
sleep 1 # the box's text is drawn after it is mapped
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
xdotool windowfocus --sync "$box" key Return
status=0
wait "$installer" || status=$?
[ "$status" -eq 2 ] || fail "after its message the installer ended with status $status, not 2"
nothing_installed "shown"
echo "refused silently (status 2) and with its message ($screenshot); nothing installed"
