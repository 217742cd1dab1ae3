#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The installer under Wine, as an administrator meets it: a silent install of
# an older version, the installed program started from where the Start-menu
# shortcut points and closed with Escape, a silent upgrade to this version
# (one folder, one shortcut, one Add/Remove Programs entry, the new version
# in it), then the silent uninstall named by that entry, after which no file
# and no registry value of ours is left.
#   usage: test_installer.sh SETUP.exe VERSION ICON.ico
# Runs inside tests/harness/wine (TONMIRA_WINE_UNIX=1), which gives it its own
# display and Wine prefix. The older installer is made from the same files
# by packaging.windows.downloads beside the installer's script, with version 0.9.0.
set -Eeuo pipefail
# A step that fails without a word of its own still says which it was.
trap 'status=$?; echo "FAIL: line $LINENO: $BASH_COMMAND (status $status)" >&2' ERR
setup=$1
version=$2
icon=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Tonmira"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tonmira.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonmira'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything under C: but Wine's own windows folder and the user's
# temporary folder, and every registry line naming us, once Wine has written
# its registry out. The temporary folder is left out because NSIS's
# uninstaller runs from a copy of itself there, which it can only have
# deleted at the next restart: the restart below deletes the copy, but
# leaves its empty folder (~nsuN.tmp) behind.
files() { (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp/*' -prune -o -print | LC_ALL=C sort); }
registry_mentions() { wineserver -w; grep -i -h 'tonmira' "$WINEPREFIX"/*.reg || true; }
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'; }
entries() { wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
    | tr -d '\r' | grep -c -E '^ +DisplayName +REG_SZ +Tonmira$' || true; }

# The older version's installer, from the files inside this one's build.
unzip_dir=$work/files
mkdir -p "$unzip_dir"
python3 -B -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "${setup%-setup.exe}.zip" "$unzip_dir"
PYTHONPATH=$root /usr/bin/python3 -B -m packaging.windows.downloads 0.9.0 "$unzip_dir/tonmira.exe" \
    "$icon" "$root/LICENSES/GPL-3.0-or-later.txt" \
    "$root/packaging/windows/README.txt" "$unzip_dir" "$root/packaging/windows/tonmira.nsi" "$work/old" >/dev/null
old_setup=$(ls "$work"/old/*-setup.exe)

wineserver -w
before=$(files)
[ -z "$(registry_mentions)" ] || fail "the fresh prefix already mentions tonmira"

echo "installing 0.9.0"
wine "$old_setup" /S
[ -f "$folder/tonmira.exe" ] || fail "no tonmira.exe in Program Files after the install"
[ -f "$shortcut" ] || fail "no Start-menu shortcut after the install"
[ "$(value DisplayVersion)" = 0.9.0 ] || fail "Add/Remove Programs shows version '$(value DisplayVersion)'"

echo "starting the installed program"
wine "C:\\Program Files\\Tonmira\\tonmira.exe" &
program=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Tonmira$' | head -n 1)
[ -n "$window" ] || { kill "$program"; fail "the installed program showed no window"; }
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"

echo "upgrading to $version"
wine "$setup" /S
[ "$(value DisplayVersion)" = "$version" ] || fail "after the upgrade the entry shows '$(value DisplayVersion)'"
[ "$(entries)" -eq 1 ] || fail "$(entries) Add/Remove Programs entries after the upgrade"
copies=$(find "$drive" -path "$drive/windows" -prune -o -iname tonmira.exe -print)
[ "$(wc -l <<<"$copies")" -eq 1 ] || fail "more than one tonmira.exe after the upgrade: $copies"
cmp "$folder/tonmira.exe" "$unzip_dir/tonmira.exe" || fail "the installed tonmira.exe is not the one built"
for name in DisplayName Publisher DisplayIcon InstallLocation UninstallString QuietUninstallString; do
    echo "  $name: $(value "$name")"
    [ -n "$(value "$name")" ] || fail "the entry has no $name"
done

echo "uninstalling with the entry's QuietUninstallString"
uninstall=$(value QuietUninstallString)
[ -n "$uninstall" ] || fail "no QuietUninstallString"
# The uninstaller copies itself to the temporary folder and runs from there;
# wineserver -w waits for that copy too. The copy cannot delete itself, so
# it asks Windows to delete it at the next restart, as NSIS's uninstallers
# do: the restart (wineboot --restart) comes before the comparison.
eval "wine $(sed 's/\\/\\\\/g' <<<"$uninstall")"
wineserver -w
wine wineboot --restart
wineserver -w
after=$(files)
left=$(diff <(echo "$before") <(echo "$after") || true)
[ -z "$left" ] || fail "the files under C: differ from before the install: $left"
mentions=$(registry_mentions)
[ -z "$mentions" ] || fail "the registry still mentions tonmira: $mentions"
echo "installed, started, upgraded and uninstalled; nothing left but the uninstaller's empty temporary folder"
