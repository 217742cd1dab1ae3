# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Licences as SPDX expressions: from the names Debian's copyright files and
Qt's attributions give them, and checked, with Debian's license_expression
(SPDX's lists of licences and exceptions) and debian.copyright."""

import re
import sys
from pathlib import Path

from boolean.boolean import ParseError
from debian.copyright import Copyright, NotMachineReadableError
from license_expression import ExpressionError, get_spdx_licensing

# SPDX's lists of licences and exceptions, as Debian's license_expression
# carries them: what expressions are written with and checked against.
LICENSING = get_spdx_licensing()
# What SPDX allows in a licence or exception identifier.
IDSTRING = re.compile(r"[A-Za-z0-9.-]+")

# Licence names, as Debian's copyright files and the few of Qt's attributions
# that give no SPDX identifier write them, that are SPDX identifiers by other
# names. A name not here and not itself an identifier stays a name of its
# own: LicenseRef-, with its text.
LICENCE_NAMES = {
    "GPL-2+": "GPL-2.0-or-later", "GPL-3+": "GPL-3.0-or-later",
    "LGPL-2+": "LGPL-2.0-or-later", "LGPL-2.1+": "LGPL-2.1-or-later",
    "BSD-2-clause": "BSD-2-Clause", "BSD-3-clause": "BSD-3-Clause", "expat": "MIT", "Expat": "MIT",
    "GPL-2.0": "GPL-2.0-only", "BSD 3-Clause License": "BSD-3-Clause",
}
# Exceptions as Debian's copyright files name them ("GPL-3+ with Font
# exception").
EXCEPTION_NAMES = {"Font exception": "Font-exception-2.0"}
# Debian's copyright files for GCC are prose, not machine-readable. What
# they put into a program, libgcc, libstdc++ and libssp, is under the GPL
# with the GCC Runtime Library Exception.
PROSE_COPYRIGHT = {
    "gcc-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "g++-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1",
}


class Licences:
    """Turns licence names into SPDX expressions, keeping the text of each
    LicenseRef- it has to make."""

    def __init__(self):
        self.refs = {}

    def ref(self, name, text):
        ref = "LicenseRef-" + re.sub(r"[^A-Za-z0-9.-]+", "-", name).strip("-")
        self.refs.setdefault(ref, {"licenseId": ref, "name": name, "extractedText": text})
        return ref

    def expression(self, given, text_of=lambda name: None):
        """The SPDX expression for what Qt's attributions give as a licence
        identifier: mostly an SPDX expression, here and there in another
        spelling ("FTL or GPL-2.0"), now and then a licence's name instead
        ("BSD 3-Clause License", "ICC License"), taken as name()."""
        given = " ".join(given.split())
        try:
            parsed = LICENSING.parse(given, strict=True)
        except (ExpressionError, ParseError):
            parsed = None
        if parsed is not None and not LICENSING.unknown_license_keys(parsed):
            return parsed.render()
        return self.name(given, text_of)

    def name(self, name, text_of=lambda name: None):
        """The SPDX expression for one licence given by its name, as Debian
        or Qt name it, maybe "with" an exception; text_of(name) gives the
        text of a licence that SPDX does not list."""
        name = " ".join(name.split())
        if name in LICENCE_NAMES:
            return LICENCE_NAMES[name]
        if name.lower() == "public domain":
            return self.ref("public-domain-by-its-authors", "Placed in the public domain by its authors.")
        if IDSTRING.fullmatch(name) and not LICENSING.unknown_license_keys(name):
            return LICENSING.parse(name).render()
        licence, *exception = re.split(r"\s+with\s+", name, maxsplit=1, flags=re.I)
        if exception:
            exception = EXCEPTION_NAMES.get(exception[0], exception[0])
            known = LICENSING.known_symbols.get(exception)
            if known is not None and known.is_exception:
                return f"{self.name(licence, text_of)} WITH {exception}"
        return self.ref(name, text_of(name) or f"The licence named \"{name}\".")

    def debian(self, field, text_of=lambda name: None):
        """The SPDX expression for the licence of a License field in
        Debian's copyright format: licence names joined by "and" and "or",
        in parentheses where needed, each maybe "with" an exception."""
        field = " ".join(field.split())
        if not field:
            return "NOASSERTION"
        parts, words = [], []

        def end_of_name():
            if words:
                parts.append(self.name(" ".join(words), text_of))
                words.clear()
        for token in re.findall(r"\(|\)|[^\s()]+", field):
            if token in ("(", ")") or token.lower() in ("and", "or"):
                end_of_name()
                parts.append(token.upper())
            else:
                words.append(token)
        end_of_name()
        expression = " ".join(parts).replace("( ", "(").replace(" )", ")")
        try:
            return LICENSING.parse(expression, strict=True).render()
        except (ExpressionError, ParseError) as error:
            sys.exit(f"the licence '{field}' of a Debian copyright file is not an expression: {error}")


def debian_licence(package, licences, copyright_text=None, file=None):
    """The licence of a Debian package, from its machine-readable copyright
    file: of the paragraph that covers file, or all of them together."""
    if copyright_text is None:
        copyright_text = Path(f"/usr/share/doc/{package}/copyright").read_text(encoding="utf-8")
    try:
        parsed = Copyright(copyright_text.splitlines(keepends=True), strict=False)
    except NotMachineReadableError:
        if package not in PROSE_COPYRIGHT:
            sys.exit(f"{package}: Debian's copyright file is not machine-readable and no licence is set for it here")
        return PROSE_COPYRIGHT[package]
    # A stand-alone License paragraph: the licence's name, then its text.
    texts = {p.license.synopsis: "\n".join(filter(None, [p.license.synopsis, p.license.text]))
             for p in parsed.all_license_paragraphs()}
    if file is None:
        covering = [p for p in parsed.all_files_paragraphs() if p.license is not None]
    else:
        covering = [p for p in [parsed.find_files_paragraph(file)] if p is not None and p.license is not None]
    names = sorted({p.license.synopsis for p in covering})
    parts = [licences.debian(name, texts.get) for name in names]
    parts = [f"({p})" if " " in p and len(parts) > 1 else p for p in parts]
    return " AND ".join(parts) or "NOASSERTION"


def licence_problems(expression, known_refs):
    """What is wrong with an SPDX licence expression: not one at all, a
    licence or exception SPDX does not list, a LicenseRef- whose text the
    document does not carry (known_refs), or not in SPDX's own spelling."""
    if expression in ("NOASSERTION", "NONE"):
        return []
    try:
        parsed = LICENSING.parse(expression, strict=True)
    except (ExpressionError, ParseError) as error:
        return [f"not an SPDX expression ({error}): {expression}"]
    if parsed is None:
        return [f"empty: {expression!r}"]
    problems = []
    for key in LICENSING.unknown_license_keys(parsed):
        if not key.startswith("LicenseRef-"):
            problems.append(f"not an SPDX licence or exception: {key}")
        elif not IDSTRING.fullmatch(key):
            problems.append(f"not a valid LicenseRef: {key}")
        elif key not in known_refs:
            problems.append(f"{key} has no text in hasExtractedLicensingInfos")
    if not problems and parsed.render() != expression:
        problems.append(f"{expression} is written {parsed.render()} in SPDX's own spelling")
    return problems
