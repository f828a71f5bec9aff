#!/usr/bin/env python3
"""Makes the page one HTML file that plays opened from a disk or memory stick
(file://): web_single.py PAGE_DIR PROGRAM OUT. The page's style sheet and
scripts go inside it, the program (PROGRAM, the build with its wasm inside)
in place of gulpniks.js, the icon as a data: URL; the manifest and the
wasm's early fetch, which a page opened from a file cannot use, are left
out."""
import base64
import pathlib
import re
import sys

page_dir, program, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
html = (page_dir / "index.html").read_text(encoding="utf-8")


def script(match):
    name = match.group(1)
    path = program if name == "gulpniks.js" else page_dir / name
    # "</script" inside the code would end the element early.
    code = path.read_text(encoding="utf-8").replace("</script", "<\\/script")
    return "<script>" + code + "</script>"


def stylesheet(match):
    return "<style>" + (page_dir / match.group(1)).read_text(encoding="utf-8") + "</style>"


def icon(match):
    data = base64.b64encode((page_dir / match.group(2)).read_bytes()).decode()
    return match.group(1) + "data:image/png;base64," + data + '"'


# The served page's early start of the wasm: here the program holds it.
html, starts = re.subn(r'<script id="wasm-start">.*?</script>\n', "", html, flags=re.S)
html, scripts = re.subn(r'<script src="([^"]+)"[^>]*></script>', script, html)
html, sheets = re.subn(r'<link rel="stylesheet" href="([^"]+)">', stylesheet, html)
html = re.sub(r'<link rel="(manifest|preload)"[^>]*>\n?', "", html)
html = re.sub(r'(<link rel="[^"]*icon" href=")([^"]+\.png)"', icon, html)
if starts != 1 or scripts < 2 or sheets < 1 or re.search(r"<script src=|<link rel=\"stylesheet\"", html):
    sys.exit("web_single.py: index.html no longer has the script and style links it expects")
out.write_text(html, encoding="utf-8")
