# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""No folder of the machine that built them in what a Windows user
downloads: tonmira.exe, the .zip and every file in it, the installer and
every file it installs (the uninstaller too, as 7-Zip unpacks them). Each
folder is looked for in UTF-8 and in UTF-16 (Windows' own strings), with
either kind of slash.

usage: check_paths.py EXE ZIP SETUP FOLDER...
The folders: the source, the build and the toolkit; the toolkit's cache
(the folder it lies in) and the home ($HOME) are added here.
"""

import os
import subprocess
import sys
import tempfile
import zipfile


def spellings(folder):
    for path in {folder, folder.replace("/", "\\")}:
        for encoding in ("utf-8", "utf-16-le"):
            yield path.encode(encoding)


def main():
    exe, archive, setup, *folders = sys.argv[1:]
    folders += [os.path.dirname(os.path.normpath(folders[-1])), os.environ.get("HOME", "/")]
    # A folder too short to be told from other text (the home "/" or
    # "/root") is looked for with the slash after it.
    needles = {}
    for folder in folders:
        folder = os.path.normpath(folder)
        if folder == "/":
            continue
        if len(folder) < 8:
            folder += "/"
        for needle in spellings(folder):
            needles[needle] = folder

    found = []

    def look(name, data):
        for needle, folder in needles.items():
            if needle in data:
                found.append("%s holds %s" % (name, folder))

    look("tonmira.exe", open(exe, "rb").read())
    look(os.path.basename(archive), open(archive, "rb").read())
    with zipfile.ZipFile(archive) as z:
        for member in z.namelist():
            look("%s in the .zip" % member, z.read(member))
    look(os.path.basename(setup), open(setup, "rb").read())
    with tempfile.TemporaryDirectory() as unpacked:
        subprocess.run(["7z", "x", "-o" + unpacked, setup], check=True, stdout=subprocess.DEVNULL)
        installed = [os.path.join(top, name) for top, _, names in os.walk(unpacked) for name in names]
        if not any(path.endswith("uninstall.exe") for path in installed):
            sys.exit("FAIL: 7-Zip found no uninstaller in the installer")
        for path in installed:
            look("%s in the installer" % os.path.relpath(path, unpacked), open(path, "rb").read())

    for line in found:
        print("FAIL:", line)
    if found:
        sys.exit(1)
    print("no trace of %s" % ", ".join(sorted(set(needles.values()))))


if __name__ == "__main__":
    main()
