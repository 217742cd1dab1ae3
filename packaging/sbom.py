# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Bills of materials for what Tonmira's users download: one SPDX 2.3
document (JSON) for each download, made from the download itself (every
file it ships, with its SHA-1 and SHA-256) and from the same data as its
third-party notices (each component, its version, its licence as an SPDX
expression, and the Debian source package it is built from).

  python3 -m packaging.sbom windows VERSION MAP TOOLKIT BUILD_DIR DOWNLOAD...
      The .zip and the installer for Windows, and the components the
      linker's map shows in their tonmira.exe (packaging.windows.notices).
  python3 -m packaging.sbom deb DEB
      The Debian package, and what it needs at run time.
  python3 -m packaging.sbom web VERSION WEB_DIR FONT
      The web folder, and the Debian font FONT its font is cut from.
  python3 -m packaging.sbom check SBOM DOWNLOAD [MAP TOOLKIT BUILD_DIR]
      Fails unless SBOM is well formed, lists exactly the files DOWNLOAD
      ships with their hashes and, given the map of a Windows download,
      names exactly the components the map and the shipped notices name.

Each document goes beside what it describes, named after it:
DOWNLOAD.spdx.json, DEB.spdx.json, WEB_DIR.spdx.json.

Nothing in a document depends on where or when it is made: its time is the
release's, and its namespace is named by the download's own hash.
"""

import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

from packaging import archive, dpkg
from packaging.licences import Licences, debian_licence, licence_problems
from packaging.windows import notices

NAMESPACE = "https://tonmira.example/spdx"
SUPPLIER = "Organization: The Tonmira developers"


def spdx_id(kind, name):
    return f"SPDXRef-{kind}-" + re.sub(r"[^A-Za-z0-9.-]+", "-", name).strip("-")


# -- what a download ships --------------------------------------------------

def shipped_files(download):
    """{path in the download: bytes} of every file it ships."""
    download = Path(download)
    if download.is_dir():
        return {str(p.relative_to(download)): p.read_bytes()
                for p in sorted(download.rglob("*")) if p.is_file()}
    if download.suffix == ".zip":
        with zipfile.ZipFile(download) as opened:
            return {i.filename: opened.read(i) for i in opened.infolist() if not i.is_dir()}
    if download.suffix == ".deb":
        tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(download)], check=True, capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(tar)) as opened:
            return {m.name.removeprefix("./"): opened.extractfile(m).read() for m in opened if m.isfile()}
    if download.name.endswith("-setup.exe"):
        # NSIS's own files ($PLUGINSDIR) run only while installing, and the
        # uninstaller is written at install time: neither is shipped as is.
        with tempfile.TemporaryDirectory() as scratch:
            subprocess.run(["7z", "x", "-y", f"-o{scratch}", str(download)], check=True, capture_output=True)
            return {path: data for path, data in shipped_files(scratch).items()
                    if not path.startswith("$PLUGINSDIR/") and path != "uninstall.exe"}
    sys.exit(f"{download}: not a download this knows")


def file_entries(files):
    entries = []
    for path in sorted(files):
        data = files[path]
        entries.append({
            "SPDXID": spdx_id("File", path),
            "fileName": "./" + path,
            "checksums": [{"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
                          {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()}],
            "licenseConcluded": "NOASSERTION",
            "copyrightText": "NOASSERTION",
        })
    return entries


def verification_code(file_entries):
    sha1s = sorted(c["checksumValue"] for f in file_entries for c in f["checksums"] if c["algorithm"] == "SHA1")
    return hashlib.sha1("".join(sha1s).encode()).hexdigest()


def component_package(component_id, name, version, licence, source, copyright_text="", comment=""):
    package = {
        "SPDXID": spdx_id("Component", component_id),
        "name": name,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "licenseConcluded": "NOASSERTION",
        "licenseDeclared": licence,
        "copyrightText": copyright_text or "NOASSERTION",
    }
    if version:
        package["versionInfo"] = version
    if source:
        source_package, source_version = source
        package["sourceInfo"] = f"built from the Debian source package {source_package} {source_version}"
        package["externalRefs"] = [{
            "referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": f"pkg:deb/debian/{source_package}@{source_version.replace('+', '%2B')}?arch=source"}]
    if comment:
        package["comment"] = comment
    return package


def document(name, version, download, files, licence, purpose, components, links, licences, comment=""):
    """The SPDX document of one download: the download as a package holding
    its files, the components, and how they relate."""
    entries = file_entries(files)
    package = {
        "SPDXID": "SPDXRef-Download",
        "name": name,
        "versionInfo": version,
        "supplier": SUPPLIER,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": True,
        "packageVerificationCode": {"packageVerificationCodeValue": verification_code(entries)},
        "licenseConcluded": "NOASSERTION",
        "licenseDeclared": licence,
        "copyrightText": "2026 The Tonmira developers",
        "primaryPackagePurpose": purpose,
    }
    digest = ""
    if Path(download).is_file():
        digest = hashlib.sha256(Path(download).read_bytes()).hexdigest()
        package["packageFileName"] = Path(download).name
        package["checksums"] = [{"algorithm": "SHA256", "checksumValue": digest}]
    else:
        digest = verification_code(entries)
    if comment:
        package["comment"] = comment
    relationships = [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                      "relatedSpdxElement": "SPDXRef-Download"}]
    relationships += [{"spdxElementId": "SPDXRef-Download", "relationshipType": "CONTAINS",
                       "relatedSpdxElement": f["SPDXID"]} for f in entries]
    relationships += [{"spdxElementId": a, "relationshipType": kind, "relatedSpdxElement": b} for a, kind, b in links]
    stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(archive.release_date()))
    result = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": f"{NAMESPACE}/{name}-{digest}",
        "creationInfo": {"created": stamp, "creators": [SUPPLIER, "Tool: packaging/sbom.py"]},
        "packages": [package, *components],
        "files": entries,
        "relationships": relationships,
    }
    if licences.refs:
        result["hasExtractedLicensingInfos"] = [licences.refs[r] for r in sorted(licences.refs)]
    return result


def write(doc, described):
    """Writes doc beside what it describes, as DESCRIBED.spdx.json."""
    Path(f"{described}.spdx.json").write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


# -- Debian's copyright files ------------------------------------------------

# -- the three kinds of download ------------------------------------------

def windows(version, map_file, toolkit, build_dir, *downloads):
    licences = Licences()
    components, links = [], []
    for entry in notices.inventory(map_file, toolkit, build_dir):
        component = entry["id"]
        if component == "tonmira":
            licence = entry["licence"]
        elif component.startswith("debian:"):
            licence = debian_licence(entry["name"], licences)
        else:
            attribution = entry["attribution"] or {}
            licence = licences.expression(entry["licence"], lambda name: f"{attribution.get('Name', name)}: "
                                          f"{attribution.get('License', name)}. {entry['copyright']}".strip())
        short_id = component.split(":", 1)[-1]
        source = entry["source"] if component != "tonmira" else ("tonmira", version)
        comment = "in tonmira.exe from: " + ", ".join(entry["inputs"])
        if component == "qt":
            comment = " ".join(line.strip() for line in [*notices.modified(toolkit), comment])
        components.append(component_package(short_id, entry["name"], entry["version"] or
                                            (version if component == "tonmira" else ""), licence, source,
                                            entry["copyright"], comment))
        kind = "GENERATED_FROM" if component == "tonmira" else "STATIC_LINK"
        links.append((spdx_id("File", "tonmira.exe"), kind, spdx_id("Component", short_id)))
        if component.startswith("qt:"):
            links.append((spdx_id("Component", "qt"), "CONTAINS", spdx_id("Component", short_id)))
    for download in downloads:
        name = Path(download).name
        purpose = "INSTALL" if name.endswith("-setup.exe") else "ARCHIVE"
        write(document(name, version, download, shipped_files(download), "GPL-3.0-or-later", purpose, components,
                       links, licences, "tonmira.exe is statically linked: the components below are in it. Their "
                       f"source: tonmira-{version}.tar.xz and tonmira-{version}-windows-source.tar."), download)


def deb(download):
    licences = Licences()
    fields = dict(line.split(": ", 1) for line in subprocess.run(
        ["dpkg-deb", "-f", str(download), "Package", "Version", "Source", "Depends"],
        check=True, capture_output=True, text=True).stdout.splitlines() if ": " in line)
    files = shipped_files(download)
    package_name, version = fields["Package"], fields["Version"]
    copyright_file = f"usr/share/doc/{package_name}/copyright"
    licence = debian_licence(package_name, licences, files[copyright_file].decode("utf-8"))
    components = [component_package("tonmira", "Tonmira", version, licence,
                                    (fields.get("Source", package_name), version), "2026 The Tonmira developers")]
    links = [("SPDXRef-Download", "GENERATED_FROM", spdx_id("Component", "tonmira"))]
    for dependency in re.split(r",\s*", fields.get("Depends", "")):
        if not dependency:
            continue
        needed = dependency.split()[0]
        components.append(component_package("depends-" + needed, needed, "", "NOASSERTION", None, "",
                                            "needed at run time, from Debian: " + dependency))
        links.append(("SPDXRef-Download", "DEPENDS_ON", spdx_id("Component", "depends-" + needed)))
    write(document(Path(download).name, version, download, files, licence, "APPLICATION", components, links,
                   licences), download)


def web(version, folder, font):
    licences = Licences()
    files = shipped_files(folder)
    font_package = dpkg.owner(font)
    font_version, source_package, source_version = dpkg.fields(font_package)
    font_licence = debian_licence(font_package, licences, file=os.path.basename(font))
    components = [
        component_package("tonmira", "Tonmira", version, "GPL-3.0-or-later", ("tonmira", version),
                          "2026 The Tonmira developers", "the page, and its rules as WebAssembly and as JavaScript"),
        component_package(font_package, font_package, font_version, font_licence, (source_package, source_version),
                          "", f"{os.path.basename(font)}, cut down to the page's characters"),
    ]
    links = [(spdx_id("File", "index.html"), "GENERATED_FROM", spdx_id("Component", "tonmira"))]
    links += [(spdx_id("File", path), "GENERATED_FROM", spdx_id("Component", font_package))
              for path in files if path.endswith(".woff2")]
    write(document(Path(folder).name, version, folder, files, "GPL-3.0-or-later", "APPLICATION", components, links,
                   licences, f"The page's source, the rules' included: tonmira-{version}.tar.xz."), folder)


# -- the check ---------------------------------------------------------------

def check(sbom, download, map_file=None, toolkit=None, build_dir=None):
    doc = json.loads(Path(sbom).read_text(encoding="utf-8"))
    problems = []
    for key, value in [("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT")]:
        if doc.get(key) != value:
            problems.append(f"{key} is {doc.get(key)!r}, not {value!r}")
    for key in ["name", "documentNamespace", "creationInfo", "packages", "files", "relationships"]:
        if key not in doc:
            problems.append(f"no {key}")
    if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", doc.get("creationInfo", {}).get("created", "")):
        problems.append("creationInfo.created is not a UTC time")
    elements = doc.get("packages", []) + doc.get("files", [])
    seen = set()
    for element in elements:
        element_id = element.get("SPDXID", "")
        if not re.fullmatch(r"SPDXRef-[A-Za-z0-9.-]+", element_id):
            problems.append(f"bad SPDXID {element_id!r}")
        if element_id in seen:
            problems.append(f"SPDXID used twice: {element_id}")
        seen.add(element_id)
    refs = {r["licenseId"] for r in doc.get("hasExtractedLicensingInfos", []) if r.get("extractedText")}
    for package in doc.get("packages", []):
        for key in ["name", "downloadLocation"]:
            if not package.get(key):
                problems.append(f"{package.get('SPDXID')}: no {key}")
        for key in ["licenseDeclared", "licenseConcluded"]:
            problems += [f"{package.get('SPDXID')}: {p}" for p in
                         licence_problems(package.get(key, "NOASSERTION"), refs)]
    for relationship in doc.get("relationships", []):
        for key in ["spdxElementId", "relatedSpdxElement"]:
            if relationship.get(key) not in seen | {"SPDXRef-DOCUMENT"}:
                problems.append(f"a relationship names {relationship.get(key)}, which is not in the document")
    described = {r["relatedSpdxElement"] for r in doc.get("relationships", [])
                 if r.get("spdxElementId") == "SPDXRef-DOCUMENT" and r.get("relationshipType") == "DESCRIBES"}
    if described != {"SPDXRef-Download"}:
        problems.append(f"the document describes {sorted(described)}, not the download")

    # The files, against what the download really ships.
    files = shipped_files(download)
    listed = {}
    for entry in doc.get("files", []):
        sums = {c["algorithm"]: c["checksumValue"] for c in entry.get("checksums", [])}
        if "SHA1" not in sums or "SHA256" not in sums:
            problems.append(f"{entry.get('fileName')}: SHA1 and SHA256 are both needed")
        listed[entry.get("fileName", "").removeprefix("./")] = sums.get("SHA256")
    shipped = {path: hashlib.sha256(data).hexdigest() for path, data in files.items()}
    for path in sorted(set(shipped) - set(listed)):
        problems.append(f"shipped but not listed: {path}")
    for path in sorted(set(listed) - set(shipped)):
        problems.append(f"listed but not shipped: {path}")
    for path in sorted(set(listed) & set(shipped)):
        if listed[path] != shipped[path]:
            problems.append(f"{path}: SHA-256 {listed[path]} listed, {shipped[path]} shipped")
    download_package = next((p for p in doc.get("packages", []) if p.get("SPDXID") == "SPDXRef-Download"), {})
    code = download_package.get("packageVerificationCode", {}).get("packageVerificationCodeValue")
    if code != verification_code(doc.get("files", [])):
        problems.append("the package verification code is not that of the files")
    if Path(download).is_file():
        digest = hashlib.sha256(Path(download).read_bytes()).hexdigest()
        if {c.get("checksumValue") for c in download_package.get("checksums", [])} != {digest}:
            problems.append(f"the download's SHA-256 is {digest}, not the one listed")

    # The components, against the linker's map and the notices shipped.
    if map_file:
        linked = {spdx_id("Component", c.split(":", 1)[-1])
                  for c in notices.components(map_file, toolkit, build_dir, notices.toolkit_index(toolkit))}
        exe = spdx_id("File", "tonmira.exe")
        listed_components = {r["relatedSpdxElement"] for r in doc.get("relationships", [])
                             if r.get("spdxElementId") == exe and r.get("relationshipType") in
                             ("STATIC_LINK", "GENERATED_FROM")}
        shipped_notices = files.get("THIRD-PARTY-NOTICES.txt", b"").decode("utf-8")
        noticed = {spdx_id("Component", c) for c in notices.noticed(shipped_notices)}
        for what, names in [("in the map", linked), ("in the notices", noticed)]:
            if listed_components - names:
                problems.append(f"listed but not {what}: " + ", ".join(sorted(listed_components - names)))
            if names - listed_components:
                problems.append(f"{what} but not listed: " + ", ".join(sorted(names - listed_components)))
    if problems:
        sys.exit(f"{sbom}:\n  " + "\n  ".join(problems))
    print(f"{sbom}: well formed; {len(listed)} files as shipped, {len(doc['packages']) - 1} components")


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    {"windows": windows, "deb": deb, "web": web, "check": check}[command](*arguments)
