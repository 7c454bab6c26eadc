#!/usr/bin/env python3
"""The headless runner stops on SIGTERM and SIGINT like any command-line program.

  stop_on_signal.py --runner NOLU_SCRIPT --resources DIR

For each signal the runner starts on a script whose wait would take hours,
reports its first scene (so the app is up and the wait has begun), gets the
signal, and must end within a few seconds with status 128 + the signal's
number, having gone through its normal teardown (a sanitized build then
checks for leaks too).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile

PROMPT_S = 10
# Many hours of the virtual clock: without the signal the run would not end.
SCRIPT = "scene\nwait 1000000000\nexpect-scene never\n"


def run_once(a, sig, work):
    script = os.path.join(work, "long.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    for d in ("documents", "temporary"):
        os.makedirs(os.path.join(work, d), exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [a.runner, "--resources", a.resources, "--documents", os.path.join(work, "documents"),
           "--temporary", os.path.join(work, "temporary"), "--size", "667x375", "--script", script]
    p = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.PIPE, text=True)
    try:
        line = p.stdout.readline()
        if not line.startswith("scene:"):
            return "%s: expected the scene report first, got %r" % (sig.name, line)
        p.send_signal(sig)
        try:
            rc = p.wait(timeout=PROMPT_S)
        except subprocess.TimeoutExpired:
            return "%s: still running %d s after the signal" % (sig.name, PROMPT_S)
        if rc != 128 + sig.value:
            return "%s: ended with status %s, want %d" % (sig.name, rc, 128 + sig.value)
        return None
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        p.stdout.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--resources", required=True)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="nolu-signal-")
    try:
        failed = [f for f in (run_once(a, s, work) for s in (signal.SIGTERM, signal.SIGINT)) if f]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("\n".join(failed) if failed else "stopped promptly on SIGTERM and SIGINT")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
