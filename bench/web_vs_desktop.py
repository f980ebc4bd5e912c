#!/usr/bin/python3
"""The browser build beside the desktop build, in one run (Chromium's SwiftShader against Mesa's
llvmpipe, both software; frames not held to the display's rate):
  - frame time of level 1 played by the built-in player for the same seconds, browser / desktop;
  - the download: scour.wasm, scour.data and scour.js compressed with gzip;
  - page load to the title (the main window open and drawn).
Usage: bench/web_vs_desktop.py NATIVE-SCOUR [SITE]   (SITE: build-web/site, made by tools/web-build.sh)"""
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from browser import Browser  # noqa: E402

SECONDS = 12
RAN = re.compile(r"ran (\d+) frames, ([\d.]+) s of game time")
scour = sys.argv[1]
site = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build-web", "site")

with tempfile.TemporaryDirectory() as tmp:
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    r = subprocess.run([scour, "--window", "360x640", "--autoplay", "--seed", "3", "--seconds", str(SECONDS),
                        "--screenshot", os.path.join(tmp, "last.png"), "--data-dir", os.path.join(tmp, "d")],
                       env=env, capture_output=True, text=True, timeout=300)
    m = RAN.search(r.stderr + r.stdout)
    desktop_ms = float(m.group(2)) / int(m.group(1)) * 1000

with Browser(site, flags=["--disable-frame-rate-limit", "--disable-gpu-vsync"]) as b:
    start = time.monotonic()
    page = b.open(f"?autoplay&seed=3&seconds={SECONDS}&trace=console")
    page.wait_line(lambda l: '"name":"MainWindow","action":"open"' in l, 60, "the title")
    page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    load_s = time.monotonic() - start
    line = page.wait_line(lambda l: RAN.search(l) is not None, SECONDS * 10, "the end of the run")
    m = RAN.search(line)
    browser_ms = float(m.group(2)) / int(m.group(1)) * 1000

sizes = {}
for name in ("scour.wasm", "scour.data", "scour.js"):
    with open(os.path.join(site, name), "rb") as f:
        sizes[name] = len(gzip.compress(f.read(), 9))
total_mb = sum(sizes.values()) / 1e6
print(f"frame time, level 1 autoplay: browser {browser_ms:.2f} ms, desktop {desktop_ms:.2f} ms, "
      f"ratio {browser_ms / desktop_ms:.2f} (aim <= 1.5)")
print("download, gzip: " + ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in sizes.items()) +
      f"; total {total_mb:.2f} MB (aim <= 8)")
print(f"page load to title drawn: {load_s:.2f} s (aim <= 2)")
