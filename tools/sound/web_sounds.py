#!/usr/bin/env python3
"""Encodes the sounds for the web page: each as Ogg Vorbis at the lowest
quality whose decoded copy still passes the level checks.

    python3 tools/sound/web_sounds.py OUT_DIR CACHE_DIR

The desktop plays the effects' WAVs and the music's Ogg; the page downloads its
sounds, so each one goes at the lowest oggenc quality (-1 to 10) whose decoded
output (oggdec) passes make_sounds' checks with their codec-aware limits, and
the set as a whole still passes the mix checks (no clipping however the loudest
cues line up over the music, the hierarchy). The effects are encoded from their
WAVs; the music, compressed already, from its synthesis, so that it is not
compressed twice. The codec's noise rides on the peaks, so a copy whose peak
comes out over its share is encoded again a little quieter, within the level
the checks allow away from the desktop's.

Each result is kept in CACHE_DIR under a hash of the desktop's file, these
tools and the encoder's version: a build encodes only what changed, and the
same input always gives the same bytes. Fails when a cue passes at no quality.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import make_sounds as ms

QUALITIES = list(range(-1, 11))
TRIM_ROUNDS = 4


def encoder_version():
    out = subprocess.run(["oggenc", "--version"], check=True, capture_output=True, text=True).stdout.strip()
    lib = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libvorbisenc2"], capture_output=True, text=True)
    return f"{out}; libvorbisenc {lib.stdout.strip()}"


def encode(wav, ogg, quality, sr):
    # A fixed serial: the same input gives the same bytes.
    resample = ["--resample", str(ms.MIXER_SR)] if sr != ms.MIXER_SR else []
    subprocess.run(["oggenc", "-Q", "-q", str(quality), *resample, "--serial", "1", "-o", str(ogg), str(wav)],
                   check=True)


def candidate(name, x, sr, quality, desktop, tmp):
    """Encodes one cue at one quality, quieter as far as its peak needs; returns
    (path, figures, gain in dB, problems)."""
    cap = ms.WEB_MUSIC_PEAK_CAP if name == "sndMusic" else ms.WEB_PEAK_CAP
    gain = 1.0
    for k in range(TRIM_ROUNDS):
        if k:
            gain *= cap / fig["peak"]
        wav, ogg = tmp / f"{name}.q{quality}.{k}.wav", tmp / f"{name}.q{quality}.{k}.ogg"
        ms.write_wav(wav, x if gain == 1.0 else [v * gain for v in x], sr)
        encode(wav, ogg, quality, sr)
        fig = ms.measure(name, *ms.read_pcm(ogg))
        if fig["peak"] <= cap:
            break
    return ogg, fig, ms.db(gain), ms.cue_problems(fig, desktop)


def choose(name, x, sr, desktop, tmp):
    for quality in QUALITIES:
        ogg, fig, trim, problems = candidate(name, x, sr, quality, desktop, tmp)
        if not problems:
            return ogg, fig, {"quality": quality, "trim_db": round(trim, 3)}
    raise SystemExit(f"web_sounds: {name} fails at every quality: {', '.join(problems)}")


def source(name, make, sr, path):
    """The samples a cue's copy is encoded from."""
    if path.suffix == ".wav":
        pcm, fmt = ms.read_pcm(path)
        return [v / 32767.0 for v in pcm], fmt[2]
    return make(), sr


def make_copy(name, file, kept_ogg, kept_info):
    """Chooses a cue's copy and keeps it, with its figures, in the cache."""
    path = ms.ASSETS / file
    make, sr = next((make, sr) for n, make, sr in ms.CUES if n == name)
    desktop = ms.measure(name, *ms.read_pcm(path))
    x, rate = source(name, make, sr, path)
    with tempfile.TemporaryDirectory() as tmp:
        ogg, fig, choice = choose(name, x, rate, desktop, Path(tmp))
        for old in kept_ogg.parent.glob(f"{name}.*"):
            old.unlink()
        shutil.copyfile(ogg, kept_ogg)
    info = {**choice, "desktop_bytes": path.stat().st_size, "desktop": public(desktop), "ogg": public(fig)}
    kept_info.write_text(json.dumps(info, indent=1) + "\n")


def public(fig):
    return {k: v for k, v in fig.items() if k != "x"}


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    out, cache = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    cache.mkdir(parents=True, exist_ok=True)
    ms.need("oggenc", "vorbis-tools")
    ms.need("oggdec", "vorbis-tools")
    here = Path(__file__).resolve().parent
    recipe = encoder_version().encode()
    for tool in ("web_sounds.py", "make_sounds.py"):
        recipe += (here / tool).read_bytes()
    manifest = json.loads((ms.ASSETS / "sounds.json").read_text())
    kept = {}
    for name, _, _ in ms.CUES:
        key = hashlib.sha256(recipe + (ms.ASSETS / manifest[name]).read_bytes()).hexdigest()[:20]
        kept[name] = (cache / f"{name}.{key}.ogg", cache / f"{name}.{key}.json")
    missing = [name for name, files in kept.items() if not all(f.exists() for f in files)]
    # A few at a time: the machine is shared.
    with ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        for done in [pool.submit(make_copy, name, manifest[name], *kept[name]) for name in missing]:
            done.result()
    figures, rows = {}, []
    for name, _, _ in ms.CUES:
        kept_ogg, kept_info = kept[name]
        info = json.loads(kept_info.read_text())
        shutil.copyfile(kept_ogg, out / f"{name}.ogg")
        figures[name] = info["ogg"]
        rows.append((name, info, kept_ogg.stat().st_size))
    print(f"{'cue':18} {'q':>3} {'trim dB':>8} {'desktop B':>9} {'web B':>6} {'peak dB':>8} {'loud dB':>8}"
          f" {'vs desk':>7} {'start':>6} {'attack':>7} {'end':>6}  (loud: the music's RMS)")
    for name, info, size in rows:
        d, o = info["desktop"], info["ogg"]
        loud = "rms" if name == "sndMusic" else "loud"
        print(f"{name:18} {info['quality']:3d} {info['trim_db']:8.2f} {info['desktop_bytes']:9d} {size:6d}"
              f" {ms.db(o['peak']):8.2f} {ms.db(o[loud]):8.2f} {ms.db(o[loud]) - ms.db(d[loud]):+7.2f}"
              f" {ms.db(o['edge_in']):6.0f} {ms.db(o['attack']):7.1f} {ms.db(o['edge_out']):6.0f}")
    fx = [r for r in rows if r[0] != "sndMusic"]
    print(f"sounds: {sum(r[1]['desktop_bytes'] for r in rows)} bytes on the desktop, {sum(r[2] for r in rows)} on the web"
          f" (the effects {sum(r[1]['desktop_bytes'] for r in fx)} as WAV, {sum(r[2] for r in fx)} as Ogg)")
    lines, ok = ms.mix_problems(figures)
    print("\n".join(lines))
    if not ok:
        raise SystemExit("web_sounds: the web copies fail the mix checks")


if __name__ == "__main__":
    main()
