# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes what a Windows user downloads, into OUT_DIR:
tonmira-VERSION-windows-x86_64.zip (the program, its licence and a short
README in English and Chinese) and tonmira-VERSION-windows-x86_64-setup.exe
(the installer, from tonmira.nsi).

usage: make-downloads.py VERSION EXE ICON LICENCE README NSI OUT_DIR

The texts get Windows line ends. Every file in the .zip carries the time of
the last commit (SOURCE_DATE_EPOCH, else git's), and neither owner nor
permissions, so two builds of one commit give the same bytes.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile


def source_date(folder):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        return int(subprocess.run(["git", "-C", folder, "log", "-1", "--format=%ct"], check=True,
                                  capture_output=True, text=True).stdout)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return 315532800  # 1980-01-01, the first time a .zip can hold


def windows_text(path, version):
    with open(path, encoding="utf-8") as text:
        lines = text.read().replace("@VERSION@", version).splitlines()
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def main():
    version, exe, icon, licence, readme, nsi, out = sys.argv[1:]
    name = "tonmira-%s-windows-x86_64" % version
    os.makedirs(out, exist_ok=True)
    files = {
        "tonmira.exe": open(exe, "rb").read(),
        "COPYING.txt": windows_text(licence, version),
        "README.txt": windows_text(readme, version),
    }

    stamp = time.gmtime(max(source_date(os.path.dirname(nsi)), 315532800))[:6]
    archive = os.path.join(out, name + ".zip")
    with zipfile.ZipFile(archive + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for filename in sorted(files):
            info = zipfile.ZipInfo(filename, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # made on "Windows": no Unix owner or mode
            z.writestr(info, files[filename])
    os.replace(archive + ".part", archive)

    with tempfile.TemporaryDirectory() as stage:
        for filename, data in files.items():
            with open(os.path.join(stage, filename), "wb") as f:
                f.write(data)
        shutil.copy(icon, os.path.join(stage, "tonmira.ico"))
        size_kb = (sum(len(data) for data in files.values()) + 1023) // 1024
        setup = os.path.join(out, name + "-setup.exe")
        subprocess.run(["makensis", "-V2", "-INPUTCHARSET", "UTF8", "-DVERSION=" + version, "-DFILES=" + stage,
                        "-DOUTFILE=" + setup, "-DSIZE_KB=%d" % size_kb, nsi], check=True)
    print(archive)
    print(setup)


if __name__ == "__main__":
    main()
