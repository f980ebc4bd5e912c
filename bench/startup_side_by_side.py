#!/usr/bin/env python3
"""Start-up of several scour programs side by side: each runs `--frames N` on a fresh data folder, in
turn, RUNS times; prints the median wall time and the median CPU time (user + system) of each. CPU time
moves much less than wall time on a busy machine.

    python3 bench/startup_side_by_side.py --frames 3 before=/path/to/old/scour after=build-rel/app/scour \\
        "after-old-title=build-rel/app/scour --assets /tmp/assets-old-title"
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--frames", default="3", help="frames to run (3: the first drawn title frame)")
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("programs", nargs="+", help="NAME=PROGRAM [ARGS...] (one shell word each)")
    args = ap.parse_args()
    os.environ["SDL_VIDEODRIVER"] = "offscreen"
    progs = {}
    for p in args.programs:
        name, _, command = p.partition("=")
        progs[name] = command.split()
    wall = {k: [] for k in progs}
    cpu = {k: [] for k in progs}
    data = tempfile.mkdtemp(prefix="scour-start-")
    try:
        for _ in range(args.runs):
            for name, command in progs.items():
                shutil.rmtree(data, ignore_errors=True)
                os.makedirs(data)
                start = time.perf_counter()
                proc = subprocess.Popen(command + ["--data-dir", data, "--frames", args.frames],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                _, status, usage = os.wait4(proc.pid, 0)
                if status != 0:
                    raise SystemExit(f"{name}: exit status {status}")
                wall[name].append((time.perf_counter() - start) * 1000)
                cpu[name].append((usage.ru_utime + usage.ru_stime) * 1000)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    for name in progs:
        print(f"{name}: wall {statistics.median(wall[name]):.0f} ms, cpu {statistics.median(cpu[name]):.0f} ms")


if __name__ == "__main__":
    main()
