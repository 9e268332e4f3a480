#!/usr/bin/python3
"""Composes VEXO's About-window tune and writes it as a FastTracker 2 module (.xm).

Everything is generated here: single-cycle chip waveforms and synthesised drums as samples,
and a little A-minor chiptune (lead with echo, chord arpeggios, octave bass, drums) in
several patterns whose order list plays for about a minute and a half before it repeats.

Usage: make-tune.py OUT.xm
"""
import math
import struct
import sys

CHANNELS = 8
ROWS = 64
SPEED = 6      # ticks per row
BPM = 125      # 6 ticks at 125 BPM: 120 ms per row, 4 rows per beat

NOTE_OFF = 97
SEMITONES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
             "A": 9, "A#": 10, "B": 11}


def note(name):
    """'A5' -> XM note number (C-0 is 1)."""
    return SEMITONES[name[:-1]] + 12 * int(name[-1]) + 1


# ---------------------------------------------------------------- samples

def delta8(values):
    """8-bit signed PCM, delta-encoded as the format stores it."""
    out = bytearray()
    prev = 0
    for v in values:
        v = max(-128, min(127, int(round(v))))
        out.append((v - prev) & 0xFF)
        prev = v
    return bytes(out)


def cycle(shape, n=64, amp=90):
    """One cycle of a waveform, n samples."""
    out = []
    for i in range(n):
        t = i / n
        if shape == "pulse25":
            v = amp if t < 0.25 else -amp
        elif shape == "square":
            v = amp if t < 0.5 else -amp
        elif shape == "triangle":
            v = amp * (4 * t - 1 if t < 0.5 else 3 - 4 * t)
        elif shape == "saw":
            v = amp * (2 * t - 1)
        else:  # sine
            v = amp * math.sin(2 * math.pi * t)
        out.append(v)
    return out


class Noise:
    """A small linear congruential generator, so the drums are the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) / float(1 << 23) * 2 - 1


DRUM_RATE = 8363 * 4   # drums are played at C-4 with relative note +24


def kick():
    out, phase = [], 0.0
    n = int(DRUM_RATE * 0.28)
    for i in range(n):
        t = i / DRUM_RATE
        freq = 45 + 110 * math.exp(-t * 28)
        phase += 2 * math.pi * freq / DRUM_RATE
        out.append(120 * math.sin(phase) * math.exp(-t * 11))
    return out


def snare():
    noise, out, phase = Noise(7), [], 0.0
    n = int(DRUM_RATE * 0.22)
    for i in range(n):
        t = i / DRUM_RATE
        phase += 2 * math.pi * 185 / DRUM_RATE
        tone = 50 * math.sin(phase) * math.exp(-t * 30)
        out.append(tone + 80 * noise.next() * math.exp(-t * 16))
    return out


def hihat():
    noise, out, prev = Noise(99), [], 0.0
    n = int(DRUM_RATE * 0.06)
    for i in range(n):
        t = i / DRUM_RATE
        raw = noise.next()
        out.append(90 * (raw - prev) / 2 * math.exp(-t * 60))  # crude high-pass
        prev = raw
    return out


class Instrument:
    def __init__(self, name, data, volume, pan, relative, loop=False, envelope=None,
                 fadeout=0, vibrato=(0, 0, 0, 0)):
        self.name = name
        self.data = data
        self.volume = volume
        self.pan = pan
        self.relative = relative
        self.loop = loop
        self.envelope = envelope or []
        self.fadeout = fadeout
        self.vibrato = vibrato  # type, sweep, depth, rate


PLUCK = [(0, 64), (6, 50), (30, 36), (90, 14), (160, 0)]
ECHO = [(0, 40), (10, 28), (60, 10), (120, 0)]
ARP = [(0, 44), (40, 30), (90, 0)]
BASS = [(0, 64), (8, 52), (40, 30), (80, 0)]

# A 64-sample cycle at relative note +12 plays C-4 at 8363/32 Hz, about middle C.
INSTRUMENTS = [
    Instrument("pulse lead", cycle("pulse25"), 48, 112, 12, True, PLUCK, 512, (0, 40, 3, 12)),
    Instrument("pulse echo", cycle("pulse25"), 30, 184, 12, True, ECHO, 512),
    Instrument("square arp", cycle("square", amp=70), 30, 72, 12, True, ARP, 512),
    Instrument("triangle bass", cycle("triangle", amp=120), 60, 128, 12, True, BASS, 512),
    Instrument("kick", kick(), 64, 128, 24),
    Instrument("snare", snare(), 44, 140, 24),
    Instrument("hihat", hihat(), 26, 170, 24),
    Instrument("sine pad", cycle("sine", amp=100), 22, 100, 12, True, [(0, 0), (40, 40), (180, 30), (300, 0)], 256),
]
LEAD, ECHO_I, ARP_I, BASS_I, KICK, SNARE, HAT, PAD = range(1, 9)


def instrument_bytes(ins):
    header = bytearray()
    header += struct.pack("<I", 263)
    header += ins.name.encode("ascii")[:22].ljust(22, b"\0")
    header += struct.pack("<BH", 0, 1)          # type, one sample
    header += struct.pack("<I", 40)             # sample header size
    header += bytes(96)                         # every note plays sample 0
    points = bytearray()
    for x, y in ins.envelope[:12]:
        points += struct.pack("<HH", x, y)
    header += points.ljust(48, b"\0")
    header += bytes(48)                         # no panning envelope
    header += struct.pack("<BB", len(ins.envelope), 0)
    header += struct.pack("<BBB", 0, 0, 0)      # volume sustain / loop points
    header += struct.pack("<BBB", 0, 0, 0)      # panning sustain / loop points
    header += struct.pack("<BB", 1 if ins.envelope else 0, 0)
    header += struct.pack("<BBBB", *ins.vibrato)
    header += struct.pack("<H", ins.fadeout)
    header += bytes(263 - len(header))          # reserved up to the declared size

    data = delta8(ins.data)
    loop_type = 1 if ins.loop else 0
    sample = struct.pack("<IIIBbBBbB", len(data), 0, len(data) if ins.loop else 0,
                         ins.volume, 0, loop_type, ins.pan, ins.relative, 0)
    sample += ins.name.encode("ascii")[:22].ljust(22, b"\0")
    return bytes(header) + sample + data


# ---------------------------------------------------------------- the tune

# Chords: root note for the bass and arpeggio, and the arpeggio effect (0xy: +x, +y semitones).
CHORDS = {
    "Am": ("A", 0x37), "F": ("F", 0x47), "C": ("C", 0x47), "G": ("G", 0x47),
    "Em": ("E", 0x37), "E": ("E", 0x47), "Dm": ("D", 0x37),
}

# Melodies: per bar a list of (row, note, length in rows) — the lengths only guide the echo.
MELODY_A1 = [
    [(0, "E5", 4), (4, "A5", 2), (6, "G5", 2), (8, "E5", 4), (12, "D5", 2), (14, "C5", 2)],
    [(0, "C5", 4), (4, "D5", 2), (6, "E5", 2), (8, "F5", 6), (14, "E5", 2)],
    [(0, "E5", 2), (2, "G5", 2), (4, "E5", 2), (6, "C5", 2), (8, "E5", 4), (12, "G5", 4)],
    [(0, "D5", 6), (6, "B4", 2), (8, "D5", 4), (12, "G5", 4)],
]
MELODY_A2 = [
    [(0, "A5", 4), (4, "G5", 2), (6, "E5", 2), (8, "A5", 2), (10, "B5", 2), (12, "C6", 4)],
    [(0, "A5", 4), (4, "F5", 4), (8, "C5", 4), (12, "F5", 4)],
    [(0, "G5", 2), (2, "E5", 2), (4, "C5", 4), (8, "E5", 2), (10, "G5", 2), (12, "C6", 4)],
    [(0, "B5", 6), (6, "A5", 2), (8, "G5", 8)],
]
MELODY_B1 = [
    [(0, "C6", 4), (4, "A5", 4), (8, "F5", 2), (10, "A5", 2), (12, "C6", 4)],
    [(0, "D6", 4), (4, "B5", 4), (8, "G5", 2), (10, "B5", 2), (12, "D6", 4)],
    [(0, "E6", 6), (6, "D6", 2), (8, "B5", 4), (12, "G5", 4)],
    [(0, "A5", 8), (8, "C6", 4), (12, "E6", 4)],
]
MELODY_B2 = [
    [(0, "C6", 2), (2, "A5", 2), (4, "F5", 4), (8, "A5", 4), (12, "C6", 4)],
    [(0, "B5", 2), (2, "D6", 2), (4, "B5", 2), (6, "G5", 2), (8, "D5", 4), (12, "G5", 4)],
    [(0, "E5", 4), (4, "G5", 4), (8, "C6", 8)],
    [(0, "B5", 4), (4, "G#5", 4), (8, "E5", 4), (12, "B4", 4)],
]
MELODY_BREAK = [
    [(0, "E5", 8), (12, "A4", 4)],
    [(0, "C5", 8), (12, "F4", 4)],
    [(0, "G5", 8), (12, "E5", 4)],
    [(0, "D5", 8), (12, "B4", 4)],
]

PROGRESSION_A = ["Am", "F", "C", "G"]
PROGRESSION_B1 = ["F", "G", "Em", "Am"]
PROGRESSION_B2 = ["F", "G", "C", "E"]
PROGRESSION_BREAK = ["Am", "F", "C", "G"]


class Pattern:
    def __init__(self):
        # cell: [note, instrument, volume column, effect, parameter]
        self.cells = [[[0, 0, 0, 0, 0] for _ in range(CHANNELS)] for _ in range(ROWS)]

    def put(self, row, channel, n=0, ins=0, vol=0, eff=0, par=0):
        cell = self.cells[row][channel]
        if n:
            cell[0], cell[1] = n, ins
        if vol:
            cell[2] = vol
        if eff or par:
            cell[3], cell[4] = eff, par

    def packed(self):
        out = bytearray()
        for row in self.cells:
            for n, ins, vol, eff, par in row:
                mask = 0x80
                fields = bytearray()
                for bit, value in ((1, n), (2, ins), (4, vol), (8, eff), (16, par)):
                    if value:
                        mask |= bit
                        fields.append(value)
                out.append(mask)
                out += fields
        return struct.pack("<IBHH", 9, 0, ROWS, len(out)) + bytes(out)


def volume(v):
    """Volume-column 'set volume' (0..64)."""
    return 0x10 + v


def add_melody(p, bars, accent=True):
    for bar, notes in enumerate(bars):
        for row, name, length in notes:
            r = bar * 16 + row
            p.put(r, 0, note(name), LEAD, volume(48 if accent else 40))
            echo = r + 3
            if echo < ROWS:
                p.put(echo, 1, note(name), ECHO_I)


def add_chords(p, progression, arp=True, pad=False):
    for bar, chord in enumerate(progression):
        root, arp_param = CHORDS[chord]
        base = bar * 16
        if arp:
            for row in range(16):
                n = note(root + "4") if row in (0, 8) else 0
                p.put(base + row, 2, n, ARP_I if n else 0, 0, 0x0, arp_param)
        if pad:
            p.put(base, 7, note(root + "4"), PAD)
        # Octave-bouncing bass in eighths, the fifth before the bar ends.
        fifth = (SEMITONES[root] + 7) % 12
        fifth_name = [k for k, v in SEMITONES.items() if v == fifth][0]
        for row in range(0, 16, 2):
            if row == 12:
                n = note(fifth_name + ("2" if fifth > SEMITONES[root] else "3"))
            else:
                n = note(root + ("2" if row % 4 == 0 else "3"))
            p.put(base + row, 3, n, BASS_I)


def add_drums(p, kick=True, fill=False):
    for bar in range(4):
        base = bar * 16
        if kick:
            for row in (0, 8, 10) if bar % 2 else (0, 8):
                p.put(base + row, 4, note("C4"), KICK)
            for row in (4, 12):
                p.put(base + row, 5, note("C4"), SNARE)
        for row in range(0, 16, 2):
            p.put(base + row, 6, note("C4"), HAT, volume(40 if row % 4 == 0 else 24))
    if fill:
        for row in (56, 58, 60, 61, 62, 63):
            p.put(row, 5, note("C4"), SNARE, volume(24 + (row - 56) * 5))


def build_patterns():
    intro = Pattern()
    add_chords(intro, PROGRESSION_A, pad=True)
    add_drums(intro, kick=False)
    for row in (0, 16, 32, 48):
        intro.put(row, 4, note("C4"), KICK)
    add_drums_fill = intro
    for row in (60, 62):
        add_drums_fill.put(row, 5, note("C4"), SNARE, volume(32))

    a1 = Pattern()
    add_melody(a1, MELODY_A1)
    add_chords(a1, PROGRESSION_A)
    add_drums(a1)

    a2 = Pattern()
    add_melody(a2, MELODY_A2)
    add_chords(a2, PROGRESSION_A)
    add_drums(a2, fill=True)

    b1 = Pattern()
    add_melody(b1, MELODY_B1)
    add_chords(b1, PROGRESSION_B1, pad=True)
    add_drums(b1)

    b2 = Pattern()
    add_melody(b2, MELODY_B2)
    add_chords(b2, PROGRESSION_B2, pad=True)
    add_drums(b2, fill=True)

    brk = Pattern()
    add_melody(brk, MELODY_BREAK, accent=False)
    add_chords(brk, PROGRESSION_BREAK, arp=True, pad=True)
    add_drums(brk, kick=False)

    return [intro, a1, a2, b1, b2, brk]


ORDER = [0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 0]
RESTART = 1


def module_bytes():
    patterns = build_patterns()
    out = bytearray()
    out += b"Extended Module: "
    out += b"VEXO theme".ljust(20, b" ")
    out += b"\x1a"
    out += b"FastTracker v2.00".ljust(20, b" ")
    out += struct.pack("<H", 0x0104)
    out += struct.pack("<IHHHHHHHH", 276, len(ORDER), RESTART, CHANNELS, len(patterns),
                       len(INSTRUMENTS), 1, SPEED, BPM)
    out += bytes(ORDER).ljust(256, b"\0")
    for p in patterns:
        out += p.packed()
    for ins in INSTRUMENTS:
        out += instrument_bytes(ins)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make-tune.py OUT.xm\n")
        return 2
    with open(sys.argv[1], "wb") as f:
        f.write(module_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
