#!/usr/bin/env python3
"""Writes the corpus of bad and odd state files into corpus/state/, and state_corpus.txt.

Each line of state_corpus.txt names a file and what loading it must give (tokens read by
state_corpus_test.cpp):
  fresh                      defaults, a new identity named "Enter Name", no scores
  settings=kept|defaults     the base settings, or the defaulted slots back at their defaults
  identity=kept|new|grown    the stored identity; a new one; the stored time half grown by a new one
  name=<text>                the name text ("_" for a blank)
  scores=all                 every base score, apart from the zero= and score= tokens
  zero=<lo>-<hi>             those scores are 0
The base state is built here independently of the game's code: its checksums follow
the state text's rules for game 541.
Run from anywhere; the output is deterministic.
"""
import os
import random

GAME = 541
M = GAME + 1000
B = 23 * GAME + 1237
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "state")
MANIFEST = os.path.join(HERE, "state_corpus.txt")


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def tmod(a, m):
    r = abs(a) % m
    return -r if a < 0 else r


def base_fields():
    settings = [0] * 201
    settings[0], settings[1] = 3, 4
    settings[5], settings[6] = 12, GAME
    settings[11], settings[12] = 0, 0
    settings[21], settings[22], settings[23] = 2, 1, 1
    settings[40], settings[100], settings[200] = -17, 1, 9
    name = [ord(ch) - 32 for ch in "Zorbmaster"] + [0] * 6
    name[13], name[15] = 1, 3
    ida, idb = 20250101, 123456789
    scores = [base_score(i) for i in range(10000)]
    f = ["KIVO_v2.0"] + [str(v) for v in settings] + ["0"]
    f += [str(v) for v in name] + [str(ida), str(idb), "0"]
    for blk in range(312):
        f += [str(v) for v in scores[blk * 32:blk * 32 + 32]] + ["0"]
    f += [str(v) for v in scores[9984:]]
    mend(f)
    return f


def base_score(i):
    return (i * 7919) % 100003 - 50000


def atoi(text):
    """The leading number as the game reads it: blanks, a sign, digits, wrapped to 32 bits."""
    s = text[:63].lstrip(" \t\n\v\f\r")
    neg = s[:1] == "-"
    if s[:1] in "+-" and s:
        s = s[1:]
    digits = ""
    for ch in s:
        if not ch.isdigit() or not ch.isascii():
            break
        digits += ch
    v = int(digits) if digits else 0
    return wrap(-v if neg else v)


def mend(f):
    c = 0
    for i in range(1, 202):
        c = tmod(wrap(c + atoi(f[i])), M)
    f[202] = str(c)
    c = 0
    for i in range(203, 221):
        c = tmod(wrap(c + atoi(f[i])), M)
    f[221] = str(c)
    j = 222
    for blk in range(312):
        c = 0
        for k in range(32):
            c = tmod(wrap(blk * 32 + k + 1 + atoi(f[j]) + GAME + c), B)
            j += 1
        f[j] = str(c)
        j += 1


def text(f, n=None):
    n = len(f) if n is None else n
    return "".join(x + "|" for x in f[:n])


def score_field(i):
    return 222 + i // 32 * 33 + i % 32


def block_of(i):
    lo = i // 32 * 32
    return "zero=%d-%d" % (lo, lo + 31)


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        os.remove(os.path.join(OUT, old))
    rng = random.Random(541)
    manifest = []

    def put(name, data, expect):
        if isinstance(data, str):
            data = data.encode("utf-8", "surrogatepass")
        with open(os.path.join(OUT, name), "wb") as fh:
            fh.write(data)
        manifest.append("%s %s" % (name, expect))

    def changed(edits, do_mend=False):
        f = base_fields()
        for i, v in edits.items():
            f[i] = v
        if do_mend:
            mend(f)
        return f

    whole = "settings=kept identity=kept name=Zorbmaster scores=all"
    base = base_fields()
    put("valid", text(base), whole)
    put("valid_newline", text(base) + "\r\n", whole)
    put("valid_extra_bars", text(base) + "|" * 20000, whole)
    put("valid_utf8_bom", b"\xef\xbb\xbf" + text(base).encode(), whole)
    put("utf16le_bom", b"\xff\xfe" + text(base).encode("utf-16-le"), whole)
    put("utf16be_bom", b"\xfe\xff" + text(base).encode("utf-16-be"), whole)
    put("utf16le_bom_odd_length", b"\xff\xfe" + text(base).encode("utf-16-le") + b"\x7c", whole)
    put("utf16le_no_bom", text(base).encode("utf-16-le"), "fresh")
    put("windows_newlines", "|\r\n".join(base) + "|", whole)
    put("signs_and_blanks", text(changed({1: "+3", 2: " 4", 3: "-0", score_field(7): "  " + base[score_field(7)]})), whole)

    # Random bytes and random fields.
    put("empty", b"", "fresh")
    for k in range(5):
        data = bytes(rng.randrange(256) for _ in range(rng.choice([1, 17, 4096, 20000])))
        assert not data.startswith(b"KIVO_v2.0|")
        put("random_bytes_%d" % k, data, "fresh")
    for k in range(3):
        f = ["KIVO_v2.0"] + [str(rng.randrange(-10**12, 10**12)) for _ in range(rng.randrange(8, 5000))]
        assert atoi(f[7]) != GAME
        put("random_fields_%d" % k, text(f), "fresh")
    data = "KIVO_v2.0|" + "".join(rng.choice("0123456789|-") for _ in range(60000))
    assert atoi(data.split("|")[7]) != GAME
    put("random_bars_and_digits", data, "fresh")

    # Thousands of bars.
    put("bars_after_tag", "KIVO_v2.0" + "|" * 50000, "fresh")
    put("bars_only", "|" * 50000, "fresh")

    # Huge fields.
    put("huge_tag", "KIVO_v2.0" + "x" * 70000 + text(base)[9:], "fresh")
    put("huge_setting", text(changed({1: "3" + "0" * 70000})),
        "settings=defaults identity=kept name=Zorbmaster scores=all")
    put("huge_score", text(changed({score_field(100): "9" * 70000})),
        "settings=kept identity=kept name=Zorbmaster scores=all " + block_of(100))
    put("huge_last_score", text(changed({score_field(9999): "7" * 70000})),
        "settings=kept identity=kept name=Zorbmaster scores=all score=9999:%d" % atoi("7" * 63))

    # Numbers beyond 32 bits.
    put("beyond32_setting", text(changed({1 + 40: "99999999999"})),
        "settings=defaults identity=kept name=Zorbmaster scores=all")
    put("beyond32_score", text(changed({score_field(200): "4294967296"})),
        "settings=kept identity=kept name=Zorbmaster scores=all " + block_of(200))
    put("beyond32_negative_score", text(changed({score_field(300): "-99999999999999999999"})),
        "settings=kept identity=kept name=Zorbmaster scores=all " + block_of(300))
    put("beyond32_identity", text(changed({219: "20250101000000000000"})),
        "settings=kept identity=new name=Namemaster scores=all")

    # Invalid UTF-8.
    raw = text(base).encode()
    put("invalid_utf8_tag", b"KIVO_v2.0\xff" + raw[9:], "fresh")
    put("overlong_utf8_tag", b"\xc1\x8bIVO_v2.0" + raw[9:], "fresh")
    f = [x.encode() for x in base]
    f[1] = b"\xc3\x283"
    put("invalid_utf8_setting", b"|".join(f) + b"|", "settings=defaults identity=kept name=Zorbmaster scores=all")
    f = [x.encode() for x in base]
    f[score_field(10)] += b"\xff\xfe\x80"
    put("invalid_utf8_after_digits", b"|".join(f) + b"|", whole)
    f = [x.encode() for x in base]
    f[score_field(500)] = b"\xed\xa0\x80" + f[score_field(500)]
    put("surrogate_in_utf8", b"|".join(f) + b"|", whole + " " + block_of(500))
    f = [x.encode() for x in base]
    f[score_field(600)] = b"\x00" + f[score_field(600)]
    put("nul_in_field", b"|".join(f) + b"|", whole + " " + block_of(600))
    put("truncated_utf8_at_end", raw + b"\xe2\x82", whole)

    # The fault rows.
    put("other_game", text(changed({1 + 6: "540"}, True)), "fresh")
    put("other_game_unmended", text(changed({1 + 6: "542"})), "fresh")
    put("settings_checksum_broken", text(changed({1 + 5: "13"})),
        "settings=defaults identity=kept name=Zorbmaster scores=all")
    put("identity_checksum_broken", text(changed({220: "123456788"})),
        "settings=kept identity=new name=Namemaster scores=all")
    put("stored_date_half_zero", text(changed({219: "0"}, True)),
        "settings=kept identity=grown name=Namemaster scores=all")
    put("block_checksum_broken", text(changed({score_field(40): "1"})),
        "settings=kept identity=kept name=Zorbmaster scores=all " + block_of(40))
    put("non_numeric_score", text(changed({score_field(3): "seven"})),
        "settings=kept identity=kept name=Zorbmaster scores=all " + block_of(3))

    # Cut short.
    put("cut_in_tag", text(base)[:6], "fresh")
    put("cut_after_settings_checksum", text(base, 203), "settings=kept identity=new name=Enter_Name")
    put("cut_in_date_half", text(base, 219) + "2025", "settings=kept identity=new name=Zorbmaster")
    put("cut_in_second_block", text(base, 222 + 33 + 9) + "-4",
        "settings=kept identity=kept name=Zorbmaster scores=all zero=41-9999")
    put("cut_before_last_scores", text(base, 222 + 312 * 33),
        "settings=kept identity=kept name=Zorbmaster scores=all zero=9984-9999")

    with open(MANIFEST, "w") as fh:
        fh.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
