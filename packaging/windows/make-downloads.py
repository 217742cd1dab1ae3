# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes what a Windows user downloads, into OUT_DIR:
tonmira-VERSION-windows-x86_64.zip (the program, its licence, a short
README in English and Chinese, and the third-party notices with their
licence texts) and tonmira-VERSION-windows-x86_64-setup.exe (the installer,
from tonmira.nsi).

usage: make-downloads.py [--sign CERT KEY] VERSION EXE ICON LICENCE README NOTICES NSI OUT_DIR

NOTICES is a folder with THIRD-PARTY-NOTICES.txt and licences/ (notices.py).

With --sign, tonmira.exe (in both), the installer and its uninstaller are
signed with the code-signing certificate CERT and its key KEY (sign-exe).

The texts get Windows line ends. Every file in the .zip carries the time of
the release, from the first entry of debian/changelog (or
SOURCE_DATE_EPOCH, when set), and neither owner nor permissions, so two
builds of one commit give the same bytes, whenever they are made.
"""

import email.utils
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile


def release_date(root):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    with open(os.path.join(root, "debian", "changelog"), encoding="utf-8") as changelog:
        for line in changelog:
            if line.startswith(" -- "):
                # " -- Name <address>  Thu, 11 Dec 2026 12:00:00 +0000"
                return int(email.utils.parsedate_to_datetime(line.split(">", 1)[1].strip()).timestamp())
    raise SystemExit("debian/changelog has no trailer line with a date")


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
        sign = " ".join(shlex.quote(part) for part in
                        (os.path.join(os.path.dirname(os.path.abspath(__file__)), "sign-exe"), cert, key))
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

    root = os.path.join(os.path.dirname(os.path.abspath(nsi)), "..", "..")
    stamp = time.gmtime(max(release_date(root), 315532800))[:6]  # a .zip holds no time before 1980
    archive = os.path.join(out, name + ".zip")
    with zipfile.ZipFile(archive + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for filename in sorted(files):
            info = zipfile.ZipInfo(filename, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # made on "Windows": no Unix owner or mode
            z.writestr(info, files[filename])
    os.replace(archive + ".part", archive)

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
    print(archive)
    print(setup)


if __name__ == "__main__":
    main()
