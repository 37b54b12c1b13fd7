#!/usr/bin/env python3
"""Records the game's real mix while the bot plays, and reports its levels.

    tools/sound/record_mix.py [--seconds 30] [--out FILE.raw] [--binary build/zindaloo]

The game runs in a window (under xvfb-run when there is no display) with SDL's disk
audio driver, which writes exactly what the mixer sends to the sound card: signed
16-bit stereo at 44,100 Hz. The bot plays for the given time after the intro.
Prints the peak, the number of samples at full scale and the RMS per second.

Then the music alone: the ready screen, where nothing but the music plays, recorded
the same way. The mixer plays every cue at full volume, so a cue reaches the mix at
the loudness of its file (the RMS of its loudest 100 ms); the hierarchy is each cue
against the music as recorded, and the moments (a record, a reward, a lost round)
against the routine cues.

Exits 1 when the mix reaches full scale, a cue is less than 6 dB over the music, or a
moment less than 3 dB over a routine cue.
"""
import argparse
import array
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_sounds  # noqa: E402  (the cue list, the moments and the loudness measure)

RATE, CHANNELS = 44100, 2
FRAME_RATE = 60
INTRO_SECONDS = 4  # the desktop intro before the first round
MUSIC_SECONDS = 10  # of the music alone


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


def record(binary, frames, raw, tmp, bot):
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    cmd = [binary, "--seed", "7", "--save-dir", os.path.join(tmp, "save"), "--frames", str(frames)]
    if bot:
        cmd.insert(1, "--bot")
    if not env.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("no display and no xvfb-run (scripts/setup installs xvfb)")
        cmd = ["xvfb-run", "-a"] + cmd
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pcm = array.array("h")
    pcm.frombytes(Path(raw).read_bytes())
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm


def hierarchy(music_rms):
    """Each cue's loudness as the mixer plays it, against the music in the mix."""
    manifest = json.loads((ROOT / "assets" / "sounds.json").read_text())
    routine, moments = {}, {}
    for name, _, _ in make_sounds.CUES:
        if name == "sndMusic":
            continue
        pcm, fmt = make_sounds.read_pcm(ROOT / "assets" / manifest[name])
        loud = db(make_sounds.loud_rms([v / 32768.0 for v in pcm], sr=fmt[2]))
        (moments if name in make_sounds.MOMENTS else routine)[name] = loud
    print(f"music alone in the mix: RMS {db(music_rms):.1f} dBFS")
    for name, loud in sorted({**routine, **moments}.items(), key=lambda kv: kv[1]):
        kind = "moment" if name in moments else "routine"
        print(f"  {name:18} {kind:8} {loud:6.1f} dBFS, {loud - db(music_rms):5.1f} dB over the music")
    over_music = min(list(routine.values()) + list(moments.values())) - db(music_rms)
    gap = min(moments.values()) - max(routine.values())
    print(f"every cue over the music by {over_music:.1f} dB or more; the moments over the routine cues by "
          f"{gap:.1f} dB or more")
    return over_music >= make_sounds.CUE_OVER_MUSIC_DB and gap >= make_sounds.MOMENT_OVER_ROUTINE_DB


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=30.0, help="seconds of bot play after the intro")
    ap.add_argument("--out", help="keep the raw recording here")
    ap.add_argument("--binary", default=str(ROOT / "build" / "zindaloo"))
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="zl-mix-")
    raw = args.out or os.path.join(tmp, "mix.raw")
    pcm = record(args.binary, int((INTRO_SECONDS + args.seconds) * FRAME_RATE), raw, tmp, bot=True)
    # The ready screen after the intro and the music's start: the music alone.
    quiet = record(args.binary, int((INTRO_SECONDS + 1 + MUSIC_SECONDS) * FRAME_RATE),
                   os.path.join(tmp, "music.raw"), tmp, bot=False)
    shutil.rmtree(tmp, ignore_errors=True)  # a recording asked for with --out is outside it
    peak, clipped, rms, loud = analyse(pcm)
    secs = len(pcm) / (RATE * CHANNELS)
    print(f"recorded {secs:.1f} s of the mix ({args.seconds:.0f} s of bot play after the intro)")
    print(f"peak {peak} ({db(peak / 32768.0):.1f} dBFS), samples at full scale {clipped}, RMS {db(rms):.1f} dBFS")
    print("RMS per second: " + " ".join(f"{db(v):.0f}" for v in loud))
    music = quiet[(INTRO_SECONDS + 1) * RATE * CHANNELS:]
    _, _, music_rms, _ = analyse(music)
    good = hierarchy(music_rms)
    if secs < args.seconds:
        print("the recording is shorter than asked: the game stopped early")
        return 1
    return 1 if clipped or peak >= 32767 or not good else 0


if __name__ == "__main__":
    sys.exit(main())
