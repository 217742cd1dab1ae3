# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes what a Windows user downloads, into OUT_DIR:
tonmira-VERSION-windows-x86_64.zip (the program, its licence, a short
README in English and Chinese, and the third-party notices with their
licence texts) and tonmira-VERSION-windows-x86_64-setup.exe (the installer,
from tonmira.nsi).

usage: python3 -m packaging.windows.downloads [--sign CERT KEY] VERSION EXE ICON LICENCE README NOTICES NSI OUT_DIR

NOTICES is a folder with THIRD-PARTY-NOTICES.txt and licences/ (packaging.windows.notices).

With --sign, tonmira.exe (in both), the installer and its uninstaller are
signed with the code-signing certificate CERT and its key KEY (sign-exe).

The texts get Windows line ends. The .zip is made as on Windows, with
neither owner nor permissions, by packaging.archive, so two builds of one
commit give the same bytes, whenever they are made.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from packaging import archive

HERE = os.path.dirname(os.path.abspath(__file__))


def windows_text(path, version):
    with open(path, encoding="utf-8") as text:
        lines = text.read().replace("@VERSION@", version).splitlines()
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def signed(exe, sign):
    """The bytes of exe, signed by the command sign, run on a copy."""
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "tonmira.exe")
        shutil.copyfile(exe, copy)
        subprocess.run(sign + " " + shlex.quote(copy), shell=True, check=True)
        return open(copy, "rb").read()


def main():
    args = sys.argv[1:]
    sign = None
    if args[:1] == ["--sign"]:
        cert, key = (os.path.abspath(path) for path in args[1:3])
        sign = " ".join(shlex.quote(part) for part in (os.path.join(HERE, "sign-exe"), cert, key))
        args = args[3:]
    version, exe, icon, licence, readme, notices, nsi, out = args
    name = "tonmira-%s-windows-x86_64" % version
    os.makedirs(out, exist_ok=True)
    files = {
        "tonmira.exe": signed(exe, sign) if sign else open(exe, "rb").read(),
        "COPYING.txt": windows_text(licence, version),
        "README.txt": windows_text(readme, version),
        "THIRD-PARTY-NOTICES.txt": open(os.path.join(notices, "THIRD-PARTY-NOTICES.txt"), "rb").read(),
    }
    for text in sorted(os.listdir(os.path.join(notices, "licences"))):
        files["licences/" + text] = open(os.path.join(notices, "licences", text), "rb").read()

    archive.write("windows-zip", [archive.Entry(path, data) for path, data in files.items()],
                  os.path.join(out, name + ".zip"))

    with tempfile.TemporaryDirectory() as stage:
        os.mkdir(os.path.join(stage, "licences"))
        for filename, data in files.items():
            with open(os.path.join(stage, filename), "wb") as f:
                f.write(data)
        shutil.copy(icon, os.path.join(stage, "tonmira.ico"))
        size_kb = (sum(len(data) for data in files.values()) + 1023) // 1024
        setup = os.path.join(out, name + "-setup.exe")
        defines = ["-DSIGN=" + sign] if sign else []
        subprocess.run(["makensis", "-V2", "-INPUTCHARSET", "UTF8", "-DVERSION=" + version, "-DFILES=" + stage,
                        "-DOUTFILE=" + setup, "-DSIZE_KB=%d" % size_kb, *defines, nsi], check=True)
    print(os.path.join(out, name + ".zip"))
    print(setup)


if __name__ == "__main__":
    main()
