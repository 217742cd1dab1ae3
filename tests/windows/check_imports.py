#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""tonmira.exe's load-time imports, held against what 64-bit Windows 7 SP1
has: Windows' loader refuses a program that imports a DLL or a function the
system lacks, before any of its code runs. Each import that fails is named,
with the reason.

How an import's age is known:
- A function: MinGW-w64's own headers, which declare each Windows function
  only for the versions that have it (#if _WIN32_WINNT >= ...). The imports
  are compiled against them twice, for Windows 7 (0x0601) and for Windows 10
  (0x0A00): a function declared only for 10 is newer than 7.
- The few functions the headers declare for every version although Windows
  7 lacks them, and the few they do not declare at all, are in the tables
  below, each with the Windows that first has it as Microsoft's reference
  page for it states ("Minimum supported client").
- A DLL: the table of Windows 7 SP1's DLLs below, from the same reference
  pages ("DLL" and "Minimum supported client" of the functions imported
  from it). A DLL not in it, such as an API set newer than Windows 7
  (api-ms-win-*-l1-2-0 and later, the WinRT sets) or SHCORE.dll (8.1),
  fails.

usage: check_imports.py TONMIRA.exe
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

# DLLs that 64-bit Windows 7 SP1 has, lower case.
WINDOWS_7_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "crypt32.dll", "d2d1.dll", "d3d9.dll", "d3d11.dll",
    "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
}
# Declared by the headers for Windows 7 all the same: the Windows that first
# has each.
NEWER_THAN_DECLARED = {
    "CreateDXGIFactory2": "Windows 8.1",
    "GetDisplayAutoRotationPreferences": "Windows 8",
    "SetDisplayAutoRotationPreferences": "Windows 8",
    "SetCoalescableTimer": "Windows 8",
    "WaitOnAddress": "Windows 8",
    "WakeByAddressAll": "Windows 8",
    "WakeByAddressSingle": "Windows 8",
    "RoGetActivationFactory": "Windows 8",
    "WindowsCreateStringReference": "Windows 8",
}
# Not declared by the public headers, and in Windows 7: msvcrt.dll's
# start-up and locking entry points, which every MinGW-w64 program imports
# and msvcrt.dll has had since Windows 2000, and RtlGenRandom
# (SystemFunction036 of advapi32.dll), Windows XP.
UNDECLARED_BUT_OLD = {
    "__getmainargs", "__initenv", "__set_app_type", "_amsg_exit", "_commode", "_initterm", "_lock", "_unlock",
    "SystemFunction036",
}
# The headers the imports are looked up in.
HEADERS = """windows.h shellscalingapi.h roapi.h winstring.h dxgi1_3.h d3d11.h d3d9.h dwrite.h uxtheme.h dwmapi.h
shlobj.h shlwapi.h shellapi.h commdlg.h imm.h mmsystem.h winsock2.h lm.h wtsapi32.h userenv.h authz.h aclapi.h
objbase.h oleauto.h psapi.h stdio.h stdlib.h string.h wchar.h time.h math.h process.h io.h locale.h signal.h
setjmp.h direct.h ctype.h mbctype.h malloc.h errno.h assert.h wctype.h""".split()


def imports(exe):
    """{dll: [function, ...]} from the import table, as objdump reads it."""
    table = collections.defaultdict(list)
    dll = None
    for line in subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        if line.startswith("\tDLL Name: "):
            dll = line.split(": ", 1)[1].strip()
        # binutils 2.40 (Debian 12) writes "\tac79f8\t 1018  Name", 2.44
        # (Debian 13) "\t00ad55f8  <none>  0011  Name": an address, then
        # the name last.
        elif dll and re.match(r"^\t[0-9a-f]+\s", line):
            table[dll].append(line.split()[-1])
        elif not line.strip():
            dll = None
    return table


def undeclared(functions, version):
    """The functions MinGW-w64's headers do not declare for a Windows
    version (_WIN32_WINNT)."""
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.c")
        with open(probe, "w", encoding="utf-8") as source:
            source.writelines(f"#include <{header}>\n" for header in HEADERS)
            source.write("void probe(void)\n{\n")
            source.writelines(f"    (void)&{name};\n" for name in sorted(functions))
            source.write("}\n")
        result = subprocess.run(["x86_64-w64-mingw32-gcc", "-fsyntax-only", "-w", "-fmax-errors=0",
                                 f"-D_WIN32_WINNT={version}", f"-DWINVER={version}", probe],
                                capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    missing = set(re.findall(r"'(\w+)' undeclared", result.stderr))
    if result.returncode != 0 and not missing:
        sys.exit(f"the headers could not be read:\n{result.stderr}")
    return missing


def main():
    (exe,) = sys.argv[1:]
    table = imports(exe)
    if not table:
        sys.exit(f"{exe}: no imports found")
    functions = {name for names in table.values() for name in names}
    not_in_7 = undeclared(functions, "0x0601")
    not_in_10 = undeclared(functions, "0x0A00")
    problems = []
    for dll in sorted(table, key=str.lower):
        if dll.lower() not in WINDOWS_7_DLLS:
            problems.append(f"{dll}: a DLL Windows 7 SP1 does not have (imported: {', '.join(table[dll])})")
            continue
        for name in table[dll]:
            if name in NEWER_THAN_DECLARED:
                problems.append(f"{dll} {name}: first in {NEWER_THAN_DECLARED[name]}")
            elif name in not_in_10 and name not in UNDECLARED_BUT_OLD:
                problems.append(f"{dll} {name}: not declared by MinGW-w64's headers, so its age is not known here")
            elif name in not_in_7 and name not in not_in_10:
                problems.append(f"{dll} {name}: MinGW-w64's headers declare it only for Windows newer than 7")
    print(f"{exe}: {sum(map(len, table.values()))} functions from {len(table)} DLLs")
    if problems:
        sys.exit("imports that Windows 7 SP1 lacks:\n  " + "\n  ".join(problems))
    print("every import is in Windows 7 SP1")


if __name__ == "__main__":
    main()
