#!/usr/bin/env python3
"""Synthesizes every Zindaloo sound effect and the background loop.

    python3 tools/sound/make_sounds.py           # writes assets/sounds/ (the effects as .wav, the music as .ogg) + assets/sounds.json
    python3 tools/sound/make_sounds.py sndCoin   # regenerate only the named cues
    python3 tools/sound/make_sounds.py --check   # reads them back, prints levels, fails on problems
    python3 tools/sound/make_sounds.py sndMusic --stems   # per-part levels while balancing the tune

Everything is built from oscillators, noise, envelopes and filters. Each cue
draws noise from its own seeded generator, so reruns give byte-identical files
and changing one cue never shifts the noise of another.
"""

import array
import contextlib
import io
import json
import math
import random
import shutil
import subprocess
import tempfile
import sys
import wave
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
OUT_DIR = ASSETS / "sounds"

SR = 44100        # effects
MUSIC_SR = 22050  # synthesis rate of the loop; oggenc resamples it to the mixer's rate
MIXER_SR = 44100  # what the game's mixer runs at: nothing is resampled at start-up
TAU = 2.0 * math.pi
SEED = 20240607

# Levels. Cues overlap freely (a jump, a coin and the rope slap often land in the same
# frame, over the music), and the mixer simply adds them at full volume, so each one
# leaves room for the others: the three loudest effects at their peak caps plus the music
# at its cap stay under full scale however they line up. The mix has a hierarchy: the
# moments (a new record, a reward, a lost round) stand 3.5 dB over the routine cues, and
# every cue stands at least 6 dB over the music.
FX_LOUD_DB = -21.5       # a routine effect: RMS of its loudest 100 ms
FX_MOMENT_LOUD_DB = -18.0
FX_LOUD_SPAN = 0.1
FX_PEAK_CAP_DB = -14.0
FX_MOMENT_PEAK_CAP_DB = -11.0
MOMENTS = ("sndRecord", "sndReward", "sndLose", "sndLoseHat", "sndLoseCharacter")
MOMENT_OVER_ROUTINE_DB = 3.0
CUE_OVER_MUSIC_DB = 6.0
MUSIC_RMS_DB = -29.0     # well under every cue
MUSIC_PEAK_CAP_DB = -17.0
TAIL_QUIET_DB = -30.0    # the last 20 ms of an effect, relative to its loudest 100 ms
STEM_REPORT = "--stems" in sys.argv


def rng_for(name):
    return random.Random(SEED ^ zlib.crc32(name.encode()))


def secs(t, sr=SR):
    return int(round(t * sr))


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ----------------------------------------------------------------------------
# Building blocks
# ----------------------------------------------------------------------------

def zeros(n):
    return [0.0] * n


def add_into(dst, src, offset=0, gain=1.0, wrap=False):
    """Mixes src into dst at offset. With wrap, anything past the end lands at the start
    (used by the music so ringing tails carry over the loop point)."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(offset + i) % n] += v * gain
    else:
        start = max(0, -offset)
        stop = min(len(src), n - offset)
        for i in range(start, stop):
            dst[offset + i] += src[i] * gain


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def phase_track(n, freq, sr=SR, phase=0.0):
    """Running phase (in cycles, wrapped to [0,1)) and per-sample increment for a
    constant or time-varying frequency; keeps phase continuous across pitch jumps."""
    f_of = freq if callable(freq) else (lambda _t: freq)
    ph = [0.0] * n
    dts = [0.0] * n
    p = phase
    for i in range(n):
        dt = f_of(i / sr) / sr
        ph[i] = p
        dts[i] = dt
        p += dt
        p -= math.floor(p)
    return ph, dts


def _blep(t, dt):
    # Polynomial band-limited step: rounds off the saw/square edges so high notes don't alias.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def w_sine(ph, _dts=None, harmonics=((1, 1.0),)):
    return [sum(a * math.sin(TAU * k * p) for k, a in harmonics) for p in ph]


def w_saw(ph, dts):
    return [2.0 * p - 1.0 - _blep(p, dt) for p, dt in zip(ph, dts)]


def w_square(ph, dts, pw=0.5):
    out = []
    dc = 2.0 * pw - 1.0
    for p, dt in zip(ph, dts):
        v = 1.0 if p < pw else -1.0
        v += _blep(p, dt)
        v -= _blep((p + 1.0 - pw) % 1.0, dt)
        out.append(v - dc)
    return out


def w_tri(ph, _dts=None):
    # Starts at zero and rises, like a sine.
    out = []
    for p in ph:
        q = (p + 0.25) % 1.0
        out.append(4.0 * abs(q - 0.5) - 1.0)
    return out


def env_fn(n, fn, sr=SR):
    return [fn(i / sr) for i in range(n)]


def env_points(n, points, sr=SR):
    """Piecewise-linear envelope through (time, level) points; holds the last level."""
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / sr
        while j + 1 < len(points) and points[j + 1][0] <= t:
            j += 1
        t0, v0 = points[j]
        if j + 1 < len(points):
            t1, v1 = points[j + 1]
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            out[i] = v0 + (v1 - v0) * max(0.0, min(1.0, u))
        else:
            out[i] = v0
    return out


def env_perc(n, attack, decay, sr=SR):
    """Linear attack, then exponential decay with time constant `decay`."""
    out = [0.0] * n
    a = max(1, int(attack * sr))
    k = math.exp(-1.0 / (decay * sr))
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = level
            level *= k
    return out


def lowpass(x, cutoff, sr=SR):
    """One-pole lowpass; cutoff may be a function of time."""
    c_of = cutoff if callable(cutoff) else (lambda _t: cutoff)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        a = 1.0 - math.exp(-TAU * c_of(i / sr) / sr)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff, sr=SR):
    a = math.exp(-TAU * cutoff / sr)
    out = [0.0] * len(x)
    px = py = 0.0
    for i, v in enumerate(x):
        py = a * (py + v - px)
        px = v
        out[i] = py
    return out


def bandpass(x, center, q, sr=SR, step=8):
    """RBJ band-pass (0 dB peak). center/q may vary over time; coefficients are
    refreshed every `step` samples, direct form I so changes don't blow up."""
    c_of = center if callable(center) else (lambda _t: center)
    q_of = q if callable(q) else (lambda _t: q)
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % step == 0:
            t = i / sr
            w = TAU * min(c_of(t), 0.45 * sr) / sr
            alpha = math.sin(w) / (2.0 * q_of(t))
            a0 = 1.0 + alpha
            b0 = alpha / a0
            b2 = -alpha / a0
            a1 = -2.0 * math.cos(w) / a0
            a2 = (1.0 - alpha) / a0
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def svf_lowpass(x, cutoff, damping, sr=SR):
    """Resonant state-variable lowpass (the 'wah' and brass filter). Cutoff may vary."""
    c_of = cutoff if callable(cutoff) else (lambda _t: cutoff)
    low = band = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        f = 2.0 * math.sin(math.pi * min(c_of(i / sr), sr / 7.0) / sr)
        # two passes per sample keep it stable at high cutoffs
        for _ in range(2):
            low += 0.5 * f * band
            high = v - low - damping * band
            band += 0.5 * f * high
        out[i] = low
    return out


def bell(freq, dur, partials, sr=SR, attack=0.0015, detune=0.0):
    """Sum of exponentially decaying sine partials: (ratio, amp, decay_seconds)."""
    n = secs(dur, sr)
    out = [0.0] * n
    for ratio, amp, dec in partials:
        f = freq * ratio + detune
        if f >= 0.45 * sr:
            continue
        w = TAU * f / sr
        k = math.exp(-1.0 / (dec * sr))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    a_n = max(1, int(attack * sr))
    for i in range(min(a_n, n)):
        out[i] *= i / a_n
    return out


def sparkles(dur, count, t_from, t_to, rng, level=0.15, lo=4500.0, hi=8500.0, sr=SR):
    """Tiny high pings scattered in time, thinning out toward the end."""
    out = zeros(secs(dur, sr))
    for _ in range(count):
        u = rng.random() ** 1.6
        t0 = t_from + (t_to - t_from) * u
        f = rng.uniform(lo, hi)
        ping = bell(f, 0.06, [(1.0, 1.0, 0.012)], sr, attack=0.0008)
        add_into(out, ping, secs(t0, sr), level * rng.uniform(0.5, 1.0) * (1.0 - 0.6 * u))
    return out


def fade_edges(x, fade_in, fade_out, sr=SR):
    n_in = min(len(x), max(1, int(fade_in * sr)))
    n_out = min(len(x), max(1, int(fade_out * sr)))
    for i in range(n_in):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(n_out):
        x[len(x) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return x


def loud_rms(x, span=FX_LOUD_SPAN, sr=SR):
    """RMS of the loudest `span` seconds (the whole sound when shorter): how loud a short
    cue sounds, without its decaying tail pulling the figure down."""
    w = min(len(x), max(1, int(span * sr)))
    sq = [v * v for v in x]
    acc = sum(sq[:w])
    best = acc
    for i in range(w, len(x)):
        acc += sq[i] - sq[i - w]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / w)


def whole_rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x))


def limit(x, cap, knee=0.6):
    """Memoryless soft limiter: untouched below knee x cap, rounded off towards cap above."""
    t = knee * cap
    room = cap - t
    out = []
    for v in x:
        a = abs(v)
        if a > t:
            a = t + room * math.tanh((a - t) / room)
        out.append(a if v >= 0 else -a)
    return out


def level(x, rms_db, cap_db, measure):
    """Scales x to the target loudness, rounding off peaks above the cap; the few
    rounds converge because limiting only ever removes a little energy."""
    target, cap = 10.0 ** (rms_db / 20.0), 10.0 ** (cap_db / 20.0)
    for _ in range(8):
        g = target / (measure(x) or 1.0)
        x = [v * g for v in x]
        if max(abs(v) for v in x) <= cap:
            break
        x = limit(x, cap)
    return x


def finish_fx(x, fade_in=0.002, moment=False):
    """The closing fade only smooths the last sample to zero: each cue is long enough for its own
    envelope to have died away by then (--check measures the tail). A moment of the game
    (moment=True) sits louder than the routine cues."""
    x = highpass(x, 20.0)  # strips DC left by sweeps and asymmetric waves
    x = fade_edges(x, fade_in, min(0.04, 0.3 * len(x) / SR))
    if moment:
        return level(x, FX_MOMENT_LOUD_DB, FX_MOMENT_PEAK_CAP_DB, loud_rms)
    return level(x, FX_LOUD_DB, FX_PEAK_CAP_DB, loud_rms)


def write_wav(path, x, sr):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in x))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


# ----------------------------------------------------------------------------
# Effects
# ----------------------------------------------------------------------------

def snd_jump():
    rng = rng_for("sndJump")
    n = secs(0.2)

    def f(t):
        rise = 280.0 * 3.0 ** (min(t, 0.13) / 0.13)
        wobble = 1.0 + 0.06 * math.sin(TAU * 26.0 * t) * math.exp(-t / 0.07)  # spring wobble
        return rise * wobble

    ph, _ = phase_track(n, f)
    tone = w_sine(ph, harmonics=((1, 1.0), (2, 0.32), (3, 0.12)))
    amp = env_fn(n, lambda t: min(1.0, t / 0.004) * (1.0 if t < 0.03 else math.exp(-(t - 0.03) / 0.055)))
    x = mul(tone, amp)
    # a soft foot push under the pluck
    push = mul(lowpass(noise(secs(0.012), rng), 2500.0), env_perc(secs(0.012), 0.0005, 0.003))
    add_into(x, push, 0, 0.5)
    return finish_fx(lowpass(x, 6000.0))


def snd_rope_turn():
    """The rope slapping the ground at the bottom of its swing: the slap is the first
    thing heard, so the cue lands on the frame of the pass, and the air it pushed
    trails off after it."""
    rng = rng_for("sndRopeTurn")
    dur = 0.15
    n = secs(dur)
    x = zeros(n)
    ph, _ = phase_track(n, lambda t: 90.0 + 140.0 * math.exp(-t / 0.012))
    add_into(x, mul(w_sine(ph), env_perc(n, 0.0008, 0.03)), 0, 1.0)            # thump
    add_into(x, mul(lowpass(noise(n, rng), 1800.0), env_perc(n, 0.0003, 0.01)), 0, 0.9)  # slap
    whoosh = bandpass(noise(n, rng), lambda t: 2600.0 - 1900.0 * min(t, 0.1) / 0.1, 1.1)
    add_into(x, mul(whoosh, env_perc(n, 0.004, 0.03)), 0, 1.2)                 # air behind it
    return finish_fx(lowpass(x, 4000.0), fade_in=0.0003)


def snd_coin():
    n, split = secs(0.3), 0.065
    ph, dts = phase_track(n, lambda t: 987.77 if t < split else 1318.51)  # B5 -> E6
    tone = [0.5 * q + 0.55 * s for q, s in zip(w_square(ph, dts), w_sine(ph))]

    def amp(t):
        if t < split:
            return 0.7 * min(1.0, t / 0.002)
        u = t - split
        return (0.7 + 0.3 * min(1.0, u / 0.002)) * math.exp(-u / 0.065)

    return finish_fx(lowpass(mul(tone, env_fn(n, amp)), 7000.0))


GLOCK = ((1.0, 1.0, 0.22), (2.76, 0.28, 0.07), (5.4, 0.1, 0.03))


def snd_diamond():
    rng = rng_for("sndDiamond")
    dur = 0.8
    x = zeros(secs(dur))
    for k, m in enumerate((84, 88, 91, 95, 96, 100, 103)):  # C6 E6 G6 B6 C7 E7 G7
        t0 = k * 0.045
        add_into(x, bell(midi_hz(m), dur - t0, GLOCK), secs(t0), 0.8 - 0.05 * k)
    add_into(x, sparkles(dur, 16, 0.08, 0.55, rng, 0.18), 0)
    shimmer = env_fn(len(x), lambda t: 1.0 - 0.2 * min(1.0, max(0.0, t - 0.25) / 0.1) * (0.5 + 0.5 * math.sin(TAU * 13.0 * t)))
    return finish_fx(mul(x, shimmer))


def snd_tick():
    rng = rng_for("sndTick")
    n = secs(0.06)
    x = zeros(n)
    for f, a, d in ((2600.0, 0.8, 0.004), (4300.0, 0.4, 0.0025), (1300.0, 0.3, 0.007)):
        add_into(x, bell(f, 0.05, [(1.0, a, d)], attack=0.0003))
    add_into(x, mul(highpass(noise(n, rng), 3000.0), env_perc(n, 0.0002, 0.001)), 0, 0.5)
    return finish_fx(x, fade_in=0.0005)


def snd_oink():
    rng = rng_for("sndOink")
    dur = 0.36
    n = secs(dur)
    jitter = [0.0]
    for _ in range(n - 1):
        jitter.append(jitter[-1] * 0.999 + rng.uniform(-1, 1) * 0.002)

    def f0(t):
        if t < 0.06:
            return 150.0 + 60.0 * t / 0.06
        return 210.0 * (130.0 / 210.0) ** min(1.0, (t - 0.06) / 0.24)

    ph, dts = phase_track(n, lambda t: f0(t) * (1.0 + jitter[min(n - 1, int(t * SR))]))
    src = w_saw(ph, dts)
    # every other glottal pulse louder: the rough, grunty subharmonic of a snout
    sub, _ = phase_track(n, lambda t: f0(t) * 0.5)
    src = [v * (1.0 + 0.45 * math.sin(TAU * p)) for v, p in zip(src, sub)]

    def glide(a, b, t0, t1):
        return lambda t: a + (b - a) * max(0.0, min(1.0, (t - t0) / (t1 - t0)))

    f1 = glide(650.0, 330.0, 0.05, 0.3)
    f2_a, f2_b = glide(950.0, 1900.0, 0.04, 0.16), glide(1900.0, 1300.0, 0.16, 0.32)
    x = zeros(n)
    add_into(x, bandpass(src, f1, 4.0), 0, 1.0)
    add_into(x, bandpass(src, lambda t: f2_a(t) if t < 0.16 else f2_b(t), 6.0), 0, 0.6)
    add_into(x, bandpass(src, 2700.0, 8.0), 0, 0.2)
    add_into(x, lowpass(src, 400.0), 0, 0.35)  # nasal body
    amp = env_points(n, [(0.0, 0.0), (0.02, 1.0), (0.2, 0.9), (0.29, 0.55), (0.31, 0.12), (dur, 0.0)])
    x = mul(x, amp)
    # the "k" at the end
    k_n = secs(0.02)
    k = mul(bandpass(noise(k_n, rng), 2400.0, 2.0), env_perc(k_n, 0.001, 0.005))
    add_into(x, k, secs(0.305), 0.25)
    return finish_fx(x)


def snd_lose():
    dur = 0.88
    n = secs(dur)
    notes = ((0.00, 0.17, 67), (0.19, 0.17, 66), (0.38, 0.17, 65), (0.57, 0.31, 64))  # G4 F#4 F4 E4
    last_t0 = notes[-1][0]

    def note_at(t):
        for t0, d, m in reversed(notes):
            if t >= t0:
                return t0, d, m
        return notes[0]

    def f(t):
        t0, _, m = note_at(t)
        hz = midi_hz(m)
        if t0 == last_t0:
            u = t - t0
            hz *= 1.0 + 0.018 * math.sin(TAU * 5.5 * u) * min(1.0, u / 0.08)
            hz *= 2.0 ** (-1.5 * max(0.0, u - 0.14) / 12.0 / 0.17)  # sag as it dies
        return hz

    def amp(t):
        t0, d, _ = note_at(t)
        u = t - t0
        if u > d:
            return 0.0
        level = min(1.0, u / 0.025) * min(1.0, (d - u) / 0.035)
        if t0 == last_t0 and u > 0.15:
            level *= math.exp(-(u - 0.15) / 0.1)  # the last "waaah" runs out of breath
        return level

    def cutoff(t):
        t0, d, _ = note_at(t)
        u = t - t0
        if t0 == last_t0:
            wah = 0.5 - 0.5 * math.cos(TAU * 3.6 * u)
            return 380.0 + 1500.0 * wah * math.exp(-u / 0.25)
        return 380.0 + 1700.0 * math.sin(math.pi * min(1.0, u / d)) ** 1.5

    ph, dts = phase_track(n, f)
    src = [s + 0.3 * q for s, q in zip(w_saw(ph, dts), w_square(ph, dts))]
    x = mul(svf_lowpass(src, cutoff, 0.45), env_fn(n, amp))
    return finish_fx(x, moment=True)


def jingle(out, t0, strength, rng, hits=9, spread=0.045, sr=SR):
    """One shake of a bunch of small sleigh bells."""
    for _ in range(hits):
        th = t0 + rng.uniform(0.0, spread)
        base = rng.choice((3900.0, 4650.0, 5400.0, 6200.0, 7100.0))
        ring = bell(base, 0.12, [(1.0, 1.0, 0.04), (1.52, 0.5, 0.028), (2.3, 0.3, 0.018)], sr, attack=0.0005)
        add_into(out, ring, secs(th, sr), strength * rng.uniform(0.35, 1.0))
        cn = secs(0.004, sr)
        click = mul(highpass(noise(cn, rng), 4000.0, sr), env_perc(cn, 0.0002, 0.001, sr))
        add_into(out, click, secs(th, sr), strength * 0.5)


def snd_lose_hat():
    rng = rng_for("sndLoseHat")
    dur = 1.0
    x = zeros(secs(dur))
    soft_bell = ((1.0, 1.0, 0.25), (2.0, 0.25, 0.09), (3.0, 0.08, 0.05), (4.1, 0.05, 0.03))
    for t0, m in ((0.0, 79), (0.16, 78), (0.32, 77)):  # G5 F#5 F5, mirroring the wah-wah
        add_into(x, bell(midi_hz(m), 0.4, soft_bell), secs(t0), 0.8)
        jingle(x, t0, 0.12, rng)
    # last bell sags a little, like it gave up
    t0 = 0.48
    m_n = secs(dur - t0)
    ph, _ = phase_track(m_n, lambda t: midi_hz(76) * 2.0 ** (-1.2 * min(1.0, t / 0.35) / 12.0))
    tone = w_sine(ph, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)))
    add_into(x, mul(tone, env_perc(m_n, 0.002, 0.2)), secs(t0), 0.85)
    for k, s in enumerate((0.16, 0.1, 0.06)):
        jingle(x, t0 + k * 0.1, s, rng, hits=11, spread=0.06)
    return finish_fx(x, moment=True)


def snd_lose_character():
    dur = 0.86
    n = secs(dur)
    x = zeros(n)
    for t0, m in ((0.0, 86), (0.08, 81), (0.16, 74)):  # D6 A5 D5 bleeps
        bn = secs(0.06)
        ph, dts = phase_track(bn, midi_hz(m))
        env = env_points(bn, [(0.0, 0.0), (0.003, 1.0), (0.055, 1.0), (0.06, 0.0)])
        add_into(x, mul(w_square(ph, dts), env), secs(t0), 0.5)

    t0, span = 0.25, dur - 0.25
    pn = secs(span)
    ph, dts = phase_track(pn, lambda t: 420.0 * (38.0 / 420.0) ** ((t / span) ** 0.7))
    wave_ = w_square(ph, dts, 0.3)
    ring = env_fn(pn, lambda t: 0.6 + 0.4 * math.sin(TAU * (55.0 - 35.0 * t / span) * t))
    wave_ = mul(wave_, ring)
    # sample-and-hold that gets coarser as the power drains: the digital "crunch"
    crushed = [0.0] * pn
    for i in range(pn):
        hold = 1 + int(9 * i / pn)
        crushed[i] = wave_[i - i % hold]
    crushed = svf_lowpass(crushed, lambda t: 5000.0 * (400.0 / 5000.0) ** (t / span), 1.0)
    amp = env_fn(pn, lambda t: min(1.0, t / 0.01) * (1.0 if t < 0.6 * span else max(0.0, 1.0 - (t - 0.6 * span) / (0.4 * span))))
    add_into(x, mul(crushed, amp), secs(t0), 0.9)
    return finish_fx(lowpass(x, 7000.0), moment=True)


def brass(freq, dur, sr=SR, vibrato=False, detune_cents=0.0):
    n = secs(dur + 0.06, sr)
    hz = freq * 2.0 ** (detune_cents / 1200.0)

    def f(t):
        if vibrato and t > 0.12:
            return hz * (1.0 + 0.007 * math.sin(TAU * 5.5 * (t - 0.12)) * min(1.0, (t - 0.12) / 0.1))
        return hz

    ph, dts = phase_track(n, f, sr)
    src = [s + 0.4 * q for s, q in zip(w_saw(ph, dts), w_square(ph, dts, 0.35))]
    cutoff = lambda t: 700.0 + 3300.0 * min(1.0, t / 0.03) * (0.55 + 0.45 * math.exp(-t / 0.08))
    y = svf_lowpass(src, cutoff, 0.9, sr)
    amp = env_points(n, [(0.0, 0.0), (0.012, 1.0), (0.06, 0.85), (dur, 0.8), (dur + 0.05, 0.0)], sr)
    return mul(y, amp)


def snd_record():
    rng = rng_for("sndRecord")
    dur = 1.25
    x = zeros(secs(dur))
    # da-da-da-daaa, da-daaaaa
    for t0, d, m in ((0.0, 0.09, 67), (0.1, 0.09, 72), (0.2, 0.09, 76), (0.3, 0.22, 79), (0.54, 0.09, 76)):
        add_into(x, brass(midi_hz(m), d), secs(t0), 0.6)
    last = 0.64
    hold = dur - last - 0.12
    for m, g, dc in ((79, 0.6, 0.0), (76, 0.4, 3.0), (72, 0.35, -3.0)):  # C major, G on top
        add_into(x, brass(midi_hz(m), hold, vibrato=True, detune_cents=dc), secs(last), g)
    add_into(x, bell(midi_hz(96), 0.55, GLOCK), secs(last), 0.25)
    wn = secs(0.5)
    wash = mul(highpass(noise(wn, rng), 5000.0), env_perc(wn, 0.004, 0.16))
    add_into(x, wash, secs(last), 0.12)
    bn = secs(0.3)
    ph, _ = phase_track(bn, lambda t: 50.0 + 60.0 * math.exp(-t / 0.02))
    add_into(x, mul(w_sine(ph), env_perc(bn, 0.002, 0.09)), secs(last), 0.45)
    return finish_fx(x, moment=True)


def snd_press():
    rng = rng_for("sndPress")
    n = secs(0.08)
    ph, _ = phase_track(n, lambda t: 160.0 + 300.0 * math.exp(-t / 0.008))
    x = mul(w_sine(ph), env_perc(n, 0.0008, 0.014))
    add_into(x, mul(lowpass(noise(n, rng), 2000.0), env_perc(n, 0.0003, 0.003)), 0, 0.3)
    return finish_fx(lowpass(x, 3500.0), fade_in=0.001)


def snd_click():
    rng = rng_for("sndClick")
    n = secs(0.05)
    ph, _ = phase_track(n, lambda t: 1650.0 + 400.0 * math.exp(-t / 0.004))
    x = mul(w_sine(ph), env_perc(n, 0.0005, 0.006))
    add_into(x, bell(3900.0, 0.05, [(1.0, 0.35, 0.003)], attack=0.0004))
    add_into(x, mul(highpass(noise(n, rng), 3000.0), env_perc(n, 0.0002, 0.0008)), 0, 0.3)
    return finish_fx(x, fade_in=0.0008)


def snd_buy():
    rng = rng_for("sndBuy")
    dur = 0.85
    x = zeros(secs(dur))
    # "ka": drawer clack
    cn = secs(0.05)
    add_into(x, mul(bandpass(noise(cn, rng), 1200.0, 2.0), env_perc(cn, 0.0005, 0.012)), 0, 0.9)
    ph, _ = phase_track(cn, lambda t: 90.0 + 90.0 * math.exp(-t / 0.01))
    add_into(x, mul(w_sine(ph), env_perc(cn, 0.001, 0.02)), 0, 0.6)
    add_into(x, mul(bandpass(noise(cn, rng), 2200.0, 3.0), env_perc(cn, 0.0005, 0.008)), secs(0.03), 0.6)
    # "ching": two bright bells a fourth apart, each with a slightly detuned twin for shimmer
    t0 = 0.07
    metal = ((1.0, 1.0, 0.3), (2.32, 0.35, 0.12), (4.25, 0.15, 0.05))
    for m, g in ((95, 0.55), (100, 0.45)):  # B6, E7
        add_into(x, bell(midi_hz(m), dur - t0, metal), secs(t0), g)
        add_into(x, bell(midi_hz(m), dur - t0, metal, detune=6.0), secs(t0), g * 0.35)
    hn = secs(0.06)
    add_into(x, mul(highpass(noise(hn, rng), 5000.0), env_perc(hn, 0.001, 0.02)), secs(t0), 0.3)
    add_into(x, sparkles(dur, 10, 0.12, 0.45, rng, 0.15), 0)
    return finish_fx(x)


def snd_reward():
    rng = rng_for("sndReward")
    dur = 1.5
    x = zeros(secs(dur))

    def celesta(dec):
        return ((1.0, 1.0, dec), (2.0, 0.25, dec * 0.4), (3.0, 0.08, dec * 0.25))

    for k, m in enumerate((72, 76, 79, 84, 88)):  # C5 E5 G5 C6 E6 run
        t0 = k * 0.08
        add_into(x, bell(midi_hz(m), dur - t0, celesta(0.3)), secs(t0), 0.55)
    t0 = 0.44
    chord = zeros(secs(dur - t0))
    for m in (84, 88, 91, 96):  # C6 E6 G6 C7
        add_into(chord, bell(midi_hz(m), dur - t0, celesta(0.45)), 0, 0.4 if m < 96 else 0.25)
    vibes = env_fn(len(chord), lambda t: 1.0 - 0.18 * (0.5 - 0.5 * math.cos(TAU * 6.0 * t)))
    add_into(x, mul(chord, vibes), secs(t0))
    add_into(x, sparkles(dur, 12, 0.45, 0.9, rng, 0.12), 0)
    return finish_fx(x, moment=True)


def snd_denied():
    dur = 0.34
    x = zeros(secs(dur))
    for t0, d, f_a, f_b in ((0.0, 0.11, 233.0, 220.0), (0.15, 0.14, 175.0, 163.0)):  # "nuh" higher, "uh" lower
        bn = secs(d)
        ph, dts = phase_track(bn, lambda t, a=f_a, b=f_b: a + (b - a) * t / d)
        src = [0.6 * s + 0.5 * q for s, q in zip(w_saw(ph, dts), w_square(ph, dts))]
        buzz = lowpass(lowpass(src, 1400.0), 1400.0)
        env = env_points(bn, [(0.0, 0.0), (0.006, 1.0), (d - 0.04, 0.9), (d, 0.0)])
        add_into(x, mul(buzz, env), secs(t0))
    return finish_fx(x)


# ----------------------------------------------------------------------------
# Music: 16 bars in C at 126 BPM, 22050 Hz. 126 BPM makes a beat exactly 10500
# samples, so the grid and the loop length are whole samples with no drift.
# Every note is rendered on its own and mixed with wrap-around, so tails that
# ring past the end land at the start and the seam is continuous.
# ----------------------------------------------------------------------------

BPM = 126
STEP = MUSIC_SR * 60 // BPM // 4   # one 16th note in samples (2625)
BAR = STEP * 16
BARS = 16

CHORDS = ["C", "Am", "F", "G", "C", "Am", "F", "G",
          "F", "G", "Em", "Am", "F", "G", "C", "G7"]

# Re-entrant ukulele voicings (G C E A tuning), low-to-high string order.
UKE = {
    "C": (67, 60, 64, 72), "Am": (69, 60, 64, 69), "F": (69, 60, 65, 69),
    "G": (67, 62, 67, 71), "Em": (67, 64, 67, 71), "G7": (67, 62, 65, 71),
}
BASS = {  # root, fifth
    "C": (48, 55), "Am": (45, 52), "F": (41, 48), "G": (43, 50), "Em": (40, 47), "G7": (43, 50),
}

# Lead melody, one string per bar, eight 8th-note slots: note name, "-" holds, "." rest.
MELODY = [
    "C5 E5 G5 E5 C6 - G5 -",
    "A5 G5 E5 C5 E5 - . .",
    "F5 A5 C6 A5 G5 F5 E5 D5",
    "D5 - G5 - B4 - . .",
    "C5 E5 G5 E5 C6 - G5 -",
    "A5 G5 E5 G5 A5 - C6 -",
    "C6 A5 F5 A5 G5 E5 D5 E5",
    "D5 - B4 D5 G5 - . .",
    "A5 - A5 G5 F5 - A5 -",
    "G5 - G5 F5 D5 - G5 -",
    "E5 G5 B5 G5 E5 - G5 -",
    "A5 - G5 - E5 - C5 -",
    "F5 A5 C6 A5 F5 - A5 C6",
    "D6 - B5 G5 D5 - G5 B5",
    "C6 - G5 E5 C5 E5 G5 -",
    "F5 - D5 - B4 - D5 -",
]

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def parse_note(tok):
    pitch = NOTE_BASE[tok[0]]
    rest = tok[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def melody_events():
    """(start_sample, length_samples, midi) for the whole loop."""
    events = []
    for bar, line in enumerate(MELODY):
        slots = line.split()
        assert len(slots) == 8, line
        current = None
        for i, tok in enumerate(slots):
            pos = bar * BAR + i * 2 * STEP
            if tok == "-":
                if current:
                    current[1] += 2 * STEP
            elif tok == ".":
                current = None
            else:
                current = [pos, 2 * STEP, parse_note(tok)]
                events.append(current)
    return [tuple(e) for e in events]


def xylo_note(m, length, vel, sr=MUSIC_SR):
    """Toy xylophone: a bright fundamental, a quick two-octave overtone and a mallet tap."""
    f = midi_hz(m)
    ring = min(length / sr + 0.25, 0.9)
    x = bell(f, ring, ((1.0, 1.0, 0.32), (4.0, 0.14, 0.045), (9.2, 0.03, 0.015)), sr, attack=0.001)
    n = len(x)
    rel = secs(0.05, sr)
    for i in range(rel):
        x[n - 1 - i] *= i / rel
    return [v * vel for v in x]


def ks_pluck(m, dur, vel, rng, sr=MUSIC_SR, bright=0.5, loss=0.994):
    """Karplus-Strong string with an all-pass for exact tuning, nylon-soft excitation."""
    period = sr / midi_hz(m) - 0.5      # the averaging filter adds half a sample
    d = int(period - 0.1)
    frac = period - d
    c = (1.0 - frac) / (1.0 + frac)
    buf = noise(d, rng)
    # soften the pluck: less bright noise means a warmer, uke-like attack
    y = 0.0
    for i in range(d):
        y += bright * (buf[i] - y)
        buf[i] = y
    mean = sum(buf) / d
    buf = [v - mean for v in buf]
    n = secs(dur, sr)
    out = [0.0] * n
    idx = 0
    prev = 0.0
    ap_x = ap_y = 0.0
    for i in range(n):
        cur = buf[idx]
        out[i] = cur
        avg = 0.5 * (cur + prev) * loss
        prev = cur
        ap = c * avg + ap_x - c * ap_y
        ap_x, ap_y = avg, ap
        buf[idx] = ap
        idx += 1
        if idx == d:
            idx = 0
    att = secs(0.0015, sr)  # the noise burst would otherwise start on a step
    for i in range(att):
        out[i] *= i / att
    rel = secs(0.04, sr)
    for i in range(min(rel, n)):
        out[n - 1 - i] *= i / rel
    return [v * vel for v in out]


def bass_note(m, length, vel, sr=MUSIC_SR):
    n = length + secs(0.03, sr)
    f = midi_hz(m)
    w = TAU * f / sr
    env = env_points(n, [(0.0, 0.0), (0.006, 1.0), (0.09, 0.65), (length / sr, 0.5), (n / sr, 0.0)], sr)
    # 2nd/3rd harmonics so the line still reads on small speakers
    return [vel * e * (math.sin(w * i) + 0.35 * math.sin(2 * w * i) + 0.12 * math.sin(3 * w * i))
            for i, e in enumerate(env)]


def kick(sr=MUSIC_SR):
    n = secs(0.22, sr)
    ph, _ = phase_track(n, lambda t: 48.0 + 85.0 * math.exp(-t / 0.03), sr)
    return mul(w_sine(ph), env_perc(n, 0.002, 0.07, sr))


def clap(rng, sr=MUSIC_SR):
    n = secs(0.14, sr)
    x = mul(bandpass(noise(n, rng), 1700.0, 1.4, sr), env_perc(n, 0.001, 0.045, sr))
    ph, _ = phase_track(n, 210.0, sr)
    add_into(x, mul(w_sine(ph), env_perc(n, 0.001, 0.025, sr)), 0, 0.35)
    return x


def shaker(rng, sr=MUSIC_SR):
    n = secs(0.07, sr)
    return mul(highpass(noise(n, rng), 6000.0, sr), env_points(n, [(0.0, 0.0), (0.006, 1.0), (0.07, 0.0)], sr))


def snd_music():
    rng = rng_for("sndMusic")
    sr = MUSIC_SR
    total = BAR * BARS
    lead, uke, bass, drums = zeros(total), zeros(total), zeros(total), zeros(total)

    for start, length, m in melody_events():
        note = xylo_note(m, length, 1.0)
        add_into(lead, note, start, 1.0, wrap=True)
        # dotted-8th echoes give the toy bars some room without a reverb tail to manage
        add_into(lead, note, start + 3 * STEP, 0.28, wrap=True)
        add_into(lead, note, start + 6 * STEP, 0.09, wrap=True)

    # island strum: down, down-up, up-down-up (8th-note slots)
    strum = ((0, "d", 1.0), (2, "d", 0.8), (3, "u", 0.55), (5, "u", 0.55), (6, "d", 0.8), (7, "u", 0.5))
    for bar, chord in enumerate(CHORDS):
        voicing = UKE[chord]
        for slot, way, vel in strum:
            pos = bar * BAR + slot * 2 * STEP
            strings = voicing if way == "d" else tuple(reversed(voicing))
            for k, m in enumerate(strings):
                pluck = ks_pluck(m, 0.42, vel * rng.uniform(0.85, 1.0), rng,
                                 bright=0.3 if way == "d" else 0.4)
                add_into(uke, pluck, pos + k * secs(0.008, sr), 1.0, wrap=True)

    bass_pattern = ((0, 5, 0, 1.0), (6, 2, 0, 0.8), (8, 4, 1, 0.9), (12, 2, 0, 0.75), (14, 2, 1, 0.7))
    for bar, chord in enumerate(CHORDS):
        root, fifth = BASS[chord]
        for step, length, which, vel in bass_pattern:
            m = root if which == 0 else fifth
            if step == 12:
                m = root + 12  # little octave hop keeps it bouncy
            add_into(bass, bass_note(m, length * STEP - secs(0.02, sr), vel), bar * BAR + step * STEP, 1.0, wrap=True)

    k = kick()
    claps = [clap(rng) for _ in range(3)]
    shakers = [shaker(rng) for _ in range(4)]
    for bar in range(BARS):
        base = bar * BAR
        phrase_end = bar % 4 == 3
        for step in (0, 8) + ((10,) if phrase_end else ()):
            add_into(drums, k, base + step * STEP, 0.9 if step != 10 else 0.6, wrap=True)
        for step in (4, 12):
            add_into(drums, claps[(bar + step) % 3], base + step * STEP, 0.5, wrap=True)
        if bar == BARS - 1:
            for step in (13, 14, 15):  # tiny fill into the top
                add_into(drums, claps[step % 3], base + step * STEP, 0.22 + 0.06 * (step - 13), wrap=True)
        hat_steps = range(16) if phrase_end else range(0, 16, 2)
        for step in hat_steps:
            accent = 1.0 if step % 4 == 2 else (0.6 if step % 2 == 0 else 0.4)
            add_into(drums, shakers[(bar * 16 + step) % 4], base + step * STEP, 0.22 * accent, wrap=True)

    stems = {"lead": (lead, 0.30), "uke": (uke, 0.55), "bass": (bass, 0.27), "drums": (drums, 0.55)}
    if STEM_REPORT:
        for name, (x, g) in stems.items():
            print(f"  {name:6} rms {20 * math.log10(g * math.sqrt(sum(v * v for v in x) / total) + 1e-12):6.1f} dB"
                  f"  peak {20 * math.log10(g * max(abs(v) for v in x) + 1e-12):6.1f} dB (before normalising)")
    mix = [sum(x[i] * g for x, g in stems.values()) for i in range(total)]
    mean = sum(mix) / total  # a constant shift keeps the seam intact, unlike a filter
    mix = [v - mean for v in mix]
    return level(soft_knee(mix, 0.55), MUSIC_RMS_DB, MUSIC_PEAK_CAP_DB, whole_rms)


def soft_knee(x, knee):
    """Rounds off the few downbeat peaks (kick + strum + bass landing together) so the
    tune isn't normalised down to nothing. Memoryless, so the loop seam is untouched."""
    return limit(x, max(abs(v) for v in x), knee)


# ----------------------------------------------------------------------------

CUES = [
    ("sndJump", snd_jump, SR),
    ("sndRopeTurn", snd_rope_turn, SR),
    ("sndCoin", snd_coin, SR),
    ("sndDiamond", snd_diamond, SR),
    ("sndTick", snd_tick, SR),
    ("sndOink", snd_oink, SR),
    ("sndLose", snd_lose, SR),
    ("sndLoseHat", snd_lose_hat, SR),
    ("sndLoseCharacter", snd_lose_character, SR),
    ("sndRecord", snd_record, SR),
    ("sndPress", snd_press, SR),
    ("sndClick", snd_click, SR),
    ("sndBuy", snd_buy, SR),
    ("sndReward", snd_reward, SR),
    ("sndDenied", snd_denied, SR),
    ("sndMusic", snd_music, MUSIC_SR),
]

# Allowed length window per cue, seconds; --check fails outside it.
LENGTHS = {
    "sndJump": (0.15, 0.25), "sndRopeTurn": (0.1, 0.2), "sndCoin": (0.2, 0.35),
    "sndDiamond": (0.6, 0.9), "sndTick": (0.03, 0.07), "sndOink": (0.25, 0.45),
    "sndLose": (0.6, 1.0), "sndLoseHat": (0.8, 1.1), "sndLoseCharacter": (0.6, 1.0),
    "sndRecord": (1.0, 1.4), "sndPress": (0.05, 0.1), "sndClick": (0.03, 0.07),
    "sndBuy": (0.5, 0.9), "sndReward": (1.0, 1.6), "sndDenied": (0.25, 0.4),
    "sndMusic": (20.0, 32.0),
}
# The music is streamed compressed; the effects are small and stay plain PCM.
FILES = {name: f"sounds/{name}.ogg" if name == "sndMusic" else f"sounds/{name}.wav" for name, _, _ in CUES}


def need(tool, package):
    if not shutil.which(tool):
        raise SystemExit(f"{tool} is missing: scripts/setup installs it ({package})")


def write_ogg(path, x, sr):
    need("oggenc", "vorbis-tools")
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "music.wav"
        write_wav(wav, x, sr)
        # a fixed serial keeps reruns byte-identical
        subprocess.run(["oggenc", "-Q", "-q", "4", "--resample", str(MIXER_SR), "--serial", "1",
                        "-o", str(path), str(wav)], check=True)


def read_pcm(path):
    """(samples as floats in -1..1, rate, channels); Ogg files go through oggdec."""
    with tempfile.TemporaryDirectory() as tmp:
        if path.suffix == ".ogg":
            need("oggdec", "vorbis-tools")
            wav = Path(tmp) / "decoded.wav"
            subprocess.run(["oggdec", "-Q", "-o", str(wav), str(path)], check=True)
            path = wav
        with wave.open(str(path), "rb") as w:
            fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
            pcm = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm, fmt


def generate(only=None):
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    for name, fn, sr in CUES:
        if only and name not in only:
            continue
        samples = fn()
        path = ASSETS / FILES[name]
        if path.suffix == ".ogg":
            write_ogg(path, samples, sr)
            (OUT_DIR / f"{name}.wav").unlink(missing_ok=True)
        else:
            write_wav(path, samples, sr)
        print(f"wrote {path.name}  {len(samples) / sr:.3f}s")
    (ASSETS / "sounds.json").write_text(json.dumps(FILES, indent=2) + "\n")


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -999.0


# The web page ships every sound through a lossy codec at the lowest quality that
# passes, which reshapes the wave a little: its noise rides on the peaks and
# spreads an onset back over the block before it. Its copies keep the desktop's
# limits, but for these, measured on every cue at every quality:
# - a copy plays within this much of the desktop's loudness: the desktop keeps the
#   mix's hierarchy with 0.5 dB to spare, so copies a quarter of that off either
#   way keep it too (and a quarter dB is well under what a listener notices);
WEB_LEVEL_DB = 0.25
# - its peak may come out over its cue's cap, as long as the three loudest copies
#   in phase over the music still stay under full scale: the caps keep the mix
#   from clipping, and these shares keep that (three effects at theirs over the
#   music at its own make 0.998 of full scale);
WEB_PEAK_CAP = 10.0 ** (-10.95 / 20.0)
WEB_MUSIC_PEAK_CAP = 10.0 ** (-16.6 / 20.0)
# - its first sample may be the codec's smear of the attack, as long as it stays
#   this far under the attack that follows within one short block (5.8 ms): the
#   attack masks it. A cue that starts on a real step has no such margin.
WEB_ONSET_BLOCK = 256
WEB_ONSET_MARGIN_DB = 20.0


def measure(name, pcm, fmt):
    """A cue's level figures from its 16-bit samples."""
    x = [v / 32767.0 for v in pcm]
    sr = fmt[2]
    lr = loud_rms(x, sr=sr)
    return {
        "name": name, "fmt": fmt, "x": x, "n": len(x), "secs": len(x) / sr,
        "peak": max(abs(v) for v in x), "rms": whole_rms(x), "loud": lr, "dc": sum(x) / len(x),
        "clip": sum(1 for v in pcm if abs(v) >= 32767),
        "edge_in": abs(x[0]), "edge_out": abs(x[-1]),
        "attack": max(abs(v) for v in x[:WEB_ONSET_BLOCK]),
        "tail": db(whole_rms(x[-int(0.02 * sr):])) - db(lr),
        "onset": 1000.0 * max(range(min(len(x), int(0.1 * sr))), key=lambda i: abs(x[i])) / sr,
    }


def peak_cap_db(name):
    if name == "sndMusic":
        return MUSIC_PEAK_CAP_DB
    return FX_MOMENT_PEAK_CAP_DB if name in MOMENTS else FX_PEAK_CAP_DB


def cue_problems(m, wav=None):
    """What is wrong with one cue. With wav (the figures of the desktop's file, the
    WAV or the music's Ogg, for a web copy of it) the codec-aware limits apply."""
    name = m["name"]
    is_music = name == "sndMusic"
    lo, hi = LENGTHS[name]
    problems = []
    if m["fmt"] != (1, 2, MIXER_SR if is_music else SR):
        problems.append(f"format {m['fmt']}")
    if not lo <= m["secs"] <= hi:
        problems.append("length")
    if wav is not None:
        if m["n"] != wav["n"]:
            problems.append("length differs from the desktop's")
        if abs(db(m["rms" if is_music else "loud"]) - db(wav["rms" if is_music else "loud"])) > WEB_LEVEL_DB:
            problems.append("level off from the desktop's")
    if is_music:
        if abs(db(m["rms"]) - MUSIC_RMS_DB) > 0.5:
            problems.append("loudness")
        # the codec may overshoot a little
        if m["peak"] > (WEB_MUSIC_PEAK_CAP if wav else 10.0 ** ((MUSIC_PEAK_CAP_DB + 0.3) / 20.0)):
            problems.append("peak over its cap")
        if wav is not None:
            with contextlib.redirect_stdout(io.StringIO()):
                if not check_loop(m["x"], m["fmt"][2]):
                    problems.append("loop seam")
    else:
        if abs(db(m["loud"]) - (FX_MOMENT_LOUD_DB if name in MOMENTS else FX_LOUD_DB)) > 1.0:
            problems.append("loudness")
        if m["peak"] > (WEB_PEAK_CAP if wav else 10.0 ** ((peak_cap_db(name) + 0.05) / 20.0)):
            problems.append("peak over its cap")
        if m["tail"] > TAIL_QUIET_DB:
            problems.append("tail cut off")
        if wav is None:
            if max(m["edge_in"], m["edge_out"]) > 0.001:
                problems.append("edges not faded")
        else:
            if m["edge_in"] > max(0.001, m["attack"] * 10.0 ** (-WEB_ONSET_MARGIN_DB / 20.0)):
                problems.append("starts on a step")
            if m["edge_out"] > 0.001:
                problems.append("end not faded")
    if name == "sndRopeTurn" and m["onset"] > 10.0:
        problems.append("the slap is late")
    if abs(m["dc"]) > 0.002:
        problems.append("dc")
    if m["clip"]:
        problems.append("clipping")
    return problems


CUE_HEADER = (f"{'cue':18} {'rate':>6} {'secs':>7} {'peak dB':>8} {'loud dB':>8} {'rms dB':>7} {'tail dB':>8}"
              f" {'onset ms':>9} {'dc':>8} {'clip':>5} {'edge':>6}")


def cue_line(m, problems):
    return (f"{m['name']:18} {m['fmt'][2]:6d} {m['secs']:7.3f} {db(m['peak']):8.2f} {db(m['loud']):8.1f}"
            f" {db(m['rms']):7.1f} {m['tail']:8.1f} {m['onset']:9.1f} {m['dc']:8.5f} {m['clip']:5d}"
            f" {max(m['edge_in'], m['edge_out']):6.4f}" + ("  <- " + ", ".join(problems) if problems else ""))


def mix_problems(figures):
    """The mix as a whole, from every cue's figures: nothing clips however the three
    loudest effects line up over the music, and the hierarchy holds."""
    peaks = {k: m["peak"] for k, m in figures.items()}
    loud = {k: (m["rms"] if k == "sndMusic" else m["loud"]) for k, m in figures.items()}
    fx = sorted((v for k, v in peaks.items() if k != "sndMusic"), reverse=True)
    worst = sum(fx[:3]) + peaks["sndMusic"]
    routine = [db(v) for k, v in loud.items() if k != "sndMusic" and k not in MOMENTS]
    moments = [db(v) for k, v in loud.items() if k in MOMENTS]
    music = db(loud["sndMusic"])
    over_music = min(routine + moments) - music
    moment_gap = min(moments) - max(routine)
    lines = [f"  three loudest effects in phase over the music's peak: {worst:.3f} of full scale ({db(worst):.1f} dB)",
             f"  every cue over the music by {over_music:.1f} dB or more; the moments over the routine cues by "
             f"{moment_gap:.1f} dB or more; spreads {max(routine) - min(routine):.1f} dB (routine), "
             f"{max(moments) - min(moments):.1f} dB (moments)"]
    problems = []
    if worst >= 1.0:
        problems.append("three cues together would clip")
    if over_music < CUE_OVER_MUSIC_DB:
        problems.append(f"a cue less than {CUE_OVER_MUSIC_DB:.0f} dB over the music")
    if moment_gap < MOMENT_OVER_ROUTINE_DB:
        problems.append(f"a moment less than {MOMENT_OVER_ROUTINE_DB:.0f} dB over a routine cue")
    if max(routine) - min(routine) > 2.0 or max(moments) - min(moments) > 2.0:
        problems.append("cues of one kind too far apart in loudness")
    return lines + [f"  <- {p}" for p in problems], not problems


def check():
    manifest = json.loads((ASSETS / "sounds.json").read_text())
    ok = True
    if manifest != FILES:
        print("manifest differs from the cue list:", manifest)
        ok = False
    print(CUE_HEADER)
    figures = {}
    for name, _, _ in CUES:
        m = measure(name, *read_pcm(ASSETS / manifest[name]))
        problems = cue_problems(m)
        print(cue_line(m, problems))
        ok &= not problems
        figures[name] = m
        if name == "sndMusic":
            ok &= check_loop(m["x"], m["fmt"][2])
    lines, mix_ok = mix_problems(figures)
    print("\n".join(lines))
    ok &= mix_ok
    print("all good" if ok else "PROBLEMS FOUND")
    return ok


def check_loop(x, sr):
    """The seam is a downbeat like any other: its sample step must be no bigger than
    the steps at the other bar lines, and the level around it must match theirs."""
    n = len(x)
    bar = n // BARS
    diffs = sorted(abs(x[i + 1] - x[i]) for i in range(n - 1))
    p99 = diffs[int(0.99 * len(diffs))]
    seam = abs(x[0] - x[-1])
    bar_steps = [abs(x[b * bar] - x[b * bar - 1]) for b in range(1, BARS)]
    win = sr // 4
    rms = lambda seg: math.sqrt(sum(v * v for v in seg) / len(seg))
    # the loop point sits after the bar-16 fill; bars 4/8/12 end on a fill too
    seam_rms = rms(x[-win:] + x[:win])
    other = [rms(x[b * bar - win:b * bar + win]) for b in (4, 8, 12)]
    print(f"  seam step {seam:.5f}; largest step at other bar lines {max(bar_steps):.5f}; 99th pct step {p99:.5f}")
    print(f"  slopes around seam: {x[-1] - x[-2]:+.5f} | {x[0] - x[-1]:+.5f} | {x[1] - x[0]:+.5f}")
    print(f"  rms across seam {db(seam_rms):.1f} dB; across bars 4/8/12 " + "/".join(f"{db(v):.1f}" for v in other))
    good = seam <= max(p99, max(bar_steps)) and all(abs(db(seam_rms) - db(v)) < 3.0 for v in other)
    if not good:
        print("  <- loop seam looks discontinuous")
    return good


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--check" in args:
        sys.exit(0 if check() else 1)
    generate({a for a in args if not a.startswith("--")} or None)
