#!/usr/bin/env python3
"""The web page's sound copies: the codec-aware checks pass what the codec does
and catch what a player would hear; the committed sounds all find a quality,
and encode to the same bytes every time."""

import contextlib
import hashlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tools" / "sound"))
import make_sounds as ms  # noqa: E402
import web_sounds  # noqa: E402


def figures(name, x):
    pcm = [max(-32767, min(32767, round(v * 32767.0))) for v in x]
    return ms.measure(name, pcm, (1, 2, ms.SR))


def wav_samples(name):
    pcm, _ = ms.read_pcm(ms.ASSETS / "sounds" / f"{name}.wav")
    return [v / 32767.0 for v in pcm]


class CodecAwareChecks(unittest.TestCase):
    def test_faults_in_a_copy(self):
        def quieter(x, db):
            return [v * 10.0 ** (db / 20.0) for v in x]

        def first(x, v):
            return [v] + x[1:]

        def last(x, v):
            return x[:-1] + [v]

        def spike(x, v):
            i = max(range(len(x)), key=lambda k: abs(x[k]))
            return x[:i] + [v] + x[i + 1:]

        cases = [
            ("sndCoin", "the WAV itself", lambda x: x, []),
            ("sndCoin", "0.2 dB quieter", lambda x: quieter(x, -0.2), []),
            ("sndCoin", "0.4 dB quieter", lambda x: quieter(x, -0.4), ["level off from the desktop's"]),
            ("sndCoin", "0.4 dB louder", lambda x: quieter(x, 0.4), ["level off from the desktop's"]),
            # the coin's attack reaches -20 dB in its first block: -46 dB before it is masked
            ("sndCoin", "a smear before the attack", lambda x: first(x, 0.005), []),
            ("sndCoin", "a step at the start", lambda x: first(x, 0.05), ["starts on a step"]),
            ("sndCoin", "a step at the end", lambda x: last(x, 0.01), ["end not faded"]),
            # a routine cue's ringing peak stays inside the mix's headroom ...
            ("sndJump", "a peak over its own cap", lambda x: spike(x, 0.25), []),
            # ... and none gets past what keeps three of them from clipping
            ("sndJump", "a peak over the mix's share", lambda x: spike(x, 0.29), ["peak over its cap"]),
            ("sndRecord", "a moment's peak over the share", lambda x: spike(x, 0.29), ["peak over its cap"]),
        ]
        for name, what, change, want in cases:
            with self.subTest(what):
                x = wav_samples(name)
                self.assertEqual(ms.cue_problems(figures(name, change(x)), figures(name, x)), want)

    def test_the_shares_keep_the_mix_under_full_scale(self):
        # Three effects at their share over the music at its own do not clip,
        # and the shares are no tighter than that needs.
        self.assertLess(3 * ms.WEB_PEAK_CAP + ms.WEB_MUSIC_PEAK_CAP, 1.0)
        self.assertGreater((3 * ms.WEB_PEAK_CAP + ms.WEB_MUSIC_PEAK_CAP) * 1.01, 1.0)

    def test_a_cue_that_starts_on_a_step_fails_at_every_quality(self):
        x = wav_samples("sndCoin")
        x[:100] = [0.05] * 100
        with tempfile.TemporaryDirectory() as tmp:
            with self.assertRaises(SystemExit) as e:
                web_sounds.choose("sndCoin", x, ms.SR, figures("sndCoin", wav_samples("sndCoin")), Path(tmp))
            self.assertIn("starts on a step", str(e.exception))


class CommittedSounds(unittest.TestCase):
    def test_every_effect_finds_a_quality_and_encodes_the_same_bytes(self):
        def encode(out, cache):
            sys.argv = ["web_sounds.py", str(out), str(cache)]
            with contextlib.redirect_stdout(io.StringIO()):
                web_sounds.main()
            return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in sorted(out.iterdir())}

        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            first = encode(tmp / "a", tmp / "cache-a")
            again = encode(tmp / "b", tmp / "cache-b")
            kept = encode(tmp / "c", tmp / "cache-a")
            self.assertEqual(set(first), {f"{name}.ogg" for name, _, _ in ms.CUES})
            self.assertEqual(first, again)
            self.assertEqual(first, kept)
            for name, _, _ in ms.CUES:
                with self.subTest(name):
                    web, fmt = ms.read_pcm(tmp / "a" / f"{name}.ogg")
                    desktop, dfmt = ms.read_pcm(ms.ASSETS / ms.FILES[name])
                    self.assertEqual((len(web), fmt), (len(desktop), dfmt))


if __name__ == "__main__":
    unittest.main()
