#!/usr/bin/env python3
"""Runs one nolu-script script headless in a fresh folder and checks its shots.

  run_e2e.py --runner NOLU_SCRIPT --resources DIR --script FILE [--size WxH] [--colours N]
             [--events NAME,NAME,...]

The runner works in a temporary folder (documents and temporary data inside
it, so no earlier run's progress or settings leak in); "shot NAME" lines of
the script write there. The run fails when the runner fails (a failed
expect-* stops it) or a shot is missing or shows fewer than N colours.
With --events the runner logs the game events (--log-events) and the run
fails unless those events appear in its output in that order (others may
come between). On failure the folder is kept for a look at the shots.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_shot import distinct_colours  # noqa: E402


def shots_of(script):
    names = []
    for line in open(script, encoding="utf-8"):
        words = line.split()
        if len(words) == 2 and words[0] == "shot":
            names.append(words[1])
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--size", default="1334x750")
    ap.add_argument("--colours", type=int, default=256)
    ap.add_argument("--events", default="")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="nolu-e2e-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [a.runner, "--resources", a.resources, "--documents", os.path.join(work, "documents"),
           "--temporary", os.path.join(work, "temporary"), "--size", a.size, "--locale", "en_GB",
           "--debug", "--script", os.path.abspath(a.script)]
    wanted = [e for e in a.events.split(",") if e]
    if wanted:
        cmd.append("--log-events")
    os.makedirs(os.path.join(work, "documents"))
    os.makedirs(os.path.join(work, "temporary"))
    print(" ".join(cmd), flush=True)
    try:
        run = subprocess.run(cmd, cwd=work, env=env, timeout=120, stdout=subprocess.PIPE, text=True)
        rc, output = run.returncode, run.stdout
    except subprocess.TimeoutExpired:
        rc, output = "timeout", ""
    sys.stdout.write(output)
    failed = []
    seen = [line.split()[1] for line in output.splitlines() if line.startswith("event: ") and len(line.split()) > 1]
    at = 0
    for name in wanted:
        while at < len(seen) and seen[at] != name:
            at += 1
        if at == len(seen):
            failed.append("event %s not logged in order (events: %s)" % (name, " ".join(seen)))
            break
        at += 1
    if rc != 0:
        failed.append("nolu-script ended with %s" % rc)
    for name in shots_of(a.script):
        path = os.path.join(work, name)
        if not os.path.exists(path):
            failed.append("%s: not written" % name)
            continue
        n = len(distinct_colours(path))
        print("%s: %d distinct colours" % (name, n))
        if n < a.colours:
            failed.append("%s: only %d distinct colours (want %d): blank or nearly so" % (name, n, a.colours))
    if failed:
        print("\n".join(failed))
        print("shots kept in", work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
