#!/usr/bin/env python3
"""Runs one nolu-script script headless in a fresh folder and checks its shots.

  run_e2e.py --runner NOLU_SCRIPT --resources DIR --script FILE [--script FILE2 ...]
             [--file-holds N:DIR/NAME:TEXT ...] [--size WxH] [--colours N]
             [--events NAME,NAME,...] [--serve-pack ID=DIR ...] [--one-voice] [--lit-edges]
             [--editing]

The runner works in a temporary folder (documents and temporary data inside
it, so no earlier run's progress or settings leak in); "shot NAME" lines of
the script write into its "shots" folder (--shots). Several scripts run one after the other over the same
folder, as restarts of the app. The run fails when the runner fails (a failed
expect-* stops it), a shot is missing or shows fewer than N colours, a
"#> PATTERN" line of a script matches no output line (in order, after the
previous one's match; "*" stands for any text), or a file named by
--file-holds lacks TEXT after script N (1-based; DIR is documents or
temporary). With --events the runner logs the game events (--log-events) and
each script's run fails unless those events appear in its output in that
order (others may come between). With --one-voice the runner logs every sound
(--log-sounds) and the run fails when a speech file starts while another is
still speaking; with --lit-edges it fails when a shot's leftmost or rightmost
column is dark from top to bottom. --editing runs the app in editing mode (book scenes open
in the book editor). On failure the folder is kept for a look at
the shots.

With --serve-pack an HTTPS server on a free loopback port serves the folder DIR
(relative to the resource folder, or absolute) zipped as /ID.zip, with a
certificate made for the run that the runner is told to trust (--ca-file);
every other path answers 404. "@SERVER@" in the scripts stands for the server's
address ("https://127.0.0.1:PORT").
"""
import argparse
import fnmatch
import functools
import http.server
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_shot import dark_edges, distinct_colours  # noqa: E402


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


# Spoken files: the app's and the books' "speech/" folders, and the scene-type games' sound
# folder of a voice language.
SPEECH = re.compile(r"(^|/)speech/|/sound/(en|es|pt|it|de|ru)/")


def overlapping_voices(output):
    """Each start of a speech file while another speech file still plays, as a message."""
    speaking = {}  # channel -> file
    found = []
    for line in output.splitlines():
        m = re.match(r"sound: t=(-?\d+) ch=(\d+) (start|end) (.*)$", line)
        if not m or not SPEECH.search(m.group(4)):
            continue
        t, ch, what, name = int(m.group(1)), int(m.group(2)), m.group(3), m.group(4)
        if what == "end":
            speaking.pop(ch, None)
            continue
        others = ["%s (ch %d)" % (f, c) for c, f in speaking.items() if c != ch]
        if others:
            found.append("t=%d: %s starts on ch %d while %s speaks" % (t, name, ch, ", ".join(others)))
        speaking[ch] = name
    return found


def make_certificate(folder):
    """A self-signed certificate for the loopback address; (cert, key) paths."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-days", "2", "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                    "-keyout", key, "-out", cert], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def zip_folder(folder, target):
    """The folder's files at the top of a zip archive, in a stable order."""
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                z.write(path, os.path.relpath(path, folder))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_pack_server(work, resources, packs):
    """Serves the packs over HTTPS on a free loopback port; (server, base address, CA file)."""
    www = os.path.join(work, "www")
    os.makedirs(www)
    for pack in packs:
        pack_id, folder = pack.split("=", 1)
        zip_folder(os.path.join(resources, folder), os.path.join(www, pack_id + ".zip"))
    cert, key = make_certificate(work)
    handler = functools.partial(QuietHandler, directory=www)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "https://127.0.0.1:%d" % server.server_address[1], cert


def with_server(script, work, address):
    """The script with @SERVER@ replaced, written into the work folder."""
    text = open(script, encoding="utf-8").read()
    if "@SERVER@" not in text:
        return os.path.abspath(script)
    out = os.path.join(work, "served-" + os.path.basename(script))
    with open(out, "w", encoding="utf-8") as fh:
        fh.write(text.replace("@SERVER@", address))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--script", required=True, action="append")
    ap.add_argument("--file-holds", action="append", default=[])
    ap.add_argument("--size", default="1334x750")
    ap.add_argument("--colours", type=int, default=256)
    ap.add_argument("--events", default="")
    ap.add_argument("--serve-pack", action="append", default=[])
    ap.add_argument("--one-voice", action="store_true")
    ap.add_argument("--lit-edges", action="store_true")
    ap.add_argument("--editing", action="store_true")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="nolu-e2e-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    os.makedirs(os.path.join(work, "documents"))
    os.makedirs(os.path.join(work, "temporary"))
    shots = os.path.join(work, "shots")
    wanted = [e for e in a.events.split(",") if e]
    server, address, ca_file = None, "", None
    if a.serve_pack:
        server, address, ca_file = start_pack_server(work, a.resources, a.serve_pack)
    failed = []
    for n, script in enumerate(a.script, 1):
        cmd = [a.runner, "--resources", a.resources, "--documents", os.path.join(work, "documents"),
               "--temporary", os.path.join(work, "temporary"), "--shots", shots, "--size", a.size, "--locale", "en_GB",
               "--debug", "--script", with_server(script, work, address) if server else os.path.abspath(script)]
        if ca_file:
            cmd += ["--ca-file", ca_file]
        if wanted:
            cmd.append("--log-events")
        if a.one_voice:
            cmd.append("--log-sounds")
        if a.editing:
            cmd.append("--editing")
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
        if a.one_voice:
            failed += ["%s: two voices at once, %s" % (os.path.basename(script), o) for o in overlapping_voices(output)]
        gap = missing_output(expected_output(script), output)
        if gap is not None:
            failed.append("%s: no output line (in order) matching: %s" % (os.path.basename(script), gap))
        for name in shots_of(script):
            path = os.path.join(shots, name)
            if not os.path.exists(path):
                failed.append("%s: not written" % name)
                continue
            count = len(distinct_colours(path))
            print("%s: %d distinct colours" % (name, count))
            if a.lit_edges:
                failed += ["%s: a dark column along the %s edge" % (name, side) for side in dark_edges(path)]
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
    if server:
        server.shutdown()
        server.server_close()
    if failed:
        print("\n".join(failed))
        print("shots kept in", shots)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
