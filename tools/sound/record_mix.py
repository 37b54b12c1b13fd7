#!/usr/bin/env python3
"""Records the game's real mix while the bot plays, and reports its levels.

    tools/sound/record_mix.py [--seconds 30] [--out FILE.raw] [--binary build/zindaloo]

The game runs in a window (under xvfb-run when there is no display) with SDL's disk
audio driver, which writes exactly what the mixer sends to the sound card: signed
16-bit stereo at 44,100 Hz. The bot plays for the given time after the intro.
Prints the peak, the number of samples at full scale and the RMS per second;
exits 1 when the mix reaches full scale.
"""
import argparse
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RATE, CHANNELS = 44100, 2
FRAME_RATE = 60
INTRO_SECONDS = 4  # the desktop intro before the first round


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -999.0


def analyse(pcm):
    peak = max((abs(v) for v in pcm), default=0)
    clipped = sum(1 for v in pcm if v >= 32767 or v <= -32767)
    per_sec = RATE * CHANNELS
    loud = []
    for i in range(0, len(pcm) - per_sec + 1, per_sec):
        seg = pcm[i:i + per_sec]
        loud.append(math.sqrt(sum(v * v for v in seg) / per_sec) / 32768.0)
    rms = math.sqrt(sum(v * v for v in pcm) / max(1, len(pcm))) / 32768.0
    return peak, clipped, rms, loud


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=30.0, help="seconds of bot play after the intro")
    ap.add_argument("--out", help="keep the raw recording here")
    ap.add_argument("--binary", default=str(ROOT / "build" / "zindaloo"))
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="zl-mix-")
    raw = args.out or os.path.join(tmp, "mix.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    frames = int((INTRO_SECONDS + args.seconds) * FRAME_RATE)
    cmd = [args.binary, "--bot", "--seed", "7", "--save-dir", os.path.join(tmp, "save"), "--frames", str(frames)]
    if not env.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("no display and no xvfb-run (scripts/setup installs xvfb)")
        cmd = ["xvfb-run", "-a"] + cmd
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    pcm = array.array("h")
    pcm.frombytes(Path(raw).read_bytes())
    if sys.byteorder == "big":
        pcm.byteswap()
    shutil.rmtree(tmp, ignore_errors=True)  # a recording asked for with --out is outside it
    peak, clipped, rms, loud = analyse(pcm)
    secs = len(pcm) / (RATE * CHANNELS)
    print(f"recorded {secs:.1f} s of the mix ({args.seconds:.0f} s of bot play after the intro)")
    print(f"peak {peak} ({db(peak / 32768.0):.1f} dBFS), samples at full scale {clipped}, RMS {db(rms):.1f} dBFS")
    print("RMS per second: " + " ".join(f"{db(v):.0f}" for v in loud))
    if secs < args.seconds:
        print("the recording is shorter than asked: the game stopped early")
        return 1
    return 1 if clipped or peak >= 32767 else 0


if __name__ == "__main__":
    sys.exit(main())
