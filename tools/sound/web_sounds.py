#!/usr/bin/env python3
"""Encodes the sound effects for the web page: each WAV as Ogg Vorbis at the
lowest quality whose decoded copy still passes the level checks.

    python3 tools/sound/web_sounds.py OUT_DIR CACHE_DIR

The desktop plays the WAVs; the page downloads its sounds, so each one goes at
the lowest oggenc quality (-1 to 10) whose decoded output (oggdec) passes
make_sounds' checks with their codec-aware limits, and the set as a whole still
passes the mix checks (no clipping however the loudest cues line up, the
hierarchy over the music). The codec's noise rides on the peaks, so a copy
whose peak comes out over its cap is encoded again a little quieter, within
the level the checks allow away from its WAV.

Each result is kept in CACHE_DIR under a hash of the WAV, these tools and the
encoder's version: a build encodes only what changed, and the same WAV always
gives the same bytes. Fails when a cue passes at no quality.
"""

import hashlib
import json
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import make_sounds as ms

QUALITIES = list(range(-1, 11))
TRIM_ROUNDS = 4


def encoder_version():
    out = subprocess.run(["oggenc", "--version"], check=True, capture_output=True, text=True).stdout.strip()
    lib = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libvorbisenc2"], capture_output=True, text=True)
    return f"{out}; libvorbisenc {lib.stdout.strip()}"


def encode(wav, ogg, quality):
    # A fixed serial: the same input gives the same bytes.
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", str(ogg), str(wav)], check=True)


def scaled_wav(src, dst, gain):
    pcm, fmt = ms.read_pcm(src)
    ms.write_wav(dst, [v / 32767.0 * gain for v in pcm], fmt[2])


def candidate(name, wav, quality, wav_fig, tmp):
    """Encodes one cue at one quality, quieter as far as its peak needs; returns
    (path, figures, gain in dB, problems)."""
    cap = ms.WEB_PEAK_CAP
    gain = 1.0
    src = wav
    for k in range(TRIM_ROUNDS):
        ogg = tmp / f"{name}.q{quality}.{k}.ogg"
        encode(src, ogg, quality)
        fig = ms.measure(name, *ms.read_pcm(ogg))
        if fig["peak"] <= cap:
            break
        gain *= cap / fig["peak"]
        src = tmp / f"{name}.q{quality}.{k + 1}.wav"
        scaled_wav(wav, src, gain)
    return ogg, fig, ms.db(gain), ms.cue_problems(fig, wav_fig)


def choose(name, wav, tmp):
    wav_fig = ms.measure(name, *ms.read_pcm(wav))
    for quality in QUALITIES:
        ogg, fig, trim, problems = candidate(name, wav, quality, wav_fig, tmp)
        if not problems:
            return ogg, fig, {"quality": quality, "trim_db": round(trim, 3)}, wav_fig
    raise SystemExit(f"web_sounds: {name} fails at every quality: {', '.join(problems)}")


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
    figures, rows = {}, []
    for name, _, _ in ms.CUES:
        src = ms.ASSETS / manifest[name]
        if src.suffix != ".wav":
            # Compressed already (the music): shipped as it is.
            figures[name] = ms.measure(name, *ms.read_pcm(src))
            continue
        key = hashlib.sha256(recipe + src.read_bytes()).hexdigest()[:20]
        kept_ogg, kept_info = cache / f"{name}.{key}.ogg", cache / f"{name}.{key}.json"
        if not (kept_ogg.exists() and kept_info.exists()):
            with tempfile.TemporaryDirectory() as tmp:
                ogg, fig, choice, wav_fig = choose(name, src, Path(tmp))
                for old in cache.glob(f"{name}.*"):
                    old.unlink()
                shutil.copyfile(ogg, kept_ogg)
            info = {**choice, "wav_bytes": src.stat().st_size, "wav": public(wav_fig), "ogg": public(fig)}
            kept_info.write_text(json.dumps(info, indent=1) + "\n")
        info = json.loads(kept_info.read_text())
        shutil.copyfile(kept_ogg, out / f"{name}.ogg")
        figures[name] = info["ogg"]
        rows.append((name, info, kept_ogg.stat().st_size))
    print(f"{'cue':18} {'q':>3} {'trim dB':>8} {'wav B':>7} {'ogg B':>6} {'peak dB':>8} {'loud dB':>8}"
          f" {'vs wav':>7} {'start':>6} {'attack':>7} {'end':>6}")
    for name, info, size in rows:
        w, o = info["wav"], info["ogg"]
        print(f"{name:18} {info['quality']:3d} {info['trim_db']:8.2f} {info['wav_bytes']:7d} {size:6d}"
              f" {ms.db(o['peak']):8.2f} {ms.db(o['loud']):8.2f} {ms.db(o['loud']) - ms.db(w['loud']):+7.2f}"
              f" {ms.db(o['edge_in']):6.0f} {ms.db(o['attack']):7.1f} {ms.db(o['edge_out']):6.0f}")
    print(f"effects: {sum(r[1]['wav_bytes'] for r in rows)} bytes as WAV, {sum(r[2] for r in rows)} as Ogg")
    lines, ok = ms.mix_problems(figures)
    print("\n".join(lines))
    if not ok:
        raise SystemExit("web_sounds: the web copies fail the mix checks")


if __name__ == "__main__":
    main()
