"""A page of the browser build in headless Chromium (WebGL 2 on SwiftShader), driven over the DevTools
protocol: a static server on a free port of 127.0.0.1, a private profile, the page's console lines as
they come, touches, screenshots. Everything started here is stopped on exit, however the test ends."""
import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise TimeoutError(f"gave up after {timeout:.0f} s waiting for {what}")


class Browser:
    """with Browser(site) as b: page = b.open('?seed=3'); ..."""

    def __init__(self, site, width=360, height=640, flags=()):
        self.site = site
        self.flags = list(flags)
        self.width, self.height = width, height
        self.procs = []
        self.profile = None

    def __enter__(self):
        try:
            self.port = free_port()
            self.procs.append(subprocess.Popen(
                [sys.executable, "-m", "http.server", str(self.port), "--bind", "127.0.0.1",
                 "--directory", self.site],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))
            wait_for(lambda: self._reachable(f"http://127.0.0.1:{self.port}/index.html"), 20, "the web server")
            self.profile = tempfile.mkdtemp(prefix="scour-chromium-")
            self.debug_port = free_port()
            self.procs.append(subprocess.Popen(
                [CHROMIUM, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
                 "--disable-gpu-sandbox", "--mute-audio", "--disable-background-timer-throttling",
                 "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
                 f"--remote-debugging-port={self.debug_port}", "--remote-debugging-address=127.0.0.1",
                 f"--user-data-dir={self.profile}", f"--window-size={self.width},{self.height}",
                 *self.flags, "about:blank"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))
            wait_for(lambda: self._reachable(f"http://127.0.0.1:{self.debug_port}/json/version"), 30,
                     "Chromium's DevTools port")
            return self
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    try:
                        os.killpg(p.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    p.wait(timeout=5)
        self.procs = []
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    @staticmethod
    def _reachable(url):
        try:
            with urllib.request.urlopen(url, timeout=2) as r:
                return r.status == 200
        except OSError:
            return False

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def open(self, query=""):
        """A new tab on the page with this query; its console lines are collected from the start."""
        req = urllib.request.Request(f"http://127.0.0.1:{self.debug_port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(req, timeout=10) as r:
            target = json.load(r)
        page = Page(target["webSocketDebuggerUrl"], self.width, self.height)
        page.navigate(self.url(query))
        return page


class Page:
    def __init__(self, ws_url, width, height):
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.next_id = 1
        self.lines = []  # console lines, in order
        self.errors = []  # uncaught exceptions
        self.replies = {}
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def _read(self):
        while True:
            try:
                msg = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in msg:
                with self.lock:
                    self.replies[msg["id"]] = msg
            elif msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
                with self.lock:
                    self.lines.append(text)
            elif msg.get("method") == "Runtime.exceptionThrown":
                with self.lock:
                    self.errors.append(json.dumps(msg["params"].get("exceptionDetails", {}))[:2000])

    def call(self, method, timeout=60, **params):
        with self.lock:
            mid = self.next_id
            self.next_id += 1
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        reply = wait_for(lambda: self.replies.get(mid), timeout, method)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def navigate(self, url):
        with self.lock:
            self.lines.clear()
        self.call("Page.navigate", url=url)

    def reload(self):
        with self.lock:
            self.lines.clear()
        self.call("Page.reload", ignoreCache=False)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def console(self):
        with self.lock:
            return list(self.lines)

    def wait_line(self, predicate, timeout, what):
        def found():
            for line in self.console():
                if predicate(line):
                    return line
            if self.errors:
                raise RuntimeError("the page threw: " + self.errors[0])
            return None
        return wait_for(found, timeout, what)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for (x, y, i) in points])

    def tap(self, x, y, hold=0.12):
        self.touch("touchStart", [(x, y, 0)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
