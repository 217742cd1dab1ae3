# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The nginx configuration that serves the web folder: the page's own
Content-Security-Policy, read from its markup, sent again as a header with
what only a header can say (who may frame the page), and the caching each
kind of file needs.

  python3 -m packaging.web.nginx WEB_DIR OUT
"""

import sys
from html.parser import HTMLParser
from pathlib import Path

TEMPLATE = Path(__file__).resolve().parent / "nginx.conf.in"


class PolicyReader(HTMLParser):
    """Finds the page's <meta http-equiv="Content-Security-Policy">."""

    def __init__(self):
        super().__init__()
        self.policies = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == "content-security-policy":
            self.policies.append(attributes.get("content") or "")


def page_policy(index_html):
    reader = PolicyReader()
    reader.feed(Path(index_html).read_text(encoding="utf-8"))
    if len(reader.policies) != 1:
        sys.exit(f"{index_html}: {len(reader.policies)} Content-Security-Policy elements, not one")
    return reader.policies[0]


def main():
    folder, out = sys.argv[1:]
    folder = Path(folder)
    headers = "".join(f'    add_header {name} "{value}" always;\n' for name, value in [
        # Only an HTTP header can say who may frame the page.
        ("Content-Security-Policy", page_policy(folder / "index.html") + "; frame-ancestors 'none'"),
        ("X-Content-Type-Options", "nosniff"),
        ("Referrer-Policy", "no-referrer"),
    ])
    text = TEMPLATE.read_text(encoding="utf-8").replace("@FOLDER@", folder.name).replace("@HEADERS@", headers)
    Path(out).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
