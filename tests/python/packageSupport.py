"""Shared by the tests of the Python package kelvapost (python/ in the
checkout): importing it from the checkout, skipping (or, under
KELVA_REQUIRE_CLIENTS=1, failing) when Debian's modules are missing, and
comparing a DataFrame with the text of the file it was read from."""

import importlib
import importlib.util
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frontend"))
import clientSupport  # noqa: E402  (the client tests' runner, skip and check helpers)
from clientSupport import check, fail, run_on_copy, temp_work  # noqa: E402,F401

DEBIAN_PACKAGES = {"pandas": "python3-pandas", "numpy": "python3-numpy", "h5py": "python3-h5py", "pip": "python3-pip",
                   "setuptools": "python3-setuptools", "wheel": "python3-wheel", "venv": "python3-venv"}


def require_modules(*modules):
    """Skips (or fails) unless every module is installed; found, not imported:
    importing setuptools after pip's distutils fails."""
    for module in modules:
        if importlib.util.find_spec(module) is None:
            clientSupport.skip("the Python module %s" % module, DEBIAN_PACKAGES.get(module, module))


def import_package(python_dir, *modules):
    """kelvapost from python_dir, after the modules it needs (skipped without them)."""
    require_modules("pandas", "numpy", *modules)
    sys.path.insert(0, os.path.abspath(python_dir))
    return importlib.import_module("kelvapost")


def file_text(path):
    """(the "%" lines, the data rows) of a table as text: each row its
    tab-separated fields and the trailing "% ..." comment without the "%"."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    rows = []
    for line in lines:
        if line and not line.startswith("%"):
            values, _, comment = line.partition("\t%")
            rows.append((values.split("\t"), comment.strip()))
    return [line for line in lines if line.startswith("%")], rows


def _same(got, text):
    if isinstance(got, str):
        return got == text
    want = float(text)
    return got == want or (math.isnan(got) and math.isnan(want))


def differences(df, rows, comment_columns=()):
    """Where df differs from the rows' text: every field, in its column's place,
    is the same number (or text), missing fields are NaN, and the comment
    columns joined by a blank are the comment."""
    if len(df) != len(rows):
        return ["%d rows read, the file has %d" % (len(df), len(rows))]
    errors = []
    values = len(df.columns) - len(comment_columns)
    for i, (fields, comment) in enumerate(rows):
        if len(fields) > values:
            errors.append("row %d: %d fields, %d columns" % (i, len(fields), values))
            continue
        for j in range(values):
            got = df.iat[i, j]
            if j < len(fields) and not _same(got, fields[j]):
                errors.append("row %d column %r: read %r, the file has %r" % (i, df.columns[j], got, fields[j]))
            elif j >= len(fields) and not (isinstance(got, float) and math.isnan(got)):
                errors.append("row %d column %r beyond the row's %d fields: %r" % (i, df.columns[j], len(fields), got))
        if comment_columns and " ".join(str(df[c].iat[i]) for c in comment_columns) != comment:
            errors.append("row %d: %s read as %s" % (i, comment, [df[c].iat[i] for c in comment_columns]))
    return errors[:20]


def column_names(header_line):
    """The names a "%" line of tab-separated names gives, a trailing "% cable end" as two."""
    names = header_line[1:].strip(" ").split("\t")
    if names[-1].startswith("%"):
        names = names[:-1] + names[-1][1:].split()
    return names


def comment_names(header_line):
    """The names of a trailing "% ..." of a "%" line of names ("cable end", "row"); none without it."""
    last = header_line[1:].strip(" ").split("\t")[-1]
    return last[1:].split() if last.startswith("%") else []


def finish(errors, checked):
    return clientSupport.finish(errors, checked)
