#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the web page's folder, ready for any static web server, and the
nginx configuration that serves it.

The first visit is one response: index.html carries the styles, the rules
(the WebAssembly module in base64, and the same module as JavaScript from
wasm2js, for browsers without WebAssembly) and the page's script, after a
small one in ES5 that shows the page's message when that script has not
run (watchdog.js), each inline block allowed by its hash in the page's
Content-Security-Policy.
The markup is written with the rules' opening state selected, as the
native build of the same rules prints it.

The page's texts are not written twice: the window title, the labels and
the attribution line are read from the form's source, and the selectors'
entries from the scales, so the page says what the window says. The Chinese
font is cut down to the characters of the finished page, so a changed text
cannot lose its glyphs; the icons are drawn from data/icons; the service
worker lists every file of the folder and names its cache after their
contents, so a new build replaces what an installed page holds. Text files
also get a gzip copy beside them, for servers that send precompressed files.

usage: make_page.py SOURCE_DIR WASM ASM_JS OPENING_PROGRAM FONT VERSION
                    OUT_DIR NGINX_OUT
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


def options(names, selected):
    return "".join(f"<option{' selected' if index == selected else ''}>{html.escape(name)}</option>"
                   for index, name in enumerate(names))


def opening_state(program):
    """The rules' opening state as the native build of the same C++ gives
    it: the score key, degree and instrument key indices, and the lock."""
    *index, locked = (int(field) for field in subprocess.run(
        [program], check=True, capture_output=True, text=True).stdout.split())
    if len(index) != 3 or locked != -1:
        sys.exit(f"{program}: an opening state the markup cannot show: {index}, lock {locked}")
    return index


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


FONT_PACKAGE = "fonts-wqy-microhei"

NOTICES = """\
Tonmira {version}: the web page and what it is made of
======================================================

index.html (its styles, its script and the calculator's rules), sw.js,
manifest.webmanifest and the icons are Tonmira, free software under the GNU
General Public License, version 3 or later: see COPYING.txt.
Copyright 2026 The Tonmira developers.

The rules in index.html are object code: the C++ of src/rules/ and
src/web/exports.cpp in Tonmira's source, compiled to WebAssembly by clang
and shrunk by binaryen's wasm-opt (the base64 text), and the same module
turned into JavaScript by binaryen's wasm2js. Their source, and that of
the whole page, is the source of Tonmira {version}, tonmira-{version}.tar.xz,
offered beside this folder's download (https://tonmira.example/download/{version}/).
Its bill of materials, tonmira-{version}-web.spdx.json (SPDX 2.3), lists
every file here and what it is made of.

tonmira-cjk.woff2 is WenQuanYi Micro Hei {font_version} (Debian package
{font_package}), cut down to the characters of this page. Its licence:
Apache-2.0 OR GPL-3.0-or-later WITH the font exception; it is used here
under the Apache License 2.0 (LICENSE-Apache-2.0.txt). Its copyright and
licence as Debian's copyright file states them: {font_package}-copyright.txt.
"""


def write_licences(source, version, out):
    """The page's own licence, and the font's: notices that go with the
    folder but are never fetched by the page."""
    shutil.copyfile(source / "LICENSES/GPL-3.0-or-later.txt", out / "COPYING.txt")
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0", out / "LICENSE-Apache-2.0.txt")
    shutil.copyfile(f"/usr/share/doc/{FONT_PACKAGE}/copyright", out / f"{FONT_PACKAGE}-copyright.txt")
    font_version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", FONT_PACKAGE],
                                  check=True, capture_output=True, text=True).stdout
    (out / "THIRD-PARTY-NOTICES.txt").write_text(
        NOTICES.format(version=version, font_version=font_version, font_package=FONT_PACKAGE), encoding="utf-8")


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


NGINX = """\
# nginx: serves the Tonmira web page {folder}/ as it should be served.
# Made by the build together with the page: the policy below carries the
# hashes of this build's inline script and style. Include it in the server
# block whose root is the folder, for example:
#
#   server {{
#       listen 443 ssl;
#       server_name tonmira.example;
#       root /srv/www/{folder};
#       include /etc/nginx/snippets/{folder}.nginx.conf;
#   }}
#
# nginx's add_header applies only on the level it is written at, so every
# location repeats the security headers.

index index.html;
# index.html.gz and the other .gz files beside the files, made by the build.
gzip_static on;
gzip_vary on;
charset utf-8;
charset_types text/plain text/css application/javascript application/manifest+json image/svg+xml;

# Icons and the font: a week. The worker caches them by its own list.
location / {{
{headers}    add_header Cache-Control "max-age=604800" always;
}}

# The page and its worker are asked for again at every visit the worker
# does not answer, so that a new version reaches the players.
location ~ (/|\\.html|/sw\\.js)$ {{
{headers}    add_header Cache-Control "no-cache" always;
}}

location ~ \\.webmanifest$ {{
    types {{ }}
    default_type application/manifest+json;
{headers}    add_header Cache-Control "no-cache" always;
}}
"""


def nginx_configuration(folder, page_policy):
    headers = "".join(f'    add_header {name} "{value}" always;\n' for name, value in [
        # Only an HTTP header can say who may frame the page.
        ("Content-Security-Policy", page_policy + "; frame-ancestors 'none'"),
        ("X-Content-Type-Options", "nosniff"),
        ("Referrer-Policy", "no-referrer"),
    ])
    return NGINX.format(folder=folder, headers=headers)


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
    source, wasm, asm_js, opening_program, font, version, out, nginx_out = sys.argv[1:]
    source, wasm, asm_js, out = Path(source), Path(wasm), Path(asm_js), Path(out)
    web = source / "src/web"
    title, texts = form_texts(source / "src/form/dialogform.cpp")
    locks = lock_texts(source / "src/dialog.cpp")
    keys = scale(source / "src/rules/scales.h", "keyScale")
    degrees = scale(source / "src/rules/scales.h", "degreeScale")
    score_key, degree, instrument_key = opening_state(opening_program)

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
    page = (page.replace("@SCORE_KEY_OPTIONS@", options(keys, score_key))
            .replace("@DEGREE_OPTIONS@", options(degrees, degree))
            .replace("@INSTRUMENT_KEY_OPTIONS@", options(keys, instrument_key)))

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
    Path(nginx_out).write_text(nginx_configuration(out.name, page_policy), encoding="utf-8")

    write_licences(source, version, out)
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

    # Every file but the worker itself and the licence texts, and the
    # folder's own address, which is what a player opens.
    files = sorted(p.name for p in out.iterdir() if p.suffix != ".txt")
    digest = hashlib.sha256()
    for name in sorted(p.name for p in out.iterdir()):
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
