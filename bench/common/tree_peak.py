#!/usr/bin/env python3
"""Runs a command and prints its wall time and the peak of the summed resident size of its
whole process tree (the command and every descendant alive at each sample).

    tree_peak.py [-p MS] COMMAND ARGS...

The peak is sampled (every 2 ms by default), so a spike shorter than the period can be missed;
ru_maxrss of the children is printed beside it as a lower bound that cannot miss one process's
own peak. Prints one line: "wall_s=... tree_peak_MiB=... max_single_MiB=... exit=..."."""

import os
import resource
import subprocess
import sys
import time


def children(pid):
    out = []
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                out += [int(c) for c in f.read().split()]
    except OSError:
        pass
    return out


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_rss(root):
    total, todo = 0, [root]
    while todo:
        pid = todo.pop()
        total += rss_kib(pid)
        todo += children(pid)
    return total


def main(argv):
    period = 0.002
    if len(argv) > 2 and argv[0] == "-p":
        period = float(argv[1]) / 1000.0
        argv = argv[2:]
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    peak = 0
    while proc.poll() is None:
        peak = max(peak, tree_rss(proc.pid))
        time.sleep(period)
    wall = time.monotonic() - start
    single = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print(f"wall_s={wall:.3f} tree_peak_MiB={peak / 1024:.1f} "
          f"max_single_MiB={single / 1024:.1f} exit={proc.returncode}")
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
