# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Archives that are the same bytes wherever and by whomever they are made:
entries in name order, every time the release's (the first entry of
debian/changelog, or SOURCE_DATE_EPOCH), no owner, and modes reduced to
0644 for files, 0755 for folders and programs. Every archive of a release
is written here, the Windows .zip included.

  python3 -m packaging.archive tar.xz|tar|zip FOLDER OUT [FILE...]

The folder is kept under its own name; each FILE goes beside it.
"""

import io
import lzma
import os
import stat
import subprocess
import sys
import tarfile
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# A .zip holds no time before 1980.
ZIP_EPOCH = 315532800


def release_date(root=ROOT):
    """The release's time in seconds: SOURCE_DATE_EPOCH when set, else the
    date of the first entry of debian/changelog."""
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return int(subprocess.run(["dpkg-parsechangelog", "-l", str(Path(root) / "debian" / "changelog"),
                               "-S", "Timestamp"], check=True, capture_output=True, text=True).stdout)


class Entry:
    """One file or folder of an archive: its name there, its bytes (None
    for a folder) and its mode."""

    def __init__(self, name, data=None, mode=0o755):
        self.name, self.data, self.mode = name, data, mode

    @property
    def is_folder(self):
        return self.data is None


def folder_entries(folder, extra=()):
    """The entries of a folder, under its own name, and of each file in
    extra beside it."""
    folder = Path(folder)
    paths = [(folder.name, folder)]
    for path in folder.rglob("*"):
        if path.is_symlink() or not (path.is_file() or path.is_dir()):
            sys.exit(f"{path}: only plain files and folders go into an archive")
        paths.append((f"{folder.name}/{path.relative_to(folder)}", path))
    paths += [(Path(path).name, Path(path)) for path in extra]
    return [Entry(name, None if path.is_dir() else path.read_bytes(),
                  0o755 if path.is_dir() or os.stat(path).st_mode & stat.S_IXUSR else 0o644)
            for name, path in paths]


def zip_bytes(entries, stamp, unix=True):
    """A .zip of the entries. Without unix, it is made as on Windows: no
    owner, no modes, no folder entries."""
    date_time = time.gmtime(max(stamp, ZIP_EPOCH))[:6]
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for entry in sorted(entries, key=lambda e: e.name):
            if entry.is_folder and not unix:
                continue
            info = zipfile.ZipInfo(entry.name + ("/" if entry.is_folder else ""), date_time=date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            if unix:
                info.create_system = 3
                info.external_attr = (entry.mode | (stat.S_IFDIR if entry.is_folder else stat.S_IFREG)) << 16
            else:
                info.create_system = 0
            archive.writestr(info, entry.data or b"")
    return data.getvalue()


def tar_bytes(entries, stamp):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for entry in sorted(entries, key=lambda e: e.name):
            info = tarfile.TarInfo(entry.name + ("/" if entry.is_folder else ""))
            info.mtime, info.mode, info.uid, info.gid, info.uname, info.gname = stamp, entry.mode, 0, 0, "", ""
            if entry.is_folder:
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            else:
                info.size = len(entry.data)
                tar.addfile(info, io.BytesIO(entry.data))
    return data.getvalue()


def write(kind, entries, out, stamp=None):
    """Writes the archive of the entries to out, whole or not at all."""
    stamp = release_date() if stamp is None else stamp
    if kind == "zip":
        data = zip_bytes(entries, stamp)
    elif kind == "windows-zip":
        data = zip_bytes(entries, stamp, unix=False)
    elif kind in ("tar", "tar.xz"):
        data = tar_bytes(entries, stamp)
        if kind == "tar.xz":
            data = lzma.compress(data, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, preset=9)
    else:
        sys.exit(f"archive: unknown kind {kind}")
    part = Path(str(out) + ".part")
    part.write_bytes(data)
    os.replace(part, out)


def main():
    kind, folder, out, *extra = sys.argv[1:]
    write(kind, folder_entries(folder, extra), out)


if __name__ == "__main__":
    main()
