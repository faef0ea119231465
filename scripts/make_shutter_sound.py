#!/usr/bin/python3
"""Synthesises resources/data/camera.wav: the two clicks of a shutter, each a burst of noise over a short ring."""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
LENGTH = 0.22  # seconds
CLICKS = [(0.005, 0.9, 2100, 0.010), (0.030, 0.25, 900, 0.020), (0.095, 0.7, 1500, 0.016)]  # start, level, pitch, decay


def sample(time, noise):
    total = 0
    for start, level, pitch, decay in CLICKS:
        if (age := time - start) >= 0:
            total += level * math.exp(-age / decay) * (0.6 * noise + 0.4 * math.sin(2 * math.pi * pitch * age))
    return round(20000 * total)


def main():
    noise = random.Random(1)
    samples = [sample(i / RATE, noise.uniform(-1, 1)) for i in range(int(RATE * LENGTH))]
    with wave.open(str(Path(__file__).resolve().parents[1] / "resources/data/camera.wav"), "wb") as sound:
        sound.setparams((1, 2, RATE, 0, "NONE", ""))
        sound.writeframes(struct.pack(f"<{len(samples)}h", *samples))


if __name__ == "__main__":
    main()
