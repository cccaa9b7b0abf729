"""kelvapost.read_table on every table kelvaPost.x writes for a results folder
(-vtk -print -range -fatigue on a copy of the example): every cell is the
number or text of the file, the columns are named as the header says, the
other header lines are kept, and the names given to the headerless -print
tables put each value where the tables' layout has it (vectors by component
and point). Then the forms no run of the example shows: rows of a -print
table that differ in length, an end row whose cable name holds blanks, a 2-D
folder's vector table, and files that are no table, which raise.

usage: tablesTest.py <kelvaPost.x> <example results folder> <python package folder>"""

import glob
import math
import os
import sys

import packageSupport as support
from packageSupport import check


def expected_names(path, header, first_row):
    """The column names the file's own text gives, or None for a headerless table."""
    named = [line for line in header if "\t" in line]
    if named:
        return support.column_names(named[-1])
    if os.path.basename(path) == "timeOfIndex.txt":
        return first_row
    return None


def check_text(kelvapost, path):
    """Errors of read_table(path) against the file's text."""
    df = kelvapost.read_table(path)
    header, rows = support.file_text(path)
    names = expected_names(path, header, rows[0][0] if rows else [])
    errors = []
    if names is not None:
        if list(df.columns) != names:
            errors.append("%s: columns %s, the header names %s" % (path, list(df.columns), names))
        if not any("\t" in line for line in header):
            rows = rows[1:]  # the plain line of names
    named = [line for line in header if "\t" in line]
    comments = support.comment_names(named[-1]) if named and rows and rows[0][1] else []
    errors += ["%s: %s" % (path, e) for e in support.differences(df, rows, comments)]
    described = [line[2:] for line in header if "\t" not in line]
    if df.attrs.get("header") != described:
        errors.append("%s: attrs header %r, the file's other header lines %r" % (path, df.attrs.get("header"),
                                                                                   described))
    return errors


def magnitude(table, i, j):
    return math.sqrt(sum(table["%s[%d]" % (axis, j)].iat[i] ** 2 for axis in "xyz"))


def check_layout(kelvapost, processed, cable):
    """The named columns of the -print tables against the vector blocks and the ends tables."""
    errors = []
    read = lambda name: kelvapost.read_table(os.path.join(processed, name))  # noqa: E731
    ends = read(cable + "_endPointValues.dat")
    tension = read(cable + "_tension.dat")
    position = read(cable + "_position.dat")
    n = len(read(cable + "_strain.dat").columns) - 1
    names = ["time"] + ["%s[%d]" % (axis, j) for axis in "xyz" for j in range(n)]
    for name, table in (("tension", tension), ("position", position)):
        check(list(table.columns) == names, "%s: %s columns %s, for %d points in 3-D %s"
              % (cable, name, list(table.columns), n, names))
    check(list(read("outputTime.dat")["time"]) == list(ends["time"]) == list(tension["time"]),
          "%s: the times of outputTime.dat, endPointValues and tension differ" % cable)
    for i in range(len(ends)):
        for end, j in (("start", 0), ("end", n - 1)):
            want = magnitude(tension, i, j)
            if abs(ends[end + "_tension"].iat[i] - want) > support.clientSupport.REBUILT * want:
                errors.append("%s row %d: %s_tension %r, |tension| at point %d %r"
                              % (cable, i, end, ends[end + "_tension"].iat[i], j, want))
            for axis in "xyz":
                if ends["%s_position_%s" % (end, axis)].iat[i] != position["%s[%d]" % (axis, j)].iat[i]:
                    errors.append("%s row %d: %s_position_%s differs from position.dat" % (cable, i, end, axis))
    return errors


def check_ends(kelvapost, processed, cables):
    """Each end row of ends.dat and fatigue_ends.dat is the first or last row of its cable's table."""
    errors = []
    for table, suffix, column in (("ends.dat", "_range.dat", "Tmax[N]"), ("fatigue_ends.dat", "_fatigue.dat",
                                                                           "damage")):
        ends = kelvapost.read_table(os.path.join(processed, table))
        check(sorted(set(ends["cable"])) == sorted(cables) and set(ends["end"]) == {"start", "end"},
              "%s names the cables %s and ends %s" % (table, sorted(set(ends["cable"])), set(ends["end"])))
        for cable in cables:
            points = kelvapost.read_table(os.path.join(processed, cable + suffix))
            for end, row in (("start", 0), ("end", len(points) - 1)):
                got = ends[(ends["cable"] == cable) & (ends["end"] == end)][column]
                if list(got) != [points[column].iat[row]]:
                    errors.append("%s %s %s: %s %s, %s%s row %d has %r" % (table, cable, end, column, list(got),
                                                                         cable, suffix, row, points[column].iat[row]))
    return errors


def check_unusual_forms(kelvapost, work):
    """A -print table whose mesh changed, and an end row naming a cable with blanks."""
    ragged = os.path.join(work, "line_strain.dat")
    with open(ragged, "w") as f:
        f.write("0\t1e-4\t2e-4\n0.5\t1e-4\t2e-4\t3e-4\t4e-4\n1\t5e-4\n")
    df = kelvapost.read_table(ragged)
    errors = support.differences(df, support.file_text(ragged)[1])
    check(list(df.columns) == ["time", 0, 1, 2, 3], "ragged table columns %s" % list(df.columns))
    named = os.path.join(work, "ends.dat")
    with open(named, "w") as f:
        f.write("% End tension\n% vertex\ts[m]\tTmax[N]\t% cable end\n7\t0\t1.5e+06\t% mooring line 2 start\n")
    df = kelvapost.read_table(named)
    check(list(df["cable"]) == ["mooring line 2"] and list(df["end"]) == ["start"] and list(df["vertex"]) == [7],
          "the end row of a cable with blanks read as %s" % df.to_dict("list"))
    errors += check_two_dimensions(kelvapost, work)
    errors += check_not_tables(kelvapost, work)
    errors += check_cut_tables(kelvapost, work)
    return errors


def check_two_dimensions(kelvapost, work):
    """A 2-D folder's vector tables name the two components it stores, x and z."""
    folder = os.path.join(work, "flat")
    os.makedirs(os.path.join(folder, "processed"))
    with open(os.path.join(folder, "setup.txt"), "w") as f:
        f.write("% a flat case\ndimensionNumber = 2\n")
    path = os.path.join(folder, "processed", "line_velocity.dat")
    with open(path, "w") as f:
        f.write("0\t1\t2\t3\t4\n")
    columns = list(kelvapost.read_table(path).columns)
    check(columns == ["time", "x[0]", "x[1]", "z[0]", "z[1]"], "a 2-D velocity table's columns %s" % columns)
    return []


def check_not_tables(kelvapost, work):
    """Files that are no table raise ValueError naming the file, instead of coming back as text."""
    errors = []
    for name, text in (("setup.txt", "% a case\ndimensionNumber = 3\nprint.format = binary\n"),
                       ("report.html", "<!DOCTYPE html>\n<html><body>1\t2</body></html>\n"),
                       ("run.json", '{"version": "0.1.0"}\n'), ("empty.dat", ""),
                       ("partial.txt", "kelvaPost partial results 1\nfingerprint 0\n")):
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write(text)
        try:
            df = kelvapost.read_table(path)
            errors.append("%s read as a table: %s" % (name, df.to_dict("list")))
        except ValueError as e:
            if path not in str(e):
                errors.append("%s: the error does not name the file: %s" % (name, e))
    return errors


def check_cut_tables(kelvapost, work):
    """A table cut while it was written is refused naming its file and line, never read as data."""
    head = "% cable1: range over 3 output times\n% s[m]\tTmin[N]\tTstd[N]\n0\t16041.7\t2.5\n"
    cases = [("inside its last number", head + "50\t16", ":4: the last line has no end of line"),
             ("after a field", head + "50\t16041.7\t", ":4: the last line has no end of line"),
             ("a row short of fields", head + "50\t16041.7\n100\t1\t2\n", ":4: 2 fields where the header names 3"),
             ("an end row short of fields", "% ends\n% vertex\ts[m]\tTmax[N]\t% cable end\n7\t0\t% cable1 start\n",
              ":3: 2 fields where the header names 3")]
    errors = []
    for name, text, message in cases:
        path = os.path.join(work, "cable1_range.dat")
        with open(path, "w") as f:
            f.write(text)
        try:
            df = kelvapost.read_table(path)
            errors.append("%s: read as data: %s" % (name, df.to_dict("list")))
        except ValueError as fault:
            if path + message not in str(fault):
                errors.append("%s: the error %r names no %r" % (name, str(fault), path + message))
    return errors


def check_extremes(kelvapost, exe, example, work):
    """-stats with the gpd fit and -confidence: the stats tables name the model's columns and
    confidence.dat reads with its text columns and its start, end and governing rows."""
    os.makedirs(os.path.join(work, "extremes"))
    results = support.run_on_copy(exe, example, ["-stats", "-fit", "gpd", "-threshold", "0.5", "-confidence", "0.9",
                                                 "-bootstrap", "100"], os.path.join(work, "extremes"))
    processed = os.path.join(results, "processed")
    errors = []
    for name in ("cable1_stats.dat", "stats_ends.dat", "confidence.dat"):
        errors += check_text(kelvapost, os.path.join(processed, name))
    stats = kelvapost.read_table(os.path.join(processed, "cable1_stats.dat"))
    check({"threshold[N]", "excesses", "gpdScale[N]", "gpdShape"} <= set(stats.columns),
          "gpd stats columns %s" % list(stats.columns))
    check(str(stats["excesses"].dtype) == "int64", "excesses read as %s" % stats["excesses"].dtype)
    confidence = kelvapost.read_table(os.path.join(processed, "confidence.dat"))
    check(list(confidence["row"]) == ["start", "end", "governing"] * 2 and set(confidence["fit"]) == {"gpd"},
          "confidence rows %s" % confidence.to_dict("list"))
    # The shipped example is too short for peaks: its intervals are NaN, read as floats.
    check(all(str(confidence[c].dtype) == "float64" for c in ("MPM[N]", "MPMlow[N]", "MPMhigh[N]"))
          and str(confidence["point"].dtype) == "int64", "confidence columns read as %s" % confidence.dtypes.to_dict())
    return errors


def main(exe, example, python_dir):
    kelvapost = support.import_package(python_dir)
    errors = []
    with support.temp_work() as work:
        results = support.run_on_copy(exe, example, ["-vtk", "-print", "-range", "-fatigue", "-diameter", "0.07"],
                                      work)
        processed = os.path.join(results, "processed")
        tables = sorted(glob.glob(os.path.join(processed, "*.dat"))) + [os.path.join(results, "VTK",
                                                                                     "timeOfIndex.txt")]
        check(len(tables) > 20, "only %d tables written: %s" % (len(tables), tables))
        for path in tables:
            errors += check_text(kelvapost, path)
        cables = sorted(os.path.basename(p)[: -len("_range.dat")] for p in glob.glob(processed + "/*_range.dat"))
        check(cables == ["cable1", "cable2"], "cables %s" % cables)
        for cable in cables:
            errors += check_layout(kelvapost, processed, cable)
        errors += check_ends(kelvapost, processed, cables)
        errors += check_unusual_forms(kelvapost, work)
        errors += check_extremes(kelvapost, exe, example, work)
    return support.finish(errors, "read_table matches the text of %d tables" % len(tables))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
