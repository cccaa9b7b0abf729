"""read_campaign: the output folder of a campaign (<stem>_campaign/) as one
DataFrame per table kind."""

import math
import os

import pandas as pd

from .tables import read_table

PARTIAL_MAGIC = "kelvaPost partial results 1"
PARTIAL_TENSION = ("s[m]", "samples", "nanCount", "Tmean[N]", "sumOfSquares", "Tmin[N]", "tTmin[s]", "Tmax[N]",
                   "tTmax[s]")
PARTIAL_FATIGUE = ("damage", "poweredRanges", "cycles", "maxRange[N]")
PARTIAL_STATS = ("mean[N]", "std[N]", "MPM[N]", "max[N]")
# By the spectral line's flag: 1 in files written before the Tovo-Benasciutti damage.
PARTIAL_SPECTRAL = {"0": (), "1": ("damageNB", "damageDirlik"), "2": ("damageNB", "damageDirlik", "damageTB")}
# Columns that say where a row comes from, put first in this order.
LABELS = ("case", "cable", "group")


def read_campaign(folder):
    """{kind: DataFrame} of the campaign output folder.

    Merged tables: "envelope" and "fatigue" (<cable>_<kind>.dat) with a column
    cable; "pooled", "extremes" and "stats" (<cable>_<kind>_<group>.dat) with columns
    cable and group; "campaign_ends", whose rows name their cable and end;
    after -check, "check", the design check (a row per line and limit state).
    Per case: "partial", every case's partial results (cases/<case>/partial.txt)
    with columns case and cable, one row per point, the tension statistics as
    -range has them (Tstd divided by the count) and, after -fatigue, the Miner
    damage, sum of n * dT^m, cycles and largest range, and after -stats the
    mean, std, MPM and max of the short-term statistics, and after -spectral
    the narrow-band, Dirlik and Tovo-Benasciutti damage; any table a case folder
    holds (cases/<case>/<cable>_<kind>.dat) under "case_<kind>", with columns
    case and cable, apart from the merged tables of the same name.
    df.attrs["headers"] maps each file read to its header lines.
    """
    parts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".dat"):
            _add(parts, read_table(os.path.join(folder, name)), {})
    cases = os.path.join(folder, "cases")
    for case in sorted(os.listdir(cases)) if os.path.isdir(cases) else []:
        for name in sorted(os.listdir(os.path.join(cases, case))):
            path = os.path.join(cases, case, name)
            if name == "partial.txt":
                _add(parts, read_partial(path), {"case": case})
            elif name.endswith(".dat"):
                _add(parts, read_table(path), {"case": case}, "case_")
    frames = {}
    for kind, pieces in parts.items():
        frame = pd.concat([p for p, _ in pieces], ignore_index=True)
        frame.attrs = {"headers": {attrs["path"]: attrs.get("header", []) for _, attrs in pieces}}
        frames[kind] = frame
    return frames


def _add(parts, df, labels, prefix=""):
    attrs = dict(df.attrs)
    labels = dict(labels, **{k: attrs[k] for k in ("cable", "group") if k in attrs})
    for key in reversed(LABELS):
        if key in labels and key not in df.columns:
            df.insert(0, key, pd.Series([labels[key]] * len(df), dtype=object))
    parts.setdefault(prefix + attrs["kind"], []).append((df, attrs))


def read_partial(path):
    """A case's partial.txt as one row per cable and point, with a column cable."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().splitlines()
    if not lines or lines[0] != PARTIAL_MAGIC:
        raise ValueError("%s is not kelvaPost's partial results (first line %r, expected %r)"
                         % (path, lines[:1], PARTIAL_MAGIC))
    fingerprint = int(lines[1].split()[1])
    words = " ".join(lines[2 + fingerprint:]).split()
    _, count, first, last, _, fatigue = words[:6]
    at = 6
    # Files written before -stats have no stats line.
    stats = "0"
    if words[at] == "stats":
        stats = words[at + 1]
        at += 2
    # Files written before -spectral have no spectral line.
    spectral = "0"
    if words[at] == "spectral":
        spectral = words[at + 1]
        at += 2
    cables = words[at + 1]
    at += 2
    names = (PARTIAL_TENSION + (PARTIAL_FATIGUE if fatigue == "1" else ()) + (PARTIAL_STATS if stats == "1" else ())
             + PARTIAL_SPECTRAL[spectral])
    rows = []
    for _ in range(int(cables)):
        if words[at] != "cable":
            raise ValueError("%s: expected a cable at word %d, found %r" % (path, at, words[at]))
        cable, points = words[at + 1], int(words[at + 4])
        at += 5
        for _ in range(points):
            values = [_number(w) for w in words[at:at + len(names)]]
            rows.append([cable] + values)
            at += len(names)
    if words[at:] != ["end"]:
        raise ValueError("%s does not end with its closing line" % path)
    df = pd.DataFrame(rows, columns=("cable",) + names)
    _tension_as_range(df)
    df.attrs.update({"kind": "partial", "path": str(path), "header": lines[2:2 + fingerprint],
                     "times": int(count), "firstTime": float.fromhex(first), "lastTime": float.fromhex(last)})
    return df


def _number(word):
    """Counts are decimal integers; every other value is a hexadecimal float (%a)."""
    try:
        return int(word)
    except ValueError:
        return float.fromhex(word)


def _tension_as_range(df):
    """The sum of squared deviations as -range's standard deviation; NaN for a point without values."""
    std = [math.sqrt(max(0.0, m2 / n)) if n > 0 else math.nan for m2, n in zip(df["sumOfSquares"], df["samples"])]
    df.insert(df.columns.get_loc("sumOfSquares"), "Tstd[N]", std)
    del df["sumOfSquares"]
    none = df["samples"] == 0
    for name in ("Tmean[N]", "Tmin[N]", "tTmin[s]", "Tmax[N]", "tTmax[s]"):
        df.loc[none, name] = math.nan
