#!/usr/bin/env python3
"""Spoken prompts and narration from text tables, with espeak-ng, sox and lame.

  speech.py sync STAGE_DIR TABLE...   splits the tables into one text file per
                                      utterance and language under STAGE_DIR
                                      (rewritten only when its text changed, so
                                      the build redoes only changed lines) and
                                      prints "stagefile|output" per utterance
  speech.py make LANG TEXTFILE OUTPUT speaks one text file into an MP3

Table format (UTF-8): "@output <template>" sets where the lines that follow
go, "[key]" starts an utterance, "<lang> = <text>" gives its words, "#"
starts a comment. In the template {lang} is the language code, {key} the
key, {dir} and {name} the parts of a key "dir/name".
"""
import os
import subprocess
import sys
import tempfile
import shutil

LANGS = ("en", "es", "pt", "it", "de", "ru")
# one voice per language; the female variant with a raised pitch sounds
# friendlier to small children than the default voices
VOICES = {"en": "en-gb+f3", "es": "es+f3", "pt": "pt+f3", "it": "it+f3", "de": "de+f3", "ru": "ru+f3"}
SPEED = "130"
PITCH = "58"


def parse(path):
    """Yields (output template, key, {lang: text})."""
    template, key, texts = None, None, {}
    entries = []
    with open(path, encoding="utf-8") as fh:
        for no, raw in enumerate(fh, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("@output"):
                template = line.split(None, 1)[1].strip()
            elif line.startswith("[") and line.endswith("]"):
                if key:
                    entries.append((tmpl_of_key, key, texts))
                key, texts, tmpl_of_key = line[1:-1].strip(), {}, template
                if not template:
                    raise SystemExit("%s:%d: @output missing before [%s]" % (path, no, key))
            elif "=" in line and key:
                lang, text = line.split("=", 1)
                lang = lang.strip()
                if lang not in LANGS:
                    raise SystemExit("%s:%d: unknown language %r" % (path, no, lang))
                texts[lang] = text.strip()
            else:
                raise SystemExit("%s:%d: cannot read %r" % (path, no, line))
    if key:
        entries.append((tmpl_of_key, key, texts))
    return entries


def out_path(template, key, lang):
    d, _, n = key.rpartition("/")
    return template.format(lang=lang, key=key, dir=d, name=n)


def sync(stage, tables):
    seen = set()
    for table in tables:
        for template, key, texts in parse(table):
            for lang in LANGS:
                if lang not in texts:
                    sys.stderr.write("speech: %s [%s] has no %s line\n" % (table, key, lang))
                    continue
                out = out_path(template, key, lang)
                if out in seen:
                    raise SystemExit("speech: %s is made twice" % out)
                seen.add(out)
                txt = os.path.join(stage, lang, out[:-4].replace("/", "__") + ".txt")
                os.makedirs(os.path.dirname(txt), exist_ok=True)
                body = texts[lang] + "\n"
                old = None
                if os.path.exists(txt):
                    with open(txt, encoding="utf-8") as fh:
                        old = fh.read()
                if old != body:
                    with open(txt, "w", encoding="utf-8") as fh:
                        fh.write(body)
                print("%s|%s|%s" % (lang, txt, out))


def make(lang, txt, out):
    tmp = tempfile.mkdtemp(prefix="speech-")
    try:
        raw, clean = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "clean.wav")
        subprocess.run(["espeak-ng", "-v", VOICES[lang], "-s", SPEED, "-p", PITCH, "-g", "4",
                        "-w", raw, "-f", txt], check=True)
        # same loudness for every line, a soft edge and a short breath of silence
        subprocess.run(["sox", "-V1", raw, "-r", "22050", "-c", "1", clean, "highpass", "90", "lowpass", "7000",
                        "norm", "-2", "pad", "0.05", "0.2"], check=True)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["lame", "--quiet", "-b", "48", "-m", "m", clean, out], check=True)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main(argv):
    if len(argv) >= 3 and argv[1] == "sync":
        sync(argv[2], argv[3:])
        return 0
    if len(argv) == 5 and argv[1] == "make":
        make(argv[2], argv[3], argv[4])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
