#!/usr/bin/env python3
"""Synthesises the app's effects, music loops and ambience with sox and
encodes them to MP3 with lame.

  make_sound.py list                   one line per sound: key|output|output...
  make_sound.py make KEY RESOURCE_DIR  writes that sound's outputs

Effects stay short with a soft attack and a low-pass so that nothing is
shrill; music is triangle and sine notes that sit under the narration.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

RATE = "44100"
NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    """"C5", "F#4", "Bb3" -> Hz (A4 = 440)."""
    n, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semis = NOTES[n] + shift + (int(rest) - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


class Job:
    def __init__(self, tmp):
        self.tmp, self.n = tmp, 0

    def name(self, ext="wav"):
        self.n += 1
        return os.path.join(self.tmp, "p%d.%s" % (self.n, ext))

    def sox(self, *args):
        subprocess.run(["sox", "-V1"] + [str(a) for a in args], check=True)

    def synth(self, dur, *spec, effects=()):
        out = self.name()
        self.sox("-n", "-r", RATE, "-c", "1", out, "synth", "%.4f" % dur, *spec, *effects)
        return out

    def silence(self, dur):
        return self.synth(dur, "sine", "100", effects=("vol", "0"))

    def concat(self, parts):
        out = self.name()
        self.sox(*parts, out)
        return out

    def mix(self, parts, vols=None):
        if len(parts) == 1:
            return parts[0]
        out = self.name()
        args = ["-m"]
        for i, p in enumerate(parts):
            if vols:
                args += ["-v", "%.3f" % vols[i]]
            args.append(p)
        self.sox(*args, out)
        return out

    def fx(self, src, *effects):
        out = self.name()
        self.sox(src, out, *effects)
        return out

    def voice(self, score, bpm, wave="triangle", vol=0.5, release=0.6, staccato=0.9):
        """A line of notes "C5:1 E5:0.5 r:0.5 ..." (beats), rests as r."""
        beat = 60.0 / bpm
        parts = []
        for tok in score.split():
            note, beats = tok.split(":")
            dur = float(beats) * beat
            if note == "r":
                parts.append(self.silence(dur))
                continue
            chord = note.split("+")
            spec = []
            for c in chord:
                spec += [wave, "%.2f" % freq(c)]
            on = dur * staccato
            parts.append(self.synth(dur, *spec, effects=(
                "fade", "h", "0.012", "%.4f" % dur, "%.4f" % min(on, release * dur),
                "vol", "%.3f" % (vol / len(chord)))))
        return self.concat(parts)

    def scatter(self, length, events, seed):
        """Places short sounds at random times: list of (make_fn, count)."""
        rng = random.Random(seed)
        tracks = []
        for make, count in events:
            for _ in range(count):
                snd = make(rng)
                tracks.append(self.fx(snd, "pad", "%.3f" % rng.uniform(0, length - 0.5)))
        base = self.silence(length)
        out = self.mix([base] + tracks)
        return self.fx(out, "trim", "0", "%.3f" % length)


def finish(job, wav, outputs, root, norm=-3.0, stereo=False, bitrate=96):
    final = job.fx(wav, "rate", RATE, "norm", "%.1f" % norm)
    mp3 = job.name("mp3")
    subprocess.run(["lame", "--quiet", "-b", str(bitrate), "-m", "j" if stereo else "m", final, mp3], check=True)
    for out in outputs:
        dst = os.path.join(root, out)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(mp3, dst)


SOFT = ("lowpass", "5000")

# effects ------------------------------------------------------------------------


def tap(j):
    a = j.synth(0.09, "sine", "760:520", effects=("fade", "h", "0.004", "0.09", "0.075"))
    b = j.synth(0.09, "sine", "1140:780", effects=("fade", "h", "0.004", "0.09", "0.08", "vol", "0.3"))
    return j.fx(j.mix([a, b]), *SOFT)


def snap(j):
    a = j.synth(0.05, "pinknoise", effects=("fade", "h", "0.002", "0.05", "0.045", "bandpass", "1800", "600", "vol", "0.7"))
    b = j.synth(0.14, "pluck", "E5", effects=("fade", "h", "0.002", "0.14", "0.12"))
    return j.fx(j.mix([a, b]), *SOFT)


def sparkle(j):
    notes = ["C6", "E6", "G6", "C7", "E7"]
    parts = [j.fx(j.synth(0.16, "sine", "%.1f" % freq(n), effects=("fade", "h", "0.005", "0.16", "0.15", "vol", "0.5")), "pad", "%.3f" % (i * 0.055))
             for i, n in enumerate(notes)]
    return j.fx(j.mix(parts), "lowpass", "6000", "reverb", "25", "trim", "0", "0.42", "fade", "h", "0", "0.42", "0.1")


def pop(j):
    return j.synth(0.09, "sine", "320:980", effects=("fade", "h", "0.003", "0.09", "0.07", "lowpass", "3000"))


def whoosh(j):
    return j.synth(0.36, "pinknoise", effects=("fade", "h", "0.15", "0.36", "0.2", "bandpass", "700", "900", "vol", "0.8"))


def chime(j):
    a = j.synth(0.4, "sine", "%.1f" % freq("E6"), effects=("fade", "h", "0.005", "0.4", "0.38"))
    b = j.synth(0.4, "sine", "%.1f" % freq("B6"), effects=("fade", "h", "0.005", "0.4", "0.35", "vol", "0.4"))
    return j.fx(j.mix([a, b]), "reverb", "30", "trim", "0", "0.4", "fade", "h", "0", "0.4", "0.1")


def flip(j):
    return j.synth(0.12, "pinknoise", effects=("fade", "h", "0.01", "0.12", "0.1", "bandpass", "1200", "500", "vol", "0.8"))


def thunder(j):
    a = j.synth(2.6, "brownnoise", effects=("fade", "h", "0.05", "2.6", "2.2", "lowpass", "260", "tremolo", "3", "60"))
    b = j.synth(2.6, "brownnoise", effects=("fade", "h", "0.02", "2.6", "1.0", "lowpass", "700", "vol", "0.5"))
    return j.fx(j.mix([a, b]), "bass", "+6")


def crowd(j):
    def clap(rng):
        return j.synth(0.05, "pinknoise", effects=("fade", "h", "0.002", "0.05", "0.045",
                                                  "bandpass", "%d" % rng.randint(1100, 2000), "700", "vol", "%.2f" % rng.uniform(0.3, 0.7)))

    def cheer(rng):
        f0 = rng.uniform(380, 520)
        return j.synth(0.5, "triangle", "%.0f:%.0f" % (f0, f0 * 1.35), effects=("fade", "h", "0.1", "0.5", "0.3", "lowpass", "1800", "vol", "0.12"))
    claps = j.scatter(1.9, [(clap, 70), (cheer, 5)], "crowd")
    murmur = j.synth(1.9, "pinknoise", effects=("bandpass", "900", "1200", "tremolo", "7", "40", "fade", "h", "0.25", "1.9", "0.8", "vol", "0.25"))
    return j.fx(j.mix([claps, murmur]), "fade", "h", "0.03", "1.9", "0.6", "reverb", "20", "trim", "0", "1.9")


# music ----------------------------------------------------------------------------
THEME_MEL = ("C5:1 E5:1 G5:1 E5:1 F5:1 A5:1 G5:2 "
             "E5:1 G5:1 C6:1 G5:1 A5:1 F5:1 G5:2 "
             "C5:1 E5:1 G5:1 E5:1 F5:1 D5:1 E5:2 "
             "D5:1 F5:1 E5:1 C5:1 D5:1 B4:1 C5:2")
THEME_BASS = "C3:2 G3:2 F3:2 C3:2 C3:2 E3:2 F3:2 G3:2 C3:2 G3:2 F3:2 C3:2 D3:2 G3:2 C3:4"
THEME_CHORDS = ("C4+E4:2 C4+E4:2 F4+A4:2 E4+G4:2 E4+G4:2 C4+E4:2 F4+A4:2 D4+G4:2 "
                "C4+E4:2 C4+E4:2 F4+A4:2 C4+G4:2 D4+F4:2 B3+D4:2 C4+E4:4")


def maintheme(j):
    bpm = 132
    mel = j.voice(THEME_MEL, bpm, "triangle", 0.6, staccato=0.85)
    bass = j.voice(THEME_BASS, bpm, "sine", 0.7, staccato=0.9)
    chords = j.voice(THEME_CHORDS, bpm, "sine", 0.35, release=0.9, staccato=0.95)
    return j.fx(j.mix([mel, bass, chords], [1, 0.8, 0.6]), "lowpass", "5000", "reverb", "15")


def endgame(j):
    bpm = 160
    mel = j.voice("G4:0.5 C5:0.5 E5:0.5 G5:1 E5:0.5 G5:3", bpm, "triangle", 0.6, release=0.95)
    low = j.voice("r:1.5 C4+E4:1 C4+E4:0.5 C4+E4+G4:3", bpm, "sine", 0.5, release=0.95)
    bass = j.voice("C3:1.5 G3:1.5 C3:3", bpm, "sine", 0.6)
    return j.fx(j.mix([mel, low, bass]), "reverb", "35", "fade", "h", "0", "2.8", "0.6")


def jingle(j):
    mel = j.voice("E5:0.5 G5:0.5 C6:0.5 B5:0.5 C6:2", 140, "triangle", 0.6, release=0.95)
    bass = j.voice("C4+G4:2 C4+E4:2", 140, "sine", 0.4, release=0.95)
    return j.fx(j.mix([mel, bass]), "reverb", "30")


def meadow_music(j):
    # a lilting 3/4 tune in F
    bpm = 120
    mel = j.voice("F5:2 A5:1 C6:2 A5:1 Bb5:2 G5:1 A5:3 "
                  "G5:2 Bb5:1 A5:2 F5:1 G5:2 E5:1 F5:3 "
                  "F5:2 A5:1 C6:2 D6:1 C6:2 A5:1 G5:3 "
                  "A5:2 G5:1 F5:2 D5:1 E5:2 G5:1 F5:3", bpm, "triangle", 0.5, staccato=0.9)
    bass = j.voice("F3:3 F3:3 Bb2:3 F3:3 C3:3 C3:3 C3:3 F3:3 F3:3 F3:3 C3:3 C3:3 Bb2:3 C3:3 C3:3 F3:3", bpm, "sine", 0.6)
    arp = j.voice(" ".join(["r:1 A4+C5:1 A4+C5:1"] * 2 + ["r:1 Bb4+D5:1 Bb4+D5:1", "r:1 A4+C5:1 A4+C5:1"] +
                           ["r:1 G4+Bb4:1 G4+Bb4:1"] * 3 + ["r:1 A4+C5:1 A4+C5:1"] * 3 +
                           ["r:1 G4+Bb4:1 G4+Bb4:1"] * 2 + ["r:1 Bb4+D5:1 Bb4+D5:1", "r:1 G4+Bb4:1 G4+Bb4:1",
                                                             "r:1 G4+Bb4:1 G4+Bb4:1", "r:1 A4+C5:1 A4+C5:1"]), bpm, "sine", 0.25)
    return j.fx(j.mix([mel, bass, arp], [1, 0.8, 0.7]), "lowpass", "4500", "reverb", "20")


def adventure_music(j):
    # a bouncy march in G for the journey
    bpm = 126
    mel = j.voice("G4:0.5 B4:0.5 D5:1 D5:0.5 E5:0.5 D5:1 C5:0.5 B4:0.5 A4:1 B4:2 "
                  "A4:0.5 B4:0.5 C5:1 E5:0.5 D5:0.5 C5:1 B4:0.5 A4:0.5 G4:1 A4:2 "
                  "G4:0.5 B4:0.5 D5:1 G5:0.5 F#5:0.5 E5:1 D5:0.5 C5:0.5 B4:1 E5:2 "
                  "D5:0.5 C5:0.5 B4:1 A4:0.5 B4:0.5 A4:1 F#4:1 G4:3", bpm, "triangle", 0.5, staccato=0.8)
    bass = j.voice("G2:1 D3:1 G2:1 D3:1 C3:1 G3:1 G2:1 D3:1 D3:1 A3:1 D3:1 A3:1 D3:1 A3:1 G2:1 D3:1 "
                   "G2:1 D3:1 E3:1 B3:1 C3:1 G3:1 E3:1 B3:1 D3:1 A3:1 D3:1 A3:1 G2:1 D3:1 G2:2", bpm, "sine", 0.6, staccato=0.7)
    return j.fx(j.mix([mel, bass], [1, 0.8]), "lowpass", "4500", "reverb", "15")


def night_music(j):
    bpm = 84
    mel = j.voice("E5:2 G5:1 E5:1 D5:2 C5:2 D5:2 E5:1 D5:1 C5:2 A4:2 "
                  "G4:2 A4:1 C5:1 D5:2 E5:2 D5:2 C5:1 A4:1 C5:4", bpm, "sine", 0.5, release=0.9)
    pad = j.voice("C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:4 C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4", bpm, "sine", 0.35, release=0.98, staccato=1)
    return j.fx(j.mix([mel, pad], [1, 0.8]), "lowpass", "3500", "reverb", "40")


# ambience (loops of about ten seconds) ------------------------------------------------
def wind_bed(j, length, vol=0.5, cut=500):
    return j.synth(length, "brownnoise", effects=("lowpass", str(cut), "tremolo", "0.2", "60", "vol", str(vol)))


def amb_birds(j):
    def chirp(rng):
        f0 = rng.uniform(1800, 2600)
        n = rng.randint(2, 4)
        parts = [j.synth(0.07, "sine", "%.0f:%.0f" % (f0, f0 * rng.uniform(1.1, 1.3)),
                         effects=("fade", "h", "0.01", "0.07", "0.05", "vol", "0.35")) for _ in range(n)]
        gaps = []
        for p in parts:
            gaps += [p, j.silence(rng.uniform(0.03, 0.08))]
        return j.concat(gaps)
    birds = j.scatter(10, [(chirp, 14)], "birds")
    return j.mix([birds, wind_bed(j, 10, 0.25)])


def amb_wind(j):
    return j.fx(j.mix([wind_bed(j, 10, 0.7, 600), j.synth(10, "pinknoise", effects=("bandpass", "500", "300", "tremolo", "0.13", "80", "vol", "0.15"))]),
                "fade", "h", "0.5", "10", "0.5")


def amb_river(j):
    a = j.synth(10, "pinknoise", effects=("bandpass", "900", "1400", "tremolo", "2.5", "30", "vol", "0.5"))
    b = j.synth(10, "brownnoise", effects=("lowpass", "400", "vol", "0.5"))

    def bubble(rng):
        f0 = rng.uniform(500, 900)
        return j.synth(0.06, "sine", "%.0f:%.0f" % (f0, f0 * 1.6), effects=("fade", "h", "0.005", "0.06", "0.04", "vol", "0.2"))
    return j.mix([a, b, j.scatter(10, [(bubble, 18)], "river")])


def amb_crickets(j):
    def cricket(rng):
        return j.synth(0.35, "sine", "%.0f" % rng.uniform(2900, 3300), effects=("tremolo", "28", "100", "fade", "h", "0.03", "0.35", "0.1", "vol", "0.12"))
    return j.mix([j.scatter(10, [(cricket, 26)], "crickets"), wind_bed(j, 10, 0.2, 300)])


def amb_rain(j):
    a = j.synth(10, "pinknoise", effects=("highpass", "600", "lowpass", "4500", "vol", "0.35"))

    def drop(rng):
        return j.synth(0.03, "pinknoise", effects=("fade", "h", "0.002", "0.03", "0.025", "bandpass", "%d" % rng.randint(1500, 3000), "800", "vol", "0.4"))
    return j.mix([a, j.scatter(10, [(drop, 60)], "rain"), wind_bed(j, 10, 0.3)])


TALE = "nolutale/sound/"
SOUNDS = {
    "tap": (tap, ["sound/tap.mp3"]),
    "snap": (snap, ["sound/snap.mp3", "puzzlegame/sound/snap.mp3"]),
    "sparkle": (sparkle, ["sound/sparkle.mp3", "puzzlegame/sound/sparkle.mp3", "memorygame/sparkle.mp3", TALE + "sparkle.mp3"]),
    "crowd": (crowd, ["sound/crowd.mp3"]),
    "maintheme": (maintheme, ["sound/maintheme.mp3"]),
    "endgamemusic": (endgame, ["sound/endgamemusic.mp3"]),
    "quillbrook": (jingle, ["sound/quillbrook.mp3"]),
    "flipcard": (flip, ["memorygame/flipcard.mp3", "sound/flipcard.mp3"]),
    "pop": (pop, ["sound/pop.mp3", TALE + "pop.mp3"]),
    "whoosh": (whoosh, ["sound/whoosh.mp3", TALE + "whoosh.mp3"]),
    "chime": (chime, ["sound/chime.mp3", TALE + "chime.mp3"]),
    "thunder": (thunder, [TALE + "thunder.mp3"]),
    "music-meadow": (meadow_music, [TALE + "music-meadow.mp3"]),
    "music-adventure": (adventure_music, [TALE + "music-adventure.mp3"]),
    "music-night": (night_music, [TALE + "music-night.mp3"]),
    "amb-birds": (amb_birds, [TALE + "amb-birds.mp3"]),
    "amb-wind": (amb_wind, [TALE + "amb-wind.mp3"]),
    "amb-river": (amb_river, [TALE + "amb-river.mp3"]),
    "amb-crickets": (amb_crickets, [TALE + "amb-crickets.mp3"]),
    "amb-rain": (amb_rain, [TALE + "amb-rain.mp3"]),
}
# the learning games of the activity book
GAMES = "nolu001b/games/sound/"
SOUNDS.update({
    "game-completed": (jingle, [GAMES + "completed.mp3"]),
    "game-snap": (snap, [GAMES + "snap.mp3"]),
    "game-ok": (sparkle, [GAMES + "gameok.mp3"]),
    "game-wrong": (whoosh, [GAMES + "gamewrong.mp3"]),
})
# The scene-type games of the second activity book keep their sounds in their scene folders.
for _key, _out in (("flipcard", "nolu002/gamescene9/sound/flipcard.mp3"), ("sparkle", "nolu002/gamescene9/sound/sparkle.mp3"),
                   ("snap", "nolu002/gamescene10/sound/snap.mp3"), ("pop", "nolu002/gamescene11/sound/pop.mp3")):
    SOUNDS[_key][1].append(_out)
# the picture games of the activity book: a soft pop for a piece that found its gap
SOUNDS.update({
    "game-pieceplaced": (pop, [GAMES + "pieceplaced.mp3"]),
})
# the first games of the second activity book
GAMES2 = "nolu002/games/sound/"
SOUNDS.update({
    "game2-completed": (jingle, [GAMES2 + "completed.mp3"]),
    "game2-snap": (snap, [GAMES2 + "snap.mp3"]),
    "game2-ok": (sparkle, [GAMES2 + "gameok.mp3", GAMES2 + "progressok.mp3"]),
    "game2-wrong": (pop, [GAMES2 + "wrong.mp3"]),
})


# the parental gate's wrong digit: a soft falling two-note "uh-oh"
def wrong(j):
    a = j.synth(0.14, "triangle", "%.1f" % freq("E4"), effects=("fade", "h", "0.01", "0.14", "0.05"))
    b = j.synth(0.2, "triangle", "%.1f" % freq("C4"), effects=("fade", "h", "0.01", "0.2", "0.12"))
    return j.fx(j.concat([a, b]), "lowpass", "2500")


SOUNDS.update({
    "wrong": (wrong, ["sound/wrong.mp3"]),
})

# the board games: match-three's level, clock and end
def levelup(j):
    notes = ["C5", "E5", "G5", "C6"]
    parts = [j.fx(j.synth(0.14, "triangle", "%.1f" % freq(n), effects=("fade", "h", "0.008", "0.14", "0.1", "vol", "0.5")),
                  "pad", "%.3f" % (i * 0.07)) for i, n in enumerate(notes)]
    return j.fx(j.mix(parts), "lowpass", "4500", "reverb", "20", "trim", "0", "0.38", "fade", "h", "0", "0.38", "0.08")


def beep(j):
    return j.synth(0.08, "sine", "%.1f" % freq("A5"), effects=("fade", "h", "0.006", "0.08", "0.05", "lowpass", "3000"))


def gameover(j):
    notes = [("G4", 0.11), ("E4", 0.11), ("C4", 0.17)]
    parts = [j.synth(d, "triangle", "%.1f" % freq(n), effects=("fade", "h", "0.01", "%.2f" % d, "%.2f" % (d * 0.6)))
             for n, d in notes]
    return j.fx(j.concat(parts), "lowpass", "2500", "reverb", "15", "trim", "0", "0.39")


BOARD = "boardgames/sound/"
SOUNDS.update({
    "board-levelup": (levelup, [BOARD + "levelup.mp3"]),
    "board-beep": (beep, [BOARD + "beep.mp3"]),
    "board-gameover": (gameover, [BOARD + "gameover.mp3"]),
    "board-gameok": (sparkle, [BOARD + "gameok.mp3"]),
    "board-gamecompleted": (jingle, [BOARD + "gamecompleted.mp3"]),
})
# noughts and crosses, the tile solitaire and checkers
def chalk(j):
    """A short scratch of chalk on slate: filtered noise with a quick rise and a soft tail."""
    a = j.synth(0.22, "pinknoise", effects=("bandpass", "2600", "1400", "tremolo", "38", "60",
                                            "fade", "h", "0.02", "0.22", "0.12", "vol", "0.8"))
    return j.fx(a, "lowpass", "4200")


def defeatfanfare(j):
    """Three gentle falling notes and a low one held: the computer has won, no harm meant."""
    notes = [("G4", 0.12), ("F4", 0.12), ("D4", 0.12), ("B3", 0.34)]
    parts = [j.synth(d, "triangle", "%.1f" % freq(n), effects=("fade", "h", "0.01", "%.2f" % d, "%.2f" % (d * 0.5)))
             for n, d in notes]
    return j.fx(j.concat(parts), "lowpass", "2400", "reverb", "18", "trim", "0", "0.7", "fade", "h", "0", "0.7", "0.25")


def eatcounter(j):
    """A soft falling pop as a captured counter fades."""
    return j.synth(0.12, "sine", "620:240", effects=("fade", "h", "0.004", "0.12", "0.09", "lowpass", "2500"))


def queenconversion(j):
    """A bright rising arpeggio as a counter is crowned."""
    notes = ["G5", "B5", "D6", "G6"]
    parts = [j.fx(j.synth(0.15, "sine", "%.1f" % freq(n), effects=("fade", "h", "0.005", "0.15", "0.12", "vol", "0.5")),
                  "pad", "%.3f" % (i * 0.06)) for i, n in enumerate(notes)]
    return j.fx(j.mix(parts), "lowpass", "5500", "reverb", "20", "trim", "0", "0.4", "fade", "h", "0", "0.4", "0.1")


SOUNDS.update({
    "board-chalk": (chalk, [BOARD + "chalk.mp3"]),
    "board-defeatfanfare": (defeatfanfare, [BOARD + "defeatfanfare.mp3"]),
    "board-snap": (snap, [BOARD + "snap.mp3"]),
    "board-eatcounter": (eatcounter, [BOARD + "eatcounter.mp3"]),
    "board-queenconversion": (queenconversion, [BOARD + "queenconversion.mp3"]),
})
# the word search's wrong trace
SOUNDS.update({"board-wrong": (wrong, [BOARD + "wrong.mp3"])})
QUIET = {"amb-birds": -12, "amb-wind": -14, "amb-river": -13, "amb-crickets": -15, "amb-rain": -13,
         "music-meadow": -6, "music-adventure": -6, "music-night": -7, "maintheme": -5, "crowd": -6}


def main(argv):
    if len(argv) >= 2 and argv[1] == "list":
        for k, (_, outs) in SOUNDS.items():
            print("|".join([k] + outs))
        return 0
    if len(argv) == 4 and argv[1] == "make":
        key, root = argv[2], argv[3]
        fn, outs = SOUNDS[key]
        tmp = tempfile.mkdtemp(prefix="snd-")
        try:
            j = Job(tmp)
            finish(j, fn(j), outs, root, norm=QUIET.get(key, -3.0))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
