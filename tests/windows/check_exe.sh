#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows executable's headers, as objdump reads them: a 64-bit GUI
# program (no console window), with ASLR (high entropy) and DEP, that imports
# only Windows' own DLLs, none of MinGW's or the toolkit's, so that the one
# file runs on its own.
#   usage: check_exe.sh TONMIRA.exe
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -E '^(Magic|Subsystem|DllCharacteristics)' <<<"$headers"
grep -qE '^Magic[[:space:]]+020b' <<<"$headers" || fail "not PE32+"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not the Windows GUI subsystem"

characteristics=$(awk '/^DllCharacteristics/ { print $2 }' <<<"$headers")
for flag in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
    (( 0x$characteristics & ${flag%%:*} )) || fail "DllCharacteristics $characteristics lacks ${flag#*:}"
done

# Windows' own DLLs are those Wine implements, and the API sets
# (api-ms-win-*) that Windows' loader maps onto them; MinGW's runtime DLLs
# (libstdc++-6.dll, libwinpthread-1.dll ...) and the toolkit's are neither.
windows_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$headers" | sort -u)
[ -n "$dlls" ] || fail "no imports found"
echo "imports:" $dlls
for dll in $dlls; do
    case ${dll,,} in
    api-ms-win-*) ;;
    *) [ -e "$windows_dlls/${dll,,}" ] || fail "imports $dll, which is not one of Windows' own DLLs" ;;
    esac
done
echo "PE32+, GUI subsystem, ASLR with high entropy, DEP, Windows' own DLLs only"
