#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the web page's folder, ready for any static web server.

The page's texts are not written twice: the window title, the labels and
the attribution line are read from the form's source, and the selectors'
entries from the scales, so the page says what the window says. The Chinese
font is cut down to the characters of the finished page, so a changed text
cannot lose its glyphs; the icons are drawn from data/icons; the service
worker lists every file of the folder and names its cache after their
contents, so a new build replaces what an installed page holds.

usage: make_page.py SOURCE_DIR WASM FONT VERSION OUT_DIR
"""

import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

THEME = "#234a1f"
BACKGROUND = "#f4ead2"


def form_texts(form_source):
    text = form_source.read_text(encoding="utf-8")
    texts = dict(re.findall(r'(\w+)->setText\(tr\("([^"]*)"\)\)', text))
    title = re.search(r'setWindowTitle\(tr\("([^"]*)"\)\)', text).group(1)
    return title, texts


def lock_texts(dialog_source):
    """The lock buttons' names and descriptions, as the window gives them to
    screen readers, so a player hears the same words on every platform."""
    text = dialog_source.read_text(encoding="utf-8")
    texts = dict(re.findall(r'const char \*const (\w+Lock(?:Name|Description)) = "([^"]*)";', text))
    if len(texts) != 6:
        sys.exit(f"{dialog_source}: {len(texts)} lock texts found, not 6")
    return texts


def scale(scales_source, name):
    text = scales_source.read_text(encoding="utf-8")
    body = re.search(name + r"\s*=\s*\{([^}]*)\}", text).group(1)
    names = re.findall(r'"([^"]*)"', body)
    if len(names) != 12:
        sys.exit(f"{scales_source}: {name} has {len(names)} names, not 12")
    return names


def options(names):
    return "".join(f"<option>{html.escape(name)}</option>" for name in names)


def draw_icons(icon_svg, out):
    """The icon at the sizes a manifest and iPhones ask for; the maskable one
    and the iPhone's have the icon inside a full square, which a launcher may
    cut to a circle. Larger plain sizes come from the SVG."""
    source = icon_svg.read_text(encoding="utf-8")
    inner = source[source.index(">", source.index("<svg")) + 1 : source.rindex("</svg>")]
    padded = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
        f'<rect width="512" height="512" fill="{THEME}"/>'
        f'<svg x="76" y="76" width="360" height="360" viewBox="0 0 128 128">{inner}</svg></svg>'
    )
    padded_svg = out / ".padded.svg"
    padded_svg.write_text(padded, encoding="utf-8")
    for name, svg, size in [
        ("icon-192.png", icon_svg, 192),
        ("icon-maskable-512.png", padded_svg, 512),
        ("apple-touch-icon.png", padded_svg, 180),
    ]:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out / name, svg], check=True)
    padded_svg.unlink()


def subset_font(font, text, out):
    characters = "".join(sorted({c for c in text if ord(c) > 0x7F}))
    subprocess.run(
        [sys.executable, "-m", "fontTools.subset", font, "--font-number=0", f"--text={characters}",
         "--layout-features=", "--no-hinting", "--flavor=woff2", f"--output-file={out}"],
        check=True, stderr=subprocess.DEVNULL)
    # A character the font lacks would be silently left out of the subset.
    from fontTools.ttLib import TTFont
    glyphs = TTFont(out).getBestCmap() or {}
    missing = [c for c in characters if ord(c) not in glyphs]
    if missing:
        sys.exit(f"{font} has no glyph for {''.join(missing)}, which the page shows")


def main():
    source, wasm, font, version, out = sys.argv[1:]
    source, out = Path(source), Path(out)
    web = source / "src/web"
    title, texts = form_texts(source / "src/form/dialogform.cpp")
    locks = lock_texts(source / "src/dialog.cpp")
    keys = scale(source / "src/rules/scales.h", "keyScale")
    degrees = scale(source / "src/rules/scales.h", "degreeScale")

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    page = (web / "index.html.in").read_text(encoding="utf-8")
    fields = {
        "TITLE": title, "SCORE_KEY_LABEL": texts["label"], "DEGREE_LABEL": texts["label_2"],
        "INSTRUMENT_KEY_LABEL": texts["label_3"], "ATTRIBUTION": texts["label_4"], "VERSION": version,
        "SCORE_KEY_LOCK_NAME": locks["scoreKeyLockName"],
        "SCORE_KEY_LOCK_DESCRIPTION": locks["scoreKeyLockDescription"],
        "DEGREE_LOCK_NAME": locks["degreeLockName"],
        "DEGREE_LOCK_DESCRIPTION": locks["degreeLockDescription"],
        "INSTRUMENT_KEY_LOCK_NAME": locks["instrumentKeyLockName"],
        "INSTRUMENT_KEY_LOCK_DESCRIPTION": locks["instrumentKeyLockDescription"],
    }
    for field, value in fields.items():
        page = page.replace(f"@{field}@", html.escape(value))
    page = page.replace("@KEY_OPTIONS@", options(keys)).replace("@DEGREE_OPTIONS@", options(degrees))
    if "@" in re.sub(r"<!--.*?-->", "", page, flags=re.S):
        sys.exit("index.html.in: a field was left unfilled")
    (out / "index.html").write_text(page, encoding="utf-8")

    for name in ["page.js", "rules.js", "tonmira.css"]:
        shutil.copyfile(web / name, out / name)
    shutil.copyfile(wasm, out / "tonmira.wasm")
    shutil.copyfile(source / "data/icons/scalable.svg", out / "tonmira.svg")
    draw_icons(source / "data/icons/scalable.svg", out)
    subset_font(font, page, out / "tonmira-cjk.woff2")

    manifest = {
        "name": title, "short_name": title, "lang": "zh-CN", "dir": "ltr",
        "description": texts["label_4"],
        "start_url": "./", "scope": "./", "display": "standalone",
        "theme_color": THEME, "background_color": BACKGROUND,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
            {"src": "tonmira.svg", "sizes": "any", "type": "image/svg+xml"},
        ],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + "\n",
                                              encoding="utf-8")

    # Every file but the worker itself, and the folder's own address, which
    # is what a player opens.
    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (web / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@CACHE@", f"tonmira-{version}-{digest.hexdigest()[:12]}")
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
