"""read_campaign: the output folder of a campaign (<stem>_campaign/) as one
DataFrame per table kind."""

import math
import os
import warnings

import pandas as pd

from .tables import read_table

PARTIAL_MAGIC = "kelvaPost partial results 2"
PARTIAL_TENSION = ("s[m]", "samples", "nanCount", "Tmean[N]", "sumOfSquares", "Tmin[N]", "tTmin[s]", "Tmax[N]",
                   "tTmax[s]")
PARTIAL_FATIGUE = ("damage", "poweredRanges", "cycles", "maxRange[N]")
PARTIAL_STATS = ("mean[N]", "std[N]", "MPM[N]", "max[N]", "peaks", "tail[N]")
# By the spectral line's flag: 1 in files written before the Tovo-Benasciutti damage.
PARTIAL_SPECTRAL = {"0": (), "1": ("damageNB", "damageDirlik"), "2": ("damageNB", "damageDirlik", "damageTB")}
# The fit behind each point's MPM: the model's location, scale and shape, what
# its quantiles are added to, the number of values fitted and N of the target.
PARTIAL_FIT = ("fitLocation", "fitScale", "fitShape", "fitOffset[N]", "fitValues", "fitCount")
# Columns that say where a row comes from, put first in this order.
LABELS = ("case", "cable", "group")


def read_campaign(folder):
    """{kind: DataFrame} of the campaign output folder.

    Merged tables: "envelope" and "fatigue" (<cable>_<kind>.dat) with a column
    cable; "pooled", "extremes", "seeds" and "stats" (<cable>_<kind>_<group>.dat)
    with columns cable and group; "campaign_ends", whose rows name their cable and end;
    after -check, "check", the design check (a row per line and limit state).
    Per case: "partial", every case's partial results (cases/<case>/partial.txt)
    with columns case and cable, one row per point, the tension statistics as
    -range has them (Tstd divided by the count) and, after -fatigue, the Miner
    damage, sum of n * dT^m, cycles and largest range, and after -stats the
    mean, std, MPM, max, peak count and tail quantile of the short-term
    statistics (and, from files that keep it, the fit behind the MPM: a column
    fit naming the model and the columns of PARTIAL_FIT), and after -spectral
    the narrow-band, Dirlik and Tovo-Benasciutti damage; any table a case folder
    holds (cases/<case>/<cable>_<kind>.dat) under "case_<kind>", with columns
    case and cable, apart from the merged tables of the same name.
    df.attrs["headers"] maps each file read to its header lines. Only the
    case folders in cases/ are read (a stray file there is skipped); a case
    without partial.txt is left out with a warning naming it.
    Raises ValueError for a folder that is no campaign's output folder.
    """
    _require_campaign(folder)
    parts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".dat"):
            _add(parts, read_table(os.path.join(folder, name)), {})
    cases = os.path.join(folder, "cases")
    for case in sorted(os.listdir(cases)) if os.path.isdir(cases) else []:
        if not os.path.isdir(os.path.join(cases, case)):
            continue
        if not os.path.isfile(os.path.join(cases, case, "partial.txt")):
            warnings.warn("case %s in %s has no partial.txt (not run, or still running); its partial results are "
                          "left out" % (case, cases))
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


def _require_campaign(folder):
    """Raises unless folder is a campaign's output folder: a merge writes
    campaign_ends.dat there, and every case computed its partial results in cases/."""
    if not os.path.isdir(folder):
        raise FileNotFoundError("%s is no folder; read_campaign takes a campaign's output folder (<stem>_campaign)"
                                % folder)
    cases = os.path.join(folder, "cases")
    partials = os.path.isdir(cases) and any(os.path.isfile(os.path.join(cases, c, "partial.txt"))
                                             for c in os.listdir(cases))
    if not partials and not os.path.isfile(os.path.join(folder, "campaign_ends.dat")):
        raise ValueError("%s is not a campaign's output folder: it holds neither campaign_ends.dat nor cases/*/"
                         "partial.txt (kelvaPost.x <campaign file> -campaign writes them into <stem>_campaign)"
                         % folder)


def _add(parts, df, labels, prefix=""):
    attrs = dict(df.attrs)
    labels = dict(labels, **{k: attrs[k] for k in ("cable", "group") if k in attrs})
    for key in reversed(LABELS):
        if key in labels and key not in df.columns:
            df.insert(0, key, pd.Series([labels[key]] * len(df), dtype=object))
    parts.setdefault(prefix + attrs["kind"], []).append((df, attrs))


def read_partial(path):
    """A case's partial.txt as one row per cable and point, with a column cable.

    A file cut short or damaged raises ValueError naming it.
    """
    try:
        return _read_partial(path)
    except (IndexError, ValueError) as fault:
        if str(path) in str(fault):
            raise
        raise ValueError("%s is cut short or damaged (%s: %s)" % (path, type(fault).__name__, fault)) from fault


def _read_partial(path):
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
    # Files written before the fits were kept have no fit line.
    fit = None
    if words[at] == "fit":
        fit = words[at + 1]
        at += 2
    cables = words[at + 1]
    at += 2
    names = (PARTIAL_TENSION + (PARTIAL_FATIGUE if fatigue == "1" else ()) + (PARTIAL_STATS if stats == "1" else ())
             + (PARTIAL_FIT if fit else ()) + PARTIAL_SPECTRAL[spectral])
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
    if fit:
        df.insert(df.columns.get_loc("fitLocation"), "fit", pd.Series([fit] * len(df), dtype=object))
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
