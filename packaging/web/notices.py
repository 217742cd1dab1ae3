# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The licences and third-party notices that go with the web folder, inside
it but never fetched by the page: Tonmira's licence, and the font's, as
Debian's copyright file for the font's package states it. The font is known
by its file alone (the one the page is cut from); its package, version,
name and licence are all found from that file, as the bill of materials
finds them.

  python3 -m packaging.web.notices VERSION WEB_DIR FONT
"""

import shutil
import sys
from pathlib import Path

from fontTools.ttLib import TTFont
from license_expression import LicenseSymbol

from packaging import dpkg
from packaging.licences import LICENSING, Licences, debian_licence

ROOT = Path(__file__).resolve().parents[2]
# Licences whose texts Debian ships in /usr/share/common-licenses, by their
# SPDX identifiers.
COMMON_LICENCES = {
    "Apache-2.0": "Apache-2.0", "GPL-2.0-or-later": "GPL-2", "GPL-3.0-or-later": "GPL-3",
    "LGPL-2.1-or-later": "LGPL-2.1", "LGPL-3.0-or-later": "LGPL-3", "MPL-2.0": "MPL-2.0", "CC0-1.0": "CC0-1.0",
}


def elected(expression):
    """Of a choice of licences, the first one whose text Debian ships: the
    one the font is used under here. None when there is no choice."""
    parsed = LICENSING.parse(expression)
    if parsed is None or getattr(parsed, "operator", "").strip() != "OR":
        return None
    for choice in parsed.args:
        if isinstance(choice, LicenseSymbol) and choice.key in COMMON_LICENCES:
            return choice.key
    return None


def main():
    version, folder, font = sys.argv[1:]
    out = Path(folder)
    package = dpkg.owner(font)
    font_version = dpkg.fields(package)[0]
    font_name = TTFont(font, fontNumber=0, lazy=True)["name"].getBestFamilyName()
    licence = debian_licence(package, Licences(), file=Path(font).name)
    choice = elected(licence)

    shutil.copyfile(ROOT / "LICENSES/GPL-3.0-or-later.txt", out / "COPYING.txt")
    shutil.copyfile(f"/usr/share/doc/{package}/copyright", out / f"{package}-copyright.txt")
    election = ""
    if choice:
        shutil.copyfile(f"/usr/share/common-licenses/{COMMON_LICENCES[choice]}", out / f"LICENSE-{choice}.txt")
        election = f"It is used here under {choice} (LICENSE-{choice}.txt).\n"
    text = (ROOT / "packaging/web/THIRD-PARTY-NOTICES.txt.in").read_text(encoding="utf-8")
    for field, value in {"VERSION": version, "FONT_NAME": font_name, "FONT_VERSION": font_version,
                         "FONT_PACKAGE": package, "FONT_LICENCE": licence, "FONT_ELECTION": election}.items():
        text = text.replace(f"@{field}@", value)
    (out / "THIRD-PARTY-NOTICES.txt").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
