#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Signed downloads, as scripts/package-windows --sign makes them, with a
# throwaway code-signing certificate made here: tonmira.exe in the .zip, the
# installer, and the program and uninstaller the installer puts on the disk
# all carry a signature that osslsigncode verifies against that certificate,
# and that it rejects against another one. The unsigned downloads of the
# build carry none.
#   usage: test_signing.sh EXE ZIP VERSION ICON.ico
# Runs inside tests/harness/wine (TONMIRA_WINE_UNIX=1), which gives it a Wine prefix
# of its own to install into.
set -euo pipefail
exe=$1
zip=$2
version=$3
icon=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

certificate() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$1" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
        -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
certificate tonmira-test-signing
certificate someone-else

verifies() { osslsigncode verify -CAfile "$work/$1.pem" -in "$2" >"$work/verify.log" 2>&1; }
signed_by_us() {
    verifies tonmira-test-signing "$1" || { cat "$work/verify.log" >&2; fail "$2 is not signed with the test certificate"; }
    ! verifies someone-else "$1" || fail "$2 verifies against a certificate that did not sign it"
    echo "signed: $2"
}
unzip_exe() { python3 -B -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("tonmira.exe"))' "$1"; }

# The notices as the unsigned .zip carries them.
python3 -B -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unsigned"
PYTHONPATH=$root /usr/bin/python3 -B -m packaging.windows.downloads --sign "$work/tonmira-test-signing.pem" \
    "$work/tonmira-test-signing.key" "$version" "$exe" "$icon" "$root/LICENSES/GPL-3.0-or-later.txt" \
    "$root/packaging/windows/README.txt" "$work/unsigned" "$root/packaging/windows/tonmira.nsi" "$work/signed" >/dev/null
setup=$(ls "$work"/signed/*-setup.exe)
signed_by_us "$setup" "the installer"
unzip_exe "$work"/signed/*.zip >"$work/zipped.exe"
signed_by_us "$work/zipped.exe" "tonmira.exe in the .zip"

wine "$setup" /S
folder="$WINEPREFIX/drive_c/Program Files/Tonmira"
signed_by_us "$folder/tonmira.exe" "the installed tonmira.exe"
signed_by_us "$folder/uninstall.exe" "the installed uninstaller"
cmp "$folder/tonmira.exe" "$work/zipped.exe" || fail "the installer and the .zip hold different programs"

# The build's own downloads stay unsigned: no certificate table in the program.
unzip_exe "$zip" >"$work/unsigned.exe"
cmp "$work/unsigned.exe" "$exe" || fail "the unsigned .zip does not hold the built tonmira.exe"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -qE '^Entry 4[[:space:]]+0+[[:space:]]+0+[[:space:]]+Security Directory' <<<"$headers" \
    || fail "the unsigned tonmira.exe has a certificate table"
echo "unsigned: the build's own tonmira.exe"
