#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the web page's folder, ready for any static web server.

The first visit is one response: index.html carries the styles, the rules
(the WebAssembly module in base64, and the same module as JavaScript from
wasm2js, for browsers without WebAssembly) and the page's script, after a
small one in ES5 that shows the page's message when that script has not
run (watchdog.js), each inline block allowed by its hash in the page's
Content-Security-Policy.

The page's words are not written twice: the window title, the labels, the
lock buttons' spoken names, the attribution line and the selectors' entries
come from the native build of the window's own C++ (FACTS_PROGRAM), which
prints them as JSON with the rules' opening state; the markup is written
with that state selected. The Chinese font is cut down to the characters of
the finished page, so a changed text cannot lose its glyphs; the icons are
drawn from data/icons; the service worker lists every file of the page and
names its cache after their contents, so a new build replaces what an
installed page holds. Text files also get a gzip copy beside them, for
servers that send precompressed files. The licences and the nginx
configuration that go with the folder are the packaging's (packaging.web).

usage: make_page.py SOURCE_DIR WASM ASM_JS FACTS_PROGRAM FONT VERSION OUT_DIR
"""

import base64
import gzip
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


def options(names, selected):
    return "".join(f"<option{' selected' if index == selected else ''}>{html.escape(name)}</option>"
                   for index, name in enumerate(names))


def page_facts(program):
    """The window's texts, the scales and the rules' opening state, as the
    native build of the same C++ prints them."""
    facts = json.loads(subprocess.run([program], check=True, capture_output=True, text=True).stdout)
    if facts["openingLock"] != -1:
        sys.exit(f"{program}: an opening lock the markup cannot show: {facts['openingLock']}")
    return facts


def asm_function(asm_js):
    """wasm2js's module as one function, asmFunc(imports) returning the
    exports, without the module syntax around it: the page is one classic
    script."""
    text = asm_js.read_text(encoding="utf-8")
    body = text[: text.index("var retasmFunc")].strip()
    if not body.startswith("function asmFunc(") or "import " in body:
        sys.exit(f"{asm_js}: not the wasm2js output this page expects")
    return body


def rules_script(source, wasm, asm_js):
    encoded = base64.b64encode(wasm.read_bytes()).decode()
    return (f'const RULES_WASM = "{encoded}";\n{asm_function(asm_js)}\n'
            + (source / "src/web/rules.js").read_text(encoding="utf-8"))


# How LibreJS and similar tools recognise free JavaScript: the licence's
# magnet link before the code, and a mark after it.
LICENSE_START = "// @license magnet:?xt=urn:btih:1f739d935676111cfff4b4693e3816e664797050&dn=gpl-3.0.txt GPL-3.0-or-later\n"
LICENSE_END = "// @license-end\n"


def page_script(rules, source):
    # One scope, so that nothing of the page's leaks into the window's globals.
    return (LICENSE_START + '(() => {\n"use strict";\n' + rules + "\n"
            + (source / "src/web/page.js").read_text(encoding="utf-8") + "})();\n" + LICENSE_END)


def watchdog_script(source):
    return LICENSE_START + (source / "src/web/watchdog.js").read_text(encoding="utf-8") + LICENSE_END


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def policy(script_hashes, style_hashes):
    """What the page may load: its inline script and style by their hashes,
    its own files, and nothing else. 'wasm-unsafe-eval' lets it compile the
    rules from their bytes; no other code is ever made from a string."""
    return "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(script_hashes + ["'wasm-unsafe-eval'"]),
        "style-src " + " ".join(style_hashes),
        "font-src 'self'", "img-src 'self'", "manifest-src 'self'", "worker-src 'self'",
        "connect-src 'self'", "base-uri 'none'", "form-action 'none'",
    ])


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
    source, wasm, asm_js, facts_program, font, version, out = sys.argv[1:]
    source, wasm, asm_js, out = Path(source), Path(wasm), Path(asm_js), Path(out)
    web = source / "src/web"
    facts = page_facts(facts_program)
    score_key, degree, instrument_key = facts["opening"]

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    page = (web / "index.html.in").read_text(encoding="utf-8")
    fields = {"TITLE": facts["title"], "ATTRIBUTION": facts["attribution"], "VERSION": version}
    for which, name in enumerate(["SCORE_KEY", "DEGREE", "INSTRUMENT_KEY"]):
        fields[f"{name}_LABEL"] = facts["labels"][which]
        fields[f"{name}_LOCK_NAME"] = facts["lockNames"][which]
        fields[f"{name}_LOCK_DESCRIPTION"] = facts["lockDescriptions"][which]
    for field, value in fields.items():
        page = page.replace(f"@{field}@", html.escape(value))
    page = (page.replace("@SCORE_KEY_OPTIONS@", options(facts["keyScale"], score_key))
            .replace("@DEGREE_OPTIONS@", options(facts["degreeScale"], degree))
            .replace("@INSTRUMENT_KEY_OPTIONS@", options(facts["keyScale"], instrument_key)))

    rules = rules_script(source, wasm, asm_js)
    script = page_script(rules, source)
    watchdog = watchdog_script(source)
    style = (web / "tonmira.css").read_text(encoding="utf-8")
    for text, name in [(watchdog, "script"), (script, "script"), (style, "style")]:
        if f"</{name}" in text.lower():
            sys.exit(f"the inline {name} would end its own element early")
    page_policy = policy([source_hash(watchdog), source_hash(script)], [source_hash(style)])
    page = page.replace("@CSP@", html.escape(page_policy))
    if re.search(r"@(?!STYLE@|SCRIPT@|WATCHDOG@)[A-Z_]+@", re.sub(r"<!--.*?-->", "", page, flags=re.S)):
        sys.exit("index.html.in: a field was left unfilled")
    page = page.replace("@STYLE@", style).replace("@WATCHDOG@", watchdog).replace("@SCRIPT@", script)
    (out / "index.html").write_text(page, encoding="utf-8")

    shutil.copyfile(source / "data/icons/scalable.svg", out / "tonmira.svg")
    draw_icons(source / "data/icons/scalable.svg", out)
    subset_font(font, page, out / "tonmira-cjk.woff2")

    manifest = {
        "name": facts["title"], "short_name": facts["title"], "lang": "zh-CN", "dir": "ltr",
        "description": facts["attribution"],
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

    # Every file of the page, and the folder's own address, which is what a
    # player opens; the cache is named after their contents.
    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (web / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@CACHE@", f"tonmira-{version}-{digest.hexdigest()[:12]}")
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker, encoding="utf-8")

    # Made last, of the finished files; no time or name inside, so two
    # builds give the same bytes.
    for name in ["index.html", "sw.js", "manifest.webmanifest", "tonmira.svg"]:
        (out / (name + ".gz")).write_bytes(gzip.compress((out / name).read_bytes(), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
