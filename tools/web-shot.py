#!/usr/bin/python3
"""A picture of the browser build in headless Chromium: tools/web-shot.py OUT.png [--query Q] [--seconds S]
(the page at 360x640 with ?autoplay&seed=3 by default, photographed S seconds after the title shows).
Builds the browser build first (tools/web-build.sh)."""
import argparse
import os
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from browser import Browser  # noqa: E402

p = argparse.ArgumentParser()
p.add_argument("out")
p.add_argument("--query", default="?autoplay&seed=3&trace=console")
p.add_argument("--seconds", type=float, default=9.0)
a = p.parse_args()
site = subprocess.run([os.path.join(root, "tools", "web-build.sh")], check=True, stdout=subprocess.PIPE,
                      text=True).stdout.strip().splitlines()[-1]
with Browser(site) as b:
    page = b.open(a.query)
    page.wait_line(lambda l: '"MainWindow","action":"open"' in l or "MainWindow" in l, 60, "the title")
    time.sleep(a.seconds)
    with open(a.out, "wb") as f:
        f.write(page.screenshot_png())
print(a.out)
