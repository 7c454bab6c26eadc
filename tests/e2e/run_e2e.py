#!/usr/bin/env python3
"""Runs one nolu-script script headless in a fresh folder and checks its shots.

  run_e2e.py --runner NOLU_SCRIPT --resources DIR --script FILE [--script FILE2 ...]
             [--file-holds N:DIR/NAME:TEXT ...] [--size WxH] [--colours N]
             [--events NAME,NAME,...]

The runner works in a temporary folder (documents and temporary data inside
it, so no earlier run's progress or settings leak in); "shot NAME" lines of
the script write there. Several scripts run one after the other over the same
folder, as restarts of the app. The run fails when the runner fails (a failed
expect-* stops it), a shot is missing or shows fewer than N colours, a
"#> PATTERN" line of a script matches no output line (in order, after the
previous one's match; "*" stands for any text), or a file named by
--file-holds lacks TEXT after script N (1-based; DIR is documents or
temporary). With --events the runner logs the game events (--log-events) and
each script's run fails unless those events appear in its output in that
order (others may come between). On failure the folder is kept for a look at
the shots.
"""
import argparse
import fnmatch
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


def expected_output(script):
    return [line[3:].rstrip("\n") for line in open(script, encoding="utf-8") if line.startswith("#> ")]


def missing_output(expected, output):
    """The first expected pattern not matched in order by the output lines, or None."""
    lines = output.splitlines()
    i = 0
    for want in expected:
        while i < len(lines) and not fnmatch.fnmatchcase(lines[i], want):
            i += 1
        if i == len(lines):
            return want
        i += 1
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--script", required=True, action="append")
    ap.add_argument("--file-holds", action="append", default=[])
    ap.add_argument("--size", default="1334x750")
    ap.add_argument("--colours", type=int, default=256)
    ap.add_argument("--events", default="")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="nolu-e2e-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    os.makedirs(os.path.join(work, "documents"))
    os.makedirs(os.path.join(work, "temporary"))
    wanted = [e for e in a.events.split(",") if e]
    failed = []
    for n, script in enumerate(a.script, 1):
        cmd = [a.runner, "--resources", a.resources, "--documents", os.path.join(work, "documents"),
               "--temporary", os.path.join(work, "temporary"), "--size", a.size, "--locale", "en_GB",
               "--debug", "--script", os.path.abspath(script)]
        if wanted:
            cmd.append("--log-events")
        print(" ".join(cmd), flush=True)
        try:
            run = subprocess.run(cmd, cwd=work, env=env, timeout=120, stdout=subprocess.PIPE, text=True)
            rc, output = run.returncode, run.stdout
        except subprocess.TimeoutExpired as e:
            rc, output = "timeout", e.stdout or ""
            if isinstance(output, bytes):
                output = output.decode("utf-8", "replace")
        sys.stdout.write(output)
        sys.stdout.flush()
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
            failed.append("%s: nolu-script ended with %s" % (os.path.basename(script), rc))
        gap = missing_output(expected_output(script), output)
        if gap is not None:
            failed.append("%s: no output line (in order) matching: %s" % (os.path.basename(script), gap))
        for name in shots_of(script):
            path = os.path.join(work, name)
            if not os.path.exists(path):
                failed.append("%s: not written" % name)
                continue
            count = len(distinct_colours(path))
            print("%s: %d distinct colours" % (name, count))
            if count < a.colours:
                failed.append("%s: only %d distinct colours (want %d): blank or nearly so" % (name, count, a.colours))
        for holds in a.file_holds:
            after, name, text = holds.split(":", 2)
            if int(after) != n:
                continue
            path = os.path.join(work, name)
            body = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if body is None:
                failed.append("after %s: %s does not exist" % (os.path.basename(script), name))
            elif text not in body:
                failed.append("after %s: %s does not hold %r:\n%s" % (os.path.basename(script), name, text, body))
    if failed:
        print("\n".join(failed))
        print("shots kept in", work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
