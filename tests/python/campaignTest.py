"""kelvapost.read_campaign on the output folders of two campaigns of two
copies of the example, cases named "1" and "NA" (a number and pandas' word for
a missing value, which must stay case names) in one group named "strain" (the
end of a -print table's name): with -fatigue, and with -range alone (whose
campaign_ends.dat names fewer columns). Every table kind is there with its
cable, group and case columns, every cell is the file's text, and each case's
partial results agree with the merged envelope and with -range and -fatigue
run on the case's folder itself; a folder that is no campaign's output raises.

usage: campaignTest.py <kelvaPost.x> <example results folder> <python package folder>"""

import math
import os
import shutil
import subprocess
import sys
import warnings

import packageSupport as support
from packageSupport import check

CASES = ("1", "NA")
# A group's tables end in _<group>.dat, as the -print tables end in _strain.dat.
GROUP = "strain"
FATIGUE = ["-fatigue", "-diameter", "0.07"]


def run_campaign(exe, folder, stem, commands):
    path = os.path.join(folder, stem + ".txt")
    with open(path, "w") as f:
        f.write("% name folder hours group\n")
        for case in CASES:
            f.write("%s case%s 4380 %s\n" % (case, case, GROUP))
    done = subprocess.run([exe, path, "-campaign", "-j", "2"] + commands, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=support.clientSupport.RUN_TIMEOUT)
    check(done.returncode == 0, "the campaign %s failed (exit %d):\n%s" % (stem, done.returncode, done.stdout))
    return os.path.join(folder, stem + "_campaign")


def merged_files(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".dat"))


def check_text(kelvapost, frames, folder):
    """Each merged file's rows, picked from its kind's frame by its labels, are the file's text."""
    errors = []
    for name in merged_files(folder):
        path = os.path.join(folder, name)
        df = kelvapost.read_table(path)
        kind = df.attrs["kind"]
        check(kind in frames, "%s: no kind %r in read_campaign's %s" % (name, kind, sorted(frames)))
        rows = frames[kind]
        for label in ("cable", "group"):
            if label in df.attrs:
                check(list(rows.columns[:2]).count(label) == 1, "%s: %s is not among the first columns of %s"
                      % (name, label, list(rows.columns)))
                rows = rows[rows[label] == df.attrs[label]]
        labels = [c for c in ("cable", "group") if c in df.attrs]
        rows = rows.drop(columns=labels).reset_index(drop=True)
        header, text = support.file_text(path)
        check(list(rows.columns) == support.column_names(header[-1]), "%s: columns %s, the header names %s"
              % (name, list(rows.columns), support.column_names(header[-1])))
        comments = support.comment_names(header[-1]) if text and text[0][1] else []
        errors += ["%s: %s" % (name, e) for e in support.differences(rows, text, comments)]
    return errors


def points_of(partial, case, cable):
    return partial[(partial["case"] == case) & (partial["cable"] == cable)].reset_index(drop=True)


def check_merge(frames):
    """The envelope's maxima and the pooled counts from the cases' partial results."""
    errors = []
    partial = frames["partial"]
    check(sorted(set(partial["case"])) == sorted(CASES), "partial results of cases %s" % sorted(set(partial["case"])))
    for kind, column, combine in (("envelope", "Tmax[N]", max), ("pooled", "samples", sum)):
        merged = frames[kind]
        for cable in ("cable1", "cable2"):
            want = [combine(values) for values in zip(*(points_of(partial, c, cable)[column] for c in CASES))]
            got = list(merged[merged["cable"] == cable][column])
            if len(got) != len(want) or any(abs(g - w) > 1e-5 * abs(w) for g, w in zip(got, want)):
                errors.append("%s %s: %s %s, from the partial results %s" % (kind, cable, column, got, want))
    return errors


def check_case(kelvapost, exe, frames, case):
    """A case's partial results against -range and -fatigue run on its folder."""
    done = subprocess.run([exe, case, "-range"] + FATIGUE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=support.clientSupport.RUN_TIMEOUT)
    check(done.returncode == 0, "-range -fatigue on %s failed:\n%s" % (case, done.stdout))
    errors = []
    for cable in ("cable1", "cable2"):
        own = points_of(frames["partial"], CASES[0], cable)
        ranges = kelvapost.read_table(os.path.join(case, "processed", cable + "_range.dat"))
        fatigue = kelvapost.read_table(os.path.join(case, "processed", cable + "_fatigue.dat"))
        for column, table in (("Tstd[N]", ranges), ("Tmean[N]", ranges), ("tTmax[s]", ranges),
                              ("damage", fatigue), ("cycles", fatigue)):
            check(len(own) == len(table), "%s: %d points in the partial results, %d in the table"
                  % (cable, len(own), len(table)))
            for j, (got, want) in enumerate(zip(own[column], table[column])):
                if abs(got - want) > 1e-5 * abs(want):
                    errors.append("case %s %s point %d: partial %s %r, the case's own table %r"
                                  % (CASES[0], cable, j, column, got, want))
    return errors


def check_case_table(kelvapost, folder, case):
    """Each case's own tables stand in its folder of the campaign: they come under their own kind, with the case
    and the cable, and hold what -range on the case's folder writes."""
    frames = kelvapost.read_campaign(folder)
    check("case_range" in frames and "range" not in frames, "a case's range table gave the kinds %s" % sorted(frames))
    table = frames["case_range"]
    check(list(table.columns[:2]) == ["case", "cable"] and set(table["case"]) == set(CASES)
          and set(table["cable"]) == {"cable1", "cable2"}, "case_range: %s" % table.head(2).to_dict("list"))
    own = table[(table["case"] == CASES[0]) & (table["cable"] == "cable1")].reset_index(drop=True)
    return support.differences(own.drop(columns=["case", "cable"]),
                               support.file_text(os.path.join(case, "processed", "cable1_range.dat"))[1])


def check_damaged(kelvapost, folder, work):
    """A stray file in cases/ is skipped, a case without partial.txt is warned about by name, and a
    partial.txt cut short is refused naming the file."""
    damaged = shutil.copytree(folder, os.path.join(work, "damaged_campaign"))
    cases = os.path.join(damaged, "cases")
    with open(os.path.join(cases, "notes.txt"), "w") as f:
        f.write("a stray file\n")
    os.remove(os.path.join(cases, CASES[1], "partial.txt"))
    errors = []
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        frames = kelvapost.read_campaign(damaged)
    said = [str(w.message) for w in caught]
    if not any("case %s " % CASES[1] in text and "partial.txt" in text for text in said):
        errors.append("no warning names case %s without partial.txt: %s" % (CASES[1], said))
    if set(frames["partial"]["case"]) != {CASES[0]}:
        errors.append("partial results of cases %s" % sorted(set(frames["partial"]["case"])))
    partial = os.path.join(cases, CASES[0], "partial.txt")
    with open(partial) as f:
        text = f.read()
    for cut in (len(text) // 2, 40, 10):
        with open(partial, "w") as f:
            f.write(text[:cut])
        try:
            kelvapost.read_campaign(damaged)
            errors.append("a partial.txt cut after %d characters was read" % cut)
        except ValueError as fault:
            if partial not in str(fault):
                errors.append("cut after %d: the error %r does not name %s" % (cut, str(fault), partial))
    return errors


def check_fits(kelvapost, exe, work):
    """-stats with another fit and -confidence: the partial results name the fit and keep its parameters,
    N and the values fitted, as the case's own table has them; the seeds' tables read as written."""
    folder = run_campaign(exe, work, "fits", ["-stats", "-fit", "weibull3", "-confidence", "0.9", "-bootstrap", "100"])
    frames = kelvapost.read_campaign(folder)
    errors = check_text(kelvapost, frames, folder)
    check({"seeds", "case_confidence"} <= set(frames), "-confidence: kinds %s" % sorted(frames))
    partial = frames["partial"]
    check(set(partial["fit"]) == {"weibull3"}, "partial fit column %s" % set(partial["fit"]))
    own = frames["case_stats"]
    for cable in ("cable1", "cable2"):
        table = own[(own["case"] == CASES[0]) & (own["cable"] == cable)].reset_index(drop=True)
        points = points_of(partial, CASES[0], cable)
        for column, want in (("fitLocation", "weibullLocation[N]"), ("fitScale", "weibullScale[N]"),
                             ("fitShape", "weibullShape"), ("fitValues", "peaks")):
            for j, (got, expected) in enumerate(zip(points[column], table[want])):
                both_nan = math.isnan(got) and math.isnan(expected)
                if not both_nan and not math.isclose(got, expected, rel_tol=1e-5):
                    errors.append("%s point %d: partial %s %r, the case's %s %r" % (cable, j, column, got, want,
                                                                                   expected))
    return errors


def main(exe, example, python_dir):
    kelvapost = support.import_package(python_dir)
    errors = []
    with support.temp_work() as work:
        for case in CASES:
            shutil.copytree(example, os.path.join(work, "case" + case))
        both = run_campaign(exe, work, "both", ["-range"] + FATIGUE)
        frames = kelvapost.read_campaign(both)
        # The merged tables, the partial results, and each case's own tables beside them.
        kinds = {"envelope", "fatigue", "pooled", "extremes", "campaign_ends", "partial",
                 "case_range", "case_ends", "case_fatigue", "case_fatigue_ends"}
        check(set(frames) == kinds, "read_campaign gave the kinds %s, expected %s" % (sorted(frames), sorted(kinds)))
        for kind in ("envelope", "fatigue", "pooled", "extremes"):
            check(sorted(set(frames[kind]["cable"])) == ["cable1", "cable2"],
                  "%s: cables %s" % (kind, sorted(set(frames[kind]["cable"]))))
        for kind in ("pooled", "extremes"):
            check(set(frames[kind]["group"]) == {GROUP}, "%s: groups %s" % (kind, set(frames[kind]["group"])))
        names = set(frames["envelope"]["caseTmax"]) | set(frames["envelope"]["caseTmin"])
        check(names <= set(CASES) and all(isinstance(n, str) for n in names), "envelope case names %s" % names)
        errors += check_text(kelvapost, frames, both)
        errors += check_merge(frames)
        # After the campaign: the case's processed/ is no input of its partial results.
        case = os.path.join(work, "case" + CASES[0])
        errors += check_case(kelvapost, exe, frames, case)
        errors += check_case_table(kelvapost, both, case)
        errors += check_damaged(kelvapost, both, work)
        for other in (case, os.path.join(case, "processed")):
            try:
                kelvapost.read_campaign(other)
                errors.append("read_campaign(%s), no campaign's output folder, raised nothing" % other)
            except ValueError as error:
                check(other in str(error) and "campaign" in str(error), "the error names the folder: %s" % error)
        only = kelvapost.read_campaign(run_campaign(exe, work, "rangeOnly", ["-range"]))
        check(set(only) == kinds - {"fatigue", "case_fatigue", "case_fatigue_ends"},
              "-range alone: kinds %s" % sorted(only))
        check(list(only["campaign_ends"].columns) == ["vertex", "s[m]", "Tmax[N]", "caseTmax", "cable", "end"],
              "-range alone: campaign_ends columns %s" % list(only["campaign_ends"].columns))
        check("damage" not in only["partial"].columns, "-range alone: partial columns %s"
              % list(only["partial"].columns))
        # -spectral alone: the rainflow damage and, beside it, the spectral damage of every point.
        spectral = kelvapost.read_campaign(run_campaign(exe, work, "spectralOnly", ["-spectral", "-diameter", "0.07"]))
        check({"damage", "damageNB", "damageDirlik", "damageTB"} <= set(spectral["partial"].columns),
              "-spectral: partial columns %s" % list(spectral["partial"].columns))
        check({"annualDamageNB", "annualDamageDirlik", "annualDamageTB"} <= set(spectral["fatigue"].columns),
              "-spectral: merged fatigue columns %s" % list(spectral["fatigue"].columns))
        own = spectral["case_spectral"]
        for cable in ("cable1", "cable2"):
            table = own[(own["case"] == CASES[0]) & (own["cable"] == cable)].reset_index(drop=True)
            partial = points_of(spectral["partial"], CASES[0], cable)
            for column in ("damageNB", "damageDirlik", "damageTB"):
                for j, (got, want) in enumerate(zip(partial[column], table[column])):
                    if not math.isclose(got, want, rel_tol=1e-5):
                        errors.append("-spectral %s point %d: partial %s %r, the case's table %r"
                                      % (cable, j, column, got, want))
        errors += check_fits(kelvapost, exe, work)
    return support.finish(errors, "read_campaign matches the campaign's tables and partial results")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
