"""Shared by the tests that open kelvaPost's VTK output with real VTK-based
readers: running kelvaPost.x on a copy of a results folder, reading the index
table and the -print tables of the same run, and comparing a polyline read by a
client with those tables.

Tables and VTK files both carry 6 significant digits, so a value read back
agrees with its table entry to a few parts in a million; a wrong point order,
axis, scale or time step is off by far more."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # ctest's SKIP_RETURN_CODE: the client is not installed here
# Set to 1 in CI: a missing client fails the test instead of skipping it.
REQUIRE_CLIENTS = "KELVA_REQUIRE_CLIENTS"

# Both sides are the same double printed to 6 significant digits; VTK keeps
# FLOAT data as single precision, which adds at most a few parts in 1e8.
SAME_NUMBER = 1e-6
# One value rebuilt from several printed values (each off by up to 5e-6).
REBUILT = 2e-5
VTK_LINE = 3
# Seconds kelvaPost.x may take on the example folder before the test fails.
RUN_TIMEOUT = 120


def skip(missing, package):
    """Ends a test whose client is missing: skipped, with the line the test
    script collects (what is missing, what to install), or failed where
    KELVA_REQUIRE_CLIENTS=1 demands every client."""
    if os.environ.get(REQUIRE_CLIENTS) == "1":
        print("FAILED (%s=1): %s not found; install %s" % (REQUIRE_CLIENTS, missing, package))
        sys.exit(1)
    print("SKIPPED: %s not found; install %s to run this test" % (missing, package))
    sys.exit(SKIP)


# pvpython takes options such as -times for its own, so a test's arguments
# travel to its second run in the environment.
PVPYTHON_ARGUMENTS = "KELVA_PVPYTHON_ARGUMENTS"


def pvpython_arguments(script, usage):
    """The test's arguments under pvpython. Run by another Python, restarts the
    script under pvpython (exit 77 when there is none) and does not return."""
    if PVPYTHON_ARGUMENTS in os.environ:
        return json.loads(os.environ[PVPYTHON_ARGUMENTS])
    if len(sys.argv) < 3:
        sys.exit(usage)
    pvpython = shutil.which("pvpython") or ("/usr/bin/pvpython" if os.path.exists("/usr/bin/pvpython") else None)
    if pvpython is None:
        skip("ParaView's pvpython", "python3-paraview")
    os.environ[PVPYTHON_ARGUMENTS] = json.dumps(sys.argv[1:])
    sys.stdout.flush()
    os.execv(pvpython, [pvpython, os.path.abspath(script)])


def fail(message):
    """Ends the test as failed, naming what differs (unlike assert, kept under python -O)."""
    print("FAILED: " + message)
    sys.exit(1)


def check(ok, message):
    if not ok:
        fail(message)


def run_on_copy(exe, folder, options, work):
    """Copies folder into work and runs kelvaPost.x on the copy; returns its path."""
    copy = os.path.join(work, "results")
    shutil.copytree(folder, copy)
    try:
        done = subprocess.run([exe, copy] + options, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("kelvaPost.x %s did not end within %d s" % (" ".join(options), RUN_TIMEOUT))
    if done.returncode != 0:
        sys.exit("kelvaPost.x %s failed (exit %d):\n%s" % (" ".join(options), done.returncode, done.stdout))
    return copy


def temp_work():
    return tempfile.TemporaryDirectory(prefix="kelva_client_")


def time_of_index(results):
    """[(time text, time)] in index order, from VTK/timeOfIndex.txt."""
    with open(os.path.join(results, "VTK", "timeOfIndex.txt")) as f:
        lines = f.read().splitlines()
    check(lines and lines[0] == "time\tindex", "timeOfIndex.txt header is %r, expected 'time\\tindex'" % lines[:1])
    rows = []
    for i, line in enumerate(lines[1:]):
        text, index = line.split("\t")
        check(int(index) == i, "timeOfIndex.txt row %d holds index %s: %r" % (i, index, line))
        rows.append((text, float(text)))
    return rows


def cables_of(results):
    """Cable names that have numbered VTK files, and the indices of each."""
    found = {}
    for name in os.listdir(os.path.join(results, "VTK")):
        stem, dot, index = name.rpartition(".vtk.")
        if dot and index.isdigit():
            found.setdefault(stem, set()).add(int(index))
    return found


def _rows(path):
    with open(path) as f:
        return [line.split("\t") for line in f.read().splitlines()]


class cableTables:
    """The -print tables of one cable: rows hold the time text, then numbers."""

    def __init__(self, results, cable):
        base = os.path.join(results, "processed", cable + "_")
        self.position = _rows(base + "position.dat")
        self.tension = _rows(base + "tension.dat")
        self.tangent = _rows(base + "tangent.dat")
        self.strain = _rows(base + "strain.dat")
        self.ends = _rows(base + "endPointValues.dat")

    def rows(self):
        return len(self.position)

    def time_text(self, row):
        texts = {t[row][0] for t in (self.position, self.tension, self.tangent, self.strain, self.ends)}
        check(len(texts) == 1, "row %d of the -print tables has the differing times %s" % (row, sorted(texts)))
        return texts.pop()

    def expected(self, row):
        """Points (x, y, z) and tension magnitudes with their tolerances at one row."""
        n = len(self.strain[row]) - 1
        p = [float(v) for v in self.position[row][1:]]
        tv = [float(v) for v in self.tension[row][1:]]
        t = [float(v) for v in self.tangent[row][1:]]
        dim = len(p) // n
        check(len(p) == dim * n and len(tv) == dim * n and len(t) == dim * n,
              "row %d: position, tension, tangent widths %d, %d, %d for %d points" % (row, len(p), len(tv), len(t), n))
        points = []
        for j in range(n):
            x = p[j]
            y = p[n + j] if dim == 3 else 0.0
            z = p[2 * n + j] if dim == 3 else (p[n + j] if dim == 2 else 0.0)
            points.append((x, y, z))
        # The VTK tension is the tension vector's component along the unit tangent.
        tensions = []
        for j in range(n):
            terms = [tv[d * n + j] * t[d * n + j] for d in range(dim)]
            tensions.append((sum(terms), REBUILT * sum(abs(x) for x in terms) + 1e-30))
        ends = [float(v) for v in self.ends[row][1:]]
        block = len(ends) // 2
        return points, tensions, (ends[0], ends[block])


def _close(a, b, tol):
    return abs(a - b) <= tol * max(abs(a), abs(b)) + 1e-30


def compare_polyline(poly, tables, row, what):
    """Errors found between a vtkPolyData read by a client and the tables' row."""
    points, tensions, (first_end, last_end) = tables.expected(row)
    n = len(points)
    errors = []
    if poly.GetNumberOfPoints() != n:
        return ["%s: %d points, tables have %d" % (what, poly.GetNumberOfPoints(), n)]
    for j, want in enumerate(points):
        got = poly.GetPoint(j)
        if not all(_close(g, w, SAME_NUMBER) for g, w in zip(got, want)):
            errors.append("%s: point %d is %s, tables give %s" % (what, j, got, want))
    lines = poly.GetLines()
    if poly.GetNumberOfCells() != n - 1 or lines.GetNumberOfCells() != n - 1:
        errors.append("%s: %d cells, %d lines for %d points" % (what, poly.GetNumberOfCells(),
                                                               lines.GetNumberOfCells(), n))
    else:
        for j in range(n - 1):
            cell = poly.GetCell(j)
            ids = [cell.GetPointId(k) for k in range(cell.GetNumberOfPoints())]
            if cell.GetCellType() != VTK_LINE or ids != [j, j + 1]:
                errors.append("%s: cell %d is type %d on %s" % (what, j, cell.GetCellType(), ids))
    array = poly.GetPointData().GetArray("Tension(N)")
    if array is None:
        return errors + ["%s: no point array Tension(N)" % what]
    if array.GetNumberOfTuples() != n or array.GetNumberOfComponents() != 1:
        return errors + ["%s: Tension(N) has %d x %d values" % (what, array.GetNumberOfTuples(),
                                                                  array.GetNumberOfComponents())]
    values = [array.GetValue(j) for j in range(n)]
    for j, (want, tol) in enumerate(tensions):
        if abs(values[j] - want) > tol:
            errors.append("%s: Tension(N) at point %d is %r, tables give %r" % (what, j, values[j], want))
    if not (_close(values[0], first_end, SAME_NUMBER) and _close(values[-1], last_end, SAME_NUMBER)):
        errors.append("%s: end tensions %r, %r; endPointValues give %r, %r" % (what, values[0], values[-1],
                                                                             first_end, last_end))
    return errors


def finish(errors, checked):
    for e in errors[:50]:
        print(e)
    if errors:
        print("%d mismatches" % len(errors))
        return 1
    print(checked)
    return 0
