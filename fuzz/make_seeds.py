#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora under fuzz/corpus/ from the tale and a few generated sounds.

  fuzz/make_seeds.py [--resources BUILT_RESOURCE_DIR]

  actions/    every distinct action string of the tale's book, one a file
  book/       the tale cut into one small book per scene (under the fuzzers' 8 KB input limit)
  sheet/      the tale's sprite-sheet data files (from the built resource folder)
  progress/   progress files: a good record, one with stray fields, a broken one
  jigsaw/     jigsaw records and piece layouts (a first byte "0" or "1")
  records/    a library record and a settings file
  zip/        small packs: one folder, top-level files, an escaping entry
  json/       the app's particle files, sprite sheets and skeletons
  imagesize/  the headers of a few built PNG and JPEG pictures
  soundfile/  tiny WAV, MP3 and Ogg files in the layouts the length reader knows, made with sox
              and lame, and an Opus stream written here (no Opus encoder is needed)

The seeds are committed; run this again only when the tale or the readers change.
"""
import argparse
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")
MAX_LEN = 8192


def reset(name):
    # Inputs that once found a fault ("found-*") stay as seeds; the rest is made again.
    d = os.path.join(CORPUS, name)
    os.makedirs(d, exist_ok=True)
    for f in os.listdir(d):
        if not f.startswith("found-"):
            p = os.path.join(d, f)
            shutil.rmtree(p) if os.path.isdir(p) else os.remove(p)
    return d


def put(d, data, name=None):
    if isinstance(data, str):
        data = data.encode("utf-8")
    name = name or hashlib.sha1(data).hexdigest()[:12]
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def tale_text():
    with open(os.path.join(ROOT, "resource", "nolutale", "scenes.xml"), encoding="utf-8") as f:
        return f.read()


def actions_seeds():
    d = reset("actions")
    text = tale_text()
    seen = set()
    for m in re.finditer(r'actions="([^"]*)"', text):
        s = m.group(1).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
        if s not in seen:
            seen.add(s)
            put(d, s)
    # Forms the tale does not use: no affected list, empty lists, nested parentheses, a pause.
    for s in ["tap:(hide)", "tap:(show,[],[100|0])", "tap:(play,[a|b|c],[walk|0|idle])",
              "touch:(x,[a],[1]);tap:(y,[b],[2|3])", "enterScene:(stopAllSequences,[sequencer])",
              "tap:(f,[a(b)c],[(1)])", "tap:((s,))", "tap:((show,[a])", "pause"]:
        put(d, s)
    return len(os.listdir(d))


def book_seeds():
    d = reset("book")
    root = ET.fromstring(tale_text())
    scenes = root.find("scenes")
    n = 0
    for scene in scenes.findall("scene"):
        book = ET.Element("book", root.attrib)
        author = root.find("author")
        if author is not None:
            book.append(author)
        holder = ET.SubElement(book, "scenes")
        holder.append(scene)
        data = ET.tostring(book, encoding="utf-8", xml_declaration=True)
        if len(data) > MAX_LEN:
            # Keep the first items of each layer until the book fits.
            for layer in scene.iter("layer"):
                items = layer.findall("item")
                for it in items[2:]:
                    layer.remove(it)
            data = ET.tostring(book, encoding="utf-8", xml_declaration=True)
        if len(data) > MAX_LEN:
            print("book seed for %s is %d bytes, over %d" % (scene.get("id"), len(data), MAX_LEN), file=sys.stderr)
        put(d, data, "%s.xml" % scene.get("id"))
        n += 1
    return n


def sheet_seeds(resources):
    d = reset("sheet")
    sheets = os.path.join(resources, "nolutale", "sheets")
    for name in sorted(os.listdir(sheets)) if os.path.isdir(sheets) else []:
        if name.endswith(".json"):
            with open(os.path.join(sheets, name), "rb") as f:
                put(d, f.read(), name)
    put(d, '{"frames":[{"x":0,"y":0,"width":8,"height":8}]}', "one.json")
    if not os.listdir(d):
        sys.exit("no sheet data in %s: build the resource folder first" % sheets)
    return len(os.listdir(d))


def progress_seeds():
    d = reset("progress")
    put(d, '{"uniqueUser": {"nolu001b": {"game1": {"completed": true, "level": 2}}}}', "good.json")
    put(d, '{"uniqueUser": {"b": {"g": {"completed": true, "level": 1, "x": [1]}}, "c": 3}}', "stray.json")
    put(d, '{"uniqueUser": {"b": ', "cut.json")
    return len(os.listdir(d))


def jigsaw_seeds(resources):
    """A first byte "0" for a jigsaw record, "1" for a piece layout (fuzz_jigsaw.cpp)."""
    d = reset("jigsaw")
    put(d, '0{"pPuzzles": {"puzzlepackage1_7": 3, "puzzlepackage1_2": "5"}, "pLevel": 4}', "record.json")
    put(d, '0{"pPuzzles": [1], "pLevel": "x"}', "badrecord.json")
    put(d, '0{"pPuzzles": {', "cutrecord.json")
    path = os.path.join(resources, "puzzlegame", "layouts", "layout3x3.xml")
    if os.path.isfile(path):
        with open(path, "rb") as f:
            put(d, b"1" + f.read(), "layout3x3.xml")
    put(d, '1<layout><puzzle rows="1" columns="1" left="0" top="0" width="9" height="9" initscale="1" '
           'piecewidth="9"><outlines left="0" top="0" width="9" height="9">o.png</outlines><pieces>'
           '<item left="4" top="4" width="9" height="9"/></pieces></puzzle><piecesbox left="0" width="9"/></layout>',
        "layout1x1.xml")
    return len(os.listdir(d))


def records_seeds():
    d = reset("records")
    put(d, '<?xml version="1.0"?>\n<item id="pack" status="ready">\n  <itemname>Pack</itemname>\n'
           '  <contenturl>embedded</contenturl>\n  <hash>0123456789abcdef</hash>\n</item>', "record.lib")
    put(d, '<?xml version="1.0"?>\n<config>\n  <language>es</language>\n  <textlanguage>es</textlanguage>\n'
           '  <voicelanguage>es</voicelanguage>\n  <music>true</music>\n  <voice>false</voice>\n'
           '  <text>true</text>\n</config>', "options.cfg")
    return len(os.listdir(d))


def zip_seeds():
    import io
    import zipfile
    d = reset("zip")
    for name, entries in (("folder.zip", [("pack/scenes.xml", "<scenes/>"), ("pack/img/a.png", "p")]),
                          ("top.zip", [("scenes.xml", "<scenes/>"), ("sub/", "")]),
                          ("escape.zip", [("scenes.xml", "<scenes/>"), ("../evil.txt", "x")])):
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w") as z:
            for entry, text in entries:
                z.writestr(entry, text)
        put(d, buf.getvalue(), name)
    return len(os.listdir(d))


def json_seeds(resources):
    d = reset("json")
    for folder in ("particles", os.path.join("nolutale", "sheets"), os.path.join("boardgames", "character")):
        path = os.path.join(resources, folder)
        for name in sorted(os.listdir(path)) if os.path.isdir(path) else []:
            full = os.path.join(path, name)
            if name.endswith(".json") and os.path.getsize(full) <= MAX_LEN:
                with open(full, "rb") as f:
                    put(d, f.read(), name)
    put(d, '{"a": [1, 2.5, "x", null, true, {"b": {}}]}', "mixed.json")
    return len(os.listdir(d))


def imagesize_seeds(resources):
    d = reset("imagesize")
    found = 0
    for root, _, files in os.walk(resources):
        for name in sorted(files):
            if name.endswith((".png", ".jpg")) and found < 12:
                with open(os.path.join(root, name), "rb") as f:
                    put(d, f.read(1024), name)  # the header is what is read
                found += 1
    return len(os.listdir(d))


def ogg_page(serial, seq, granule, packets, flags=0):
    segs = b""
    body = b""
    for p in packets:
        n = len(p)
        segs += b"\xff" * (n // 255) + bytes([n % 255])
        body += p
    header = b"OggS" + bytes([0, flags]) + struct.pack("<QIII", granule, serial, seq, 0) + bytes([len(segs)])
    page = header + segs + body
    crc = ogg_crc(page)
    return page[:22] + struct.pack("<I", crc) + page[26:]


def ogg_crc(data):
    crc = 0
    for b in data:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def opus_seed():
    serial = 0x4E4F4C55
    head = b"OpusHead" + bytes([1, 1]) + struct.pack("<HIhB", 312, 48000, 0, 0)
    tags = b"OpusTags" + struct.pack("<I", 4) + b"nolu" + struct.pack("<I", 0)
    silent = bytes([0xF8, 0xFF, 0xFE])  # one 20 ms silent frame
    pages = [ogg_page(serial, 0, 0, [head], 2), ogg_page(serial, 1, 0, [tags])]
    pages.append(ogg_page(serial, 2, 312 + 960 * 10, [silent] * 10, 4))
    return b"".join(pages)


def sound_seeds():
    d = reset("soundfile")
    tmp = tempfile.mkdtemp()
    try:
        def run(*cmd):
            subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def sox(name, *fmt, length="0.05"):
            out = os.path.join(tmp, name)
            run("sox", "-n", *fmt, out, "synth", length, "sine", "440")
            return out

        made = [
            sox("u8.wav", "-r", "8000", "-c", "1", "-b", "8"),
            sox("s16.wav", "-r", "11025", "-c", "2", "-b", "16"),
            sox("f32.wav", "-r", "8000", "-c", "1", "-e", "floating-point", "-b", "32", length="0.02"),
            sox("alaw.wav", "-r", "8000", "-c", "1", "-e", "a-law"),
            sox("adpcm.wav", "-r", "8000", "-c", "1", "-e", "ima-adpcm"),
            sox("vorbis.ogg", "-r", "8000", "-c", "1", length="0.2"),
        ]
        wav = sox("src.wav", "-r", "8000", "-c", "1", "-b", "16", length="0.3")
        for name, opts in [("cbr.mp3", ["-b", "8"]), ("vbr.mp3", ["-V", "9"]),
                           ("notag.mp3", ["-b", "8", "-t"]), ("id3.mp3", ["-b", "8", "--add-id3v2", "--tt", "nolu"]),
                           ("mpeg1.mp3", ["-b", "32", "--resample", "32"])]:
            out = os.path.join(tmp, name)
            run("lame", "--quiet", *opts, wav, out)
            made.append(out)
        for path in made:
            with open(path, "rb") as f:
                data = f.read()
            if len(data) > MAX_LEN:
                print("%s is %d bytes, over %d" % (os.path.basename(path), len(data), MAX_LEN), file=sys.stderr)
            put(d, data, os.path.basename(path))
        put(d, opus_seed(), "opus.ogg")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return len(os.listdir(d))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", default=os.path.join(ROOT, "build", "resource"))
    a = ap.parse_args()
    print("actions: %d seeds" % actions_seeds())
    print("book: %d seeds" % book_seeds())
    print("sheet: %d seeds" % sheet_seeds(a.resources))
    print("soundfile: %d seeds" % sound_seeds())
    print("progress: %d seeds" % progress_seeds())
    print("records: %d seeds" % records_seeds())
    print("jigsaw: %d seeds" % jigsaw_seeds(a.resources))
    print("zip: %d seeds" % zip_seeds())
    print("json: %d seeds" % json_seeds(a.resources))
    print("imagesize: %d seeds" % imagesize_seeds(a.resources))


if __name__ == "__main__":
    main()
