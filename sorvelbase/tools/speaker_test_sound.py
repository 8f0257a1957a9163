#!/usr/bin/env python3
"""Writes the settings window's speaker-test sound: 1 s of a 440 Hz tone,
16-bit mono PCM at 48 kHz, into every file named on the command line."""
import math
import os
import struct
import sys
import wave

RATE = 48000
FREQUENCY = 440
AMPLITUDE = 0.4 * 32767
FADE = RATE // 100  # 10 ms in and out, so the tone starts and ends without a click


def samples():
    for i in range(RATE):
        envelope = min(1.0, i / FADE, (RATE - 1 - i) / FADE)
        yield int(AMPLITUDE * envelope * math.sin(2 * math.pi * FREQUENCY * i / RATE))


def main(paths):
    data = b"".join(struct.pack("<h", value) for value in samples())
    for path in paths:
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
