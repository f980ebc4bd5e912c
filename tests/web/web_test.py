"""The browser build in a real browser (headless Chromium, WebGL 2 on SwiftShader), one case a run:

  web_test.py autoplay|touch|reload|title --site BUILD-WEB/site --scour NATIVE-SCOUR --work DIR

autoplay  the built-in player wins level 1 in the page; the console shows the same view changes and the
          win as the headless run with the same seed
touch     touches sent to the page: a second finger on START does nothing while the first is down
          elsewhere; a tap on START starts the level; on a fresh title a tap on the shop opens it
reload    a reload keeps the stored level and gold (IndexedDB)
title     the title in the browser matches the desktop's title picture in layout
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from png import differing_share, read_png  # noqa: E402

END = "the run ended with exit code"
SCRIPT_MESSAGES = ("ChangeCa", "OnGameOver")
WIDTH, HEIGHT = 360, 640


def events(lines):
    out = []
    for line in lines:
        if line.startswith('{"frame"'):
            out.append(json.loads(line))
    return out


def script_events(evs):
    """The view changes and the result, in order, without their frames (the browser's frames take the
    time they take)."""
    return [(e["type"], e["payload"]) for e in evs if e["event"] == "send" and e.get("type") in SCRIPT_MESSAGES]


def has(predicate):
    return lambda line: line.startswith('{"frame"') and predicate(json.loads(line))


def state_is(name):
    return has(lambda e: e["event"] == "state" and e["to"] == name)


def window_opened(name):
    return has(lambda e: e["event"] == "window" and e["name"] == name and e["action"] == "open")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def no_errors(page):
    bad = [l for l in page.console() if l.lower().startswith("error") or " [error] " in l]
    check(not bad, "the page logged errors:\n" + "\n".join(bad[:10]))


def finished(page, timeout):
    line = page.wait_line(lambda l: l.startswith(END) or END in l, timeout, "the end of the run")
    code = int(line.rsplit(" ", 1)[1])
    check(code == 0, f"the run ended with exit code {code}:\n" + "\n".join(page.console()[-20:]))


def headless_run(args, scour, work, *flags):
    trace = os.path.join(work, "headless.jsonl")
    subprocess.run([scour, "--headless", "--data-dir", os.path.join(work, "headless-data"), "--trace", trace,
                    *flags], check=True, timeout=300, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(trace) as f:
        return events(f.read().splitlines())


def case_autoplay(a, b):
    expected = script_events(headless_run(a, a.scour, a.work, "--autoplay-levels", "1", "--seed", "3"))
    check(("OnGameOver", [True]) in expected, f"the headless run did not win: {expected}")
    page = b.open("?autoplay-levels=1&seed=3&trace=console")
    finished(page, 240)
    seen = script_events(events(page.console()))
    check(seen == expected, f"the page's view changes and result differ from the headless run's:\n"
                            f"  page:     {seen}\n  headless: {expected}")
    no_errors(page)


def locate(page, name):
    end = time.monotonic() + 10
    while time.monotonic() < end:
        at = page.evaluate(f"Module.scourLocate({json.dumps(name)})")
        if at:
            return at
        time.sleep(0.1)
    raise AssertionError(f"no {name} on the page")


def case_touch(a, b):
    page = b.open("?trace=console")
    page.wait_line(state_is("Main"), 60, "the title")
    time.sleep(0.5)
    sx, sy = locate(page, "btnStart")
    ox, oy = WIDTH * 0.5, HEIGHT * 0.3  # an empty part of the title
    # The first finger rests on nothing; a second one taps START and lifts: ignored.
    page.touch("touchStart", [(ox, oy, 0)])
    page.touch("touchStart", [(ox, oy, 0), (sx, sy, 1)])
    time.sleep(0.15)
    page.touch("touchMove", [(ox, oy, 0)])
    time.sleep(0.15)
    page.touch("touchEnd", [])
    time.sleep(1.0)
    check(not any(state_is("Battle")(l) for l in page.console()), "a second finger pressed START")
    page.tap(sx, sy)
    page.wait_line(state_is("Battle"), 30, "the level after a tap on START")
    page.close()

    page = b.open("?trace=console")
    page.wait_line(state_is("Main"), 60, "the title")
    time.sleep(0.5)
    x, y = locate(page, "btnShop")
    page.tap(x, y)
    page.wait_line(window_opened("ShopWindow"), 30, "the shop after a tap on its button")
    no_errors(page)


def gold_changes(page):
    return [e["payload"] for e in events(page.console()) if e["event"] == "send" and e.get("type") == "GoldChange"]


def case_reload(a, b):
    page = b.open("?autoplay-levels=1&seed=3&trace=console")
    finished(page, 240)
    first = gold_changes(page)
    check(first, "winning level 1 paid no gold")
    gold = first[-1][1]
    check(gold > 0, f"gold after level 1: {gold}")
    # The same page again: the stored level and gold come back from IndexedDB.
    page.navigate(b.url("?autoplay-levels=1&seed=3&trace=console"))
    page.wait_line(has(lambda e: e["event"] == "scene" and e["name"] == "Level_2" and e["action"] == "load"), 60,
                   "level 2 after the reload")
    finished(page, 240)
    second = gold_changes(page)
    check(second, "winning level 2 paid no gold")
    delta, total = second[0]
    check(total - delta == gold, f"the gold before level 2's pay was {total - delta}, not the stored {gold}")
    no_errors(page)


def case_title(a, b):
    desktop_png = os.path.join(a.work, "title-desktop.png")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    subprocess.run([a.scour, "--window", f"{WIDTH}x{HEIGHT}", "--seconds", "2.5", "--screenshot", desktop_png,
                    "--data-dir", os.path.join(a.work, "desktop-data")], check=True, timeout=120, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    page = b.open("?trace=console")
    page.wait_line(window_opened("MainWindow"), 60, "the title")
    time.sleep(2.5)
    shot = page.screenshot_png()
    with open(os.path.join(a.work, "title-browser.png"), "wb") as f:
        f.write(shot)
    desktop = read_png(open(desktop_png, "rb").read())
    browser = read_png(shot)
    check((browser[0], browser[1]) == (WIDTH, HEIGHT), f"the page's picture is {browser[0]}x{browser[1]}")
    blank = (WIDTH, HEIGHT, [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)])
    check(differing_share(desktop, blank) > 0.15, "the desktop's title is (nearly) black: nothing to compare")
    share = differing_share(browser, desktop)
    print(f"differing share of sampled pixels: {share:.3f}")
    check(share < 0.15, f"the title in the browser differs from the desktop's in {share:.0%} of sampled pixels "
                        f"(pictures in {a.work})")
    no_errors(page)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=["autoplay", "touch", "reload", "title"])
    p.add_argument("--site", required=True)
    p.add_argument("--scour", required=True)
    p.add_argument("--work", required=True)
    a = p.parse_args()
    # A fresh work folder each run: a data folder left from the last one would hold its level.
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    with Browser(a.site, WIDTH, HEIGHT) as b:
        globals()["case_" + a.case](a, b)
    print(f"{a.case}: passed")


if __name__ == "__main__":
    main()
