#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A release as scripts/release leaves it: every artefact there, each
naming the version of debian/changelog (in its file name and inside it),
SHA256SUMS true of every file, each bill of materials true of its
download, and the Corresponding Source offered beside the downloads that
point to it.

usage: check_release.py RELEASE_DIR CHANGELOG
"""

import hashlib
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

release, changelog = Path(sys.argv[1]), Path(sys.argv[2])
ROOT = Path(__file__).resolve().parents[2]
version = re.match(r"tonmira \(([^)]+)\)", changelog.read_text(encoding="utf-8")).group(1)
problems = []


def expect(what, found, wanted):
    if found != wanted:
        problems.append(f"{what}: {found!r}, not {wanted!r}")


def pe_string(data, key):
    """A string of a Windows program's version information, such as
    ProductVersion."""
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    if at < 0:
        return None
    at += len(key) * 2 + 2
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def sbom_check(sbom, download):
    result = subprocess.run(["/usr/bin/python3", "-B", "-m", "packaging.sbom", "check", str(sbom), str(download)],
                            capture_output=True, text=True, env={**os.environ, "PYTHONPATH": str(ROOT)})
    if result.returncode:
        problems.append(result.stderr.strip())


source = f"tonmira-{version}.tar.xz"
windows = f"tonmira-{version}-windows-x86_64"
deb = f"tonmira_{version}_amd64.deb"
web = f"tonmira-{version}-web"
artefacts = {source, f"tonmira_{version}.dsc", f"tonmira_{version}.tar.xz", deb, f"{deb}.spdx.json",
             f"{windows}.zip", f"{windows}.zip.spdx.json", f"{windows}-setup.exe", f"{windows}-setup.exe.spdx.json",
             f"tonmira-{version}-windows-source.tar", f"{web}.zip", f"{web}.spdx.json", "SHA256SUMS"}
present = {p.name for p in release.iterdir()}
expect("the release's files", sorted(present), sorted(artefacts))
expect("the release's folder", release.name, f"tonmira-{version}")
if artefacts - present:
    sys.exit("\n".join(problems))

# SHA256SUMS: every other file, each hash true.
sums = {}
for line in (release / "SHA256SUMS").read_text(encoding="utf-8").splitlines():
    digest, name = line.split(maxsplit=1)
    sums[name.lstrip("*")] = digest
expect("the files SHA256SUMS lists", sorted(sums), sorted(present - {"SHA256SUMS"}))
for name, digest in sums.items():
    if (release / name).is_file() and hashlib.sha256((release / name).read_bytes()).hexdigest() != digest:
        problems.append(f"{name}: its SHA-256 is not the one in SHA256SUMS")

# Tonmira's source, and the Debian source package made from it.
with tarfile.open(release / source) as tar:
    tops = {m.name.split("/")[0] for m in tar}
    expect(f"{source}: its folder", tops, {f"tonmira-{version}"})
    head = tar.extractfile(f"tonmira-{version}/debian/changelog").readline().decode()
    expect(f"{source}: the version in debian/changelog", re.match(r"tonmira \(([^)]+)\)", head).group(1), version)
dsc = (release / f"tonmira_{version}.dsc").read_text(encoding="utf-8")
expect(f"tonmira_{version}.dsc: Version", re.search(r"^Version: (.*)$", dsc, re.M).group(1), version)
fields = subprocess.run(["dpkg-deb", "-f", str(release / deb), "Version"], capture_output=True, text=True, check=True)
expect(f"{deb}: Version", fields.stdout.strip(), version)

# The Windows downloads: the README, the program's and the installer's
# version information, and the source they point to.
with zipfile.ZipFile(release / f"{windows}.zip") as archive:
    readme = archive.read("README.txt").decode("utf-8")
    expect(f"{windows}.zip: README.txt's title", readme.splitlines()[0], f"Tonmira {version} for Windows")
    expect(f"{windows}.zip: tonmira.exe's ProductVersion", pe_string(archive.read("tonmira.exe"), "ProductVersion"),
           version)
    for offered in [source, f"tonmira-{version}-windows-source.tar"]:
        if offered not in readme:
            problems.append(f"{windows}.zip: README.txt does not say the source is in {offered}")
setup = (release / f"{windows}-setup.exe").read_bytes()
expect(f"{windows}-setup.exe: ProductVersion", pe_string(setup, "ProductVersion"), version)
with tempfile.TemporaryDirectory() as scratch:
    subprocess.run(["7z", "x", "-y", f"-o{scratch}", str(release / f"{windows}-setup.exe"), "tonmira.exe",
                    "README.txt"], check=True, capture_output=True)
    expect(f"{windows}-setup.exe: its tonmira.exe's ProductVersion",
           pe_string((Path(scratch) / "tonmira.exe").read_bytes(), "ProductVersion"), version)
    installed_readme = (Path(scratch) / "README.txt").read_text(encoding="utf-8")
    for offered in [source, f"tonmira-{version}-windows-source.tar"]:
        if offered not in installed_readme:
            problems.append(f"{windows}-setup.exe: the README.txt it installs does not say the source is in {offered}")

# The Windows source bundle: the toolkit's and the runtime's source, whole.
with tarfile.open(release / f"tonmira-{version}-windows-source.tar") as tar:
    top = f"tonmira-{version}-windows-source"
    names = tar.getnames()
    expect("the Windows source bundle's folder", {n.split("/")[0] for n in names}, {top})
    bundle_readme = tar.extractfile(f"{top}/README.txt").read().decode("utf-8")
    if f"Tonmira {version}" not in bundle_readme or source not in bundle_readme:
        problems.append(f"the Windows source bundle's README.txt names neither Tonmira {version} nor {source}")
    for folder, package in [("qt6-base", "qt6-base_"), ("mingw-w64", "mingw-w64_")]:
        listed = {}
        for line in tar.extractfile(f"{top}/{folder}/SHA256SUMS").read().decode().splitlines():
            digest, name = line.split()
            listed[name] = digest
        shipped = {n.rsplit("/", 1)[1] for n in names if n.startswith(f"{top}/{folder}/{package}")}
        expect(f"the Windows source bundle's {folder} files", sorted(listed), sorted(shipped))
        if not any(n.endswith(".dsc") for n in shipped) or not any(".orig.tar." in n for n in shipped):
            problems.append(f"the Windows source bundle has no whole {folder} source package")
        for name in shipped:
            data = tar.extractfile(f"{top}/{folder}/{name}").read()
            if hashlib.sha256(data).hexdigest() != listed.get(name):
                problems.append(f"the Windows source bundle's {folder}/{name} is not the one kept")
    # Our patches to Qt, as the toolkit applied them: the same files as in
    # Tonmira's source, and its README saying how to apply them.
    bundled = {n[len(f"{top}/qt6-base/patches/"):]: tar.extractfile(n).read() for n in names
               if n.startswith(f"{top}/qt6-base/patches/") and tar.getmember(n).isfile()}
    with tarfile.open(release / source) as source_tar:
        ours = {n.split("/patches/qt6-base/", 1)[1]: source_tar.extractfile(n).read()
                for n in source_tar.getnames() if "/patches/qt6-base/" in n and source_tar.getmember(n).isfile()}
    expect("the Windows source bundle's patches to Qt", sorted(bundled), sorted(ours))
    for name in sorted(set(bundled) & set(ours)):
        if bundled[name] != ours[name]:
            problems.append(f"the Windows source bundle's qt6-base/patches/{name} is not the one in {source}")
    if "patches/series" not in bundle_readme:
        problems.append("the Windows source bundle's README.txt does not say how the patches apply")

# The web folder: its name, its notices and its worker's cache.
with zipfile.ZipFile(release / f"{web}.zip") as archive, tempfile.TemporaryDirectory() as scratch:
    expect(f"{web}.zip: its entries' tops", {n.split("/")[0] for n in archive.namelist()},
           {web, f"{web}.nginx.conf"})
    notices = archive.read(f"{web}/THIRD-PARTY-NOTICES.txt").decode("utf-8")
    expect(f"{web}.zip: the notices' title", notices.splitlines()[0], f"Tonmira {version}: the web page and what "
           "it is made of")
    if source not in notices:
        problems.append(f"{web}.zip: THIRD-PARTY-NOTICES.txt does not say the source is in {source}")
    if f'"tonmira-{version}-' not in archive.read(f"{web}/sw.js").decode("utf-8"):
        problems.append(f"{web}.zip: the worker's cache is not named after {version}")
    archive.extractall(scratch)
    sbom_check(release / f"{web}.spdx.json", Path(scratch) / web)

# Each bill of materials, against its download, naming the version.
for download in [deb, f"{windows}.zip", f"{windows}-setup.exe"]:
    sbom_check(release / f"{download}.spdx.json", release / download)
for sbom in release.glob("*.spdx.json"):
    doc = json.loads(sbom.read_text(encoding="utf-8"))
    described = next(p for p in doc["packages"] if p["SPDXID"] == "SPDXRef-Download")
    expect(f"{sbom.name}: the download's version", described.get("versionInfo"), version)
    expect(f"{sbom.name}: what it describes", doc["name"] + ".spdx.json", sbom.name)

if problems:
    sys.exit("\n".join(problems))
print(f"{len(present)} files of Tonmira {version}, each naming it; SHA256SUMS and each bill of materials true")
