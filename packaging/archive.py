#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Packs a folder into an archive that is the same bytes wherever and by
whomever it is made: entries in name order, every time the release's (from
debian/changelog, or SOURCE_DATE_EPOCH), no owner, and modes reduced to
0644 for files, 0755 for folders and programs.

  archive.py tar.xz|tar|zip FOLDER OUT [FILE...]

The folder is kept under its own name; each FILE goes beside it.
"""

import io
import lzma
import os
import stat
import sys
import tarfile
import time
import zipfile
from importlib.machinery import SourceFileLoader
from pathlib import Path

HERE = Path(__file__).resolve().parent
downloads = SourceFileLoader("make_downloads", str(HERE / "windows" / "make-downloads.py")).load_module()


def entries(folder, extra):
    """(name in the archive, path) of every folder and file, in order."""
    folder = Path(folder)
    found = [(folder.name, folder)]
    for path in folder.rglob("*"):
        if path.is_symlink() or not (path.is_file() or path.is_dir()):
            sys.exit(f"{path}: only plain files and folders go into an archive")
        found.append((f"{folder.name}/{path.relative_to(folder)}", path))
    found += [(Path(path).name, Path(path)) for path in extra]
    return sorted(found)


def mode(path):
    return 0o755 if path.is_dir() or os.stat(path).st_mode & stat.S_IXUSR else 0o644


def write_tar(items, stamp):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for name, path in items:
            info = tarfile.TarInfo(name + ("/" if path.is_dir() else ""))
            info.mtime, info.mode, info.uid, info.gid, info.uname, info.gname = stamp, mode(path), 0, 0, "", ""
            if path.is_dir():
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            else:
                info.size = path.stat().st_size
                with open(path, "rb") as f:
                    tar.addfile(info, f)
    return data.getvalue()


def write_zip(items, stamp, out):
    date_time = time.gmtime(max(stamp, 315532800))[:6]  # a .zip holds no time before 1980
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in items:
            info = zipfile.ZipInfo(name + ("/" if path.is_dir() else ""), date_time=date_time)
            info.create_system = 3
            info.external_attr = (mode(path) | (stat.S_IFDIR if path.is_dir() else stat.S_IFREG)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, b"" if path.is_dir() else path.read_bytes())


def main():
    kind, folder, out, *extra = sys.argv[1:]
    stamp = downloads.release_date(str(HERE.parent))
    items = entries(folder, extra)
    part = out + ".part"
    if kind == "zip":
        write_zip(items, stamp, part)
    elif kind in ("tar", "tar.xz"):
        data = write_tar(items, stamp)
        if kind == "tar.xz":
            data = lzma.compress(data, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, preset=9)
        Path(part).write_bytes(data)
    else:
        sys.exit(f"archive.py: unknown kind {kind}")
    os.replace(part, out)


if __name__ == "__main__":
    main()
