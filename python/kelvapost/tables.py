"""read_table: any table kelvaPost.x writes, as a pandas DataFrame.

kelvaPost's tables are text: header lines that start with "%", then rows of
tab-separated fields. They come in three forms:

- a "%" line of tab-separated column names, after "%" lines on the run
  (<cable>_range.dat, <cable>_fatigue.dat, the campaign's merged tables);
  tables of cable ends name two more columns in a trailing "% cable end" and
  end every row with "% <cable> start" or "% <cable> end" (ends.dat,
  fatigue_ends.dat, campaign_ends.dat); confidence.dat names one more, row,
  in a trailing "% row" and ends every row with "% start", "% end" or
  "% governing";
- one plain line of column names (VTK/timeOfIndex.txt: "time", "index");
- no header at all: the nodal tables of -print and outputTime.dat, one row
  per output time, the time first. Their columns are named from the layout
  the file name says (see _layout_names).
"""

import os
import re

import pandas as pd

# The nodal tables of -print, by the suffix of <cable>_<suffix>.dat.
NODAL_TABLES = ("tension", "strain", "strainRate", "position", "velocity", "tangent", "endPointValues", "sPlot")
# The quantities of each block of <cable>_endPointValues.dat, each vector one
# value per space dimension.
END_POINT_SCALARS = ("tension", "strain", "strainRate")
END_POINT_VECTORS = ("position", "velocity", "tangent")
# The -print tables of a vector per point.
VECTOR_TABLES = ("tension", "position", "velocity", "tangent")
# Component names by the number of space dimensions: a 2-D case's second
# component is its vertical, z in the VTK and XDMF output.
COMPONENTS = {1: ("x",), 2: ("x", "z"), 3: ("x", "y", "z")}
# Columns that hold case names, kept as text: a case may be named "1" or "NA".
NAME_COLUMNS = frozenset(("caseTmax", "caseTmin", "topCase", "case", "group", "cable", "end", "fit", "row"))
# Columns of counts and numbers of things, read as integers where every row has one.
INTEGER_COLUMNS = frozenset(("vertex", "index", "samples", "seeds", "peaks", "excesses", "point", "resamples"))


def read_table(path):
    """The table at path as a DataFrame with its columns named from its header.

    The "%" lines other than the one naming the columns are kept in
    df.attrs["header"] (without the "% "); df.attrs also holds "path",
    "kind" (e.g. "range", "tension", "envelope", "pooled", "ends") and, where
    the table belongs to one cable or group, "cable" and "group". Numbers are
    floats (NaN and inf as written); case names stay text. A nodal table of
    -print whose rows differ in length (a mesh that changed) is padded with
    NaN on the right; the columns of its vectors are named by component
    and point (x[0], x[1], ..., y[0], ...; x and z in a 2-D folder) when the
    folder's setup.txt gives the dimension. A file that is no table (no
    named columns and a field that is not a number, or nothing at all)
    raises ValueError.

    A table cut while it was written (a last line without its end of line,
    or a row with fewer fields than the header names) raises ValueError
    naming the file and line, instead of passing a cut number for data.
    """
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    lines = text.splitlines()
    if text and not text.endswith("\n"):
        raise ValueError("%s:%d: the last line has no end of line; the table was cut while it was written"
                         % (path, len(lines)))
    header = []
    while len(header) < len(lines) and lines[len(header)].startswith("%"):
        header.append(lines[len(header)])
    numbered = [(n, line) for n, line in enumerate(lines[len(header):], len(header) + 1) if line.strip()]
    names, comment_names, described = _header_names(header)
    # Without named columns every field is a number, after at most a plain line of names.
    numeric = names is None
    if numeric and numbered and not _is_number(numbered[0][1].split("\t")[0]) and "\t" in numbered[0][1]:
        names = numbered.pop(0)[1].split("\t")
    if names is None and not numbered:
        raise ValueError("%s is not a kelvaPost table: it holds no rows and no line of column names" % path)
    rows, comments = _split_rows([line for _, line in numbered], comment_names)
    _require_whole_rows(path, names, numbered, rows)
    width = max([len(r) for r in rows] + [len(names or ())])
    if names is None:
        names = _layout_names(path, width)
    names = list(names) + list(range(len(names), width))
    columns = {name: _column(name, [r[j] if j < len(r) else None for r in rows], path if numeric else None)
               for j, name in enumerate(names)}
    for k, name in enumerate(comment_names):
        columns[name] = pd.Series([c[k] if k < len(c) else None for c in comments], dtype=object)
    df = pd.DataFrame(columns)
    df.attrs.update(describe(path, described))
    df.attrs["header"] = described
    df.attrs["path"] = str(path)
    return df


def _require_whole_rows(path, names, numbered, rows):
    """A table whose columns are named has every one of them in every row."""
    for (number, _), row in zip(numbered, rows):
        if names is not None and len(row) < len(names):
            raise ValueError("%s:%d: %d fields where the header names %d columns; the table was cut"
                             % (path, number, len(row), len(names)))


def describe(path, header):
    """kind, cable and group of a table, from its file name and header lines.

    A table of one cable starts its header with "<cable>: " (the campaign's
    per-group tables end their names in _<group>, which may be "strain"); a
    -print table has no header and is named <cable>_<quantity>.dat; any other
    table's kind is its file name's stem.
    """
    stem = os.path.splitext(os.path.basename(path))[0]
    # The cable's name may hold ": " itself: take the split that names the file.
    for found in re.finditer(": ", header[0] if header else ""):
        cable = header[0][: found.start()]
        if stem.startswith(cable + "_"):
            kind, _, group = stem[len(cable) + 1:].partition("_")
            info = {"kind": kind, "cable": cable}
            if group:
                info["group"] = group
            return info
    for suffix in NODAL_TABLES if not header else ():
        if stem.endswith("_" + suffix):
            return {"kind": suffix, "cable": stem[: -len(suffix) - 1]}
    return {"kind": stem}


def _header_names(header):
    """(column names or None, names of the trailing comment's columns, other header lines)."""
    names = None
    at = None
    for i, line in enumerate(header):
        if "\t" in line:
            names, at = line[1:].strip(" ").split("\t"), i
    described = [_strip_mark(line) for i, line in enumerate(header) if i != at]
    comment_names = []
    if names and names[-1].startswith("%"):
        comment_names = names.pop()[1:].split()
    return names, comment_names, described


def _strip_mark(line):
    return line[2:] if line.startswith("% ") else line[1:]


def _split_rows(body, comment_names):
    rows, comments = [], []
    for line in body:
        comment = ""
        if comment_names:
            line, _, comment = line.partition("\t%")
        rows.append(line.split("\t"))
        # The last word is the end (start|end); the cable's name may hold blanks.
        comments.append(comment.strip().rsplit(None, len(comment_names) - 1) if comment_names else [])
    return rows, comments


def _layout_names(path, width):
    """Column names of a table without a header: the time, then its values."""
    file_name = os.path.basename(path)
    if file_name == "outputTime.dat":
        return ["time"]
    stem = os.path.splitext(file_name)[0]
    if not any(stem.endswith("_" + s) for s in NODAL_TABLES):
        return list(range(width))
    if stem.endswith("_endPointValues"):
        names = _end_point_names(width - 1)
        if names:
            return ["time"] + names
    # One value per point (strain, strain rate, arc length): the point's
    # place. A vector per point (tension, position, velocity, tangent), one
    # component after the other: x[0], x[1], ..., y[0], ... by the folder's
    # dimension.
    if any(stem.endswith("_" + v) for v in VECTOR_TABLES):
        components = COMPONENTS.get(_dimension_near(path))
        if components and (width - 1) % len(components) == 0:
            points = (width - 1) // len(components)
            return ["time"] + ["%s[%d]" % (c, j) for c in components for j in range(points)]
    return ["time"] + list(range(width - 1))


def _dimension_near(path):
    """The space dimension of the results folder a -print table lies in
    (dimensionNumber in ../setup.txt), or None when it cannot be told."""
    setup = os.path.join(os.path.dirname(os.path.abspath(path)), os.pardir, "setup.txt")
    try:
        with open(setup, encoding="utf-8", errors="surrogateescape") as f:
            for line in f:
                key, _, value = line.partition("=")
                if key.strip() == "dimensionNumber":
                    return int(value.split()[0])
    except (OSError, ValueError, IndexError):
        pass
    return None


def _end_point_names(values):
    """Names of the two blocks of 3 + 3 * dim values, or None when values fits no dim."""
    for dim, components in COMPONENTS.items():
        if values == 2 * (len(END_POINT_SCALARS) + len(END_POINT_VECTORS) * dim):
            block = list(END_POINT_SCALARS) + [v + "_" + c for v in END_POINT_VECTORS for c in components]
            return [end + "_" + name for end in ("start", "end") for name in block]
    return None


def _is_number(text):
    try:
        float(text)
    except ValueError:
        return False
    return True


def _column(name, values, numeric_in=None):
    """A column of numbers, integers or names; numeric_in: the path of a
    table whose every field must be a number, which raises ValueError otherwise."""
    if name in NAME_COLUMNS and numeric_in is None:
        return pd.Series(values, dtype=object)
    if name in INTEGER_COLUMNS and None not in values:
        try:
            return pd.Series([int(v) for v in values], dtype="int64")
        except ValueError:
            pass
    try:
        return pd.Series([float(v) if v is not None else float("nan") for v in values], dtype=float)
    except ValueError:
        if numeric_in is not None:
            text = next(v for v in values if v is not None and not _is_number(v))
            raise ValueError("%s is not a kelvaPost table: %r in column %r is not a number" % (numeric_in, text, name))
        return pd.Series(values, dtype=object)
