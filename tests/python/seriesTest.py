"""kelvapost.open_series on the -xdmf output of the example: the times, cables
and fields of cables.xmf, every array equal to the datasets h5py reads
directly, the points against the -print positions of the same run, and the
same series whether opened by the results folder, its VTK folder or the .xmf,
its repr, and the error of a folder without the series.
Then a series whose cable changes its number of points and leaves a step out,
which comes back as one array per step.

usage: seriesTest.py <kelvaPost.x> <example results folder> <python package folder>"""

import os
import sys

import packageSupport as support
from packageSupport import check

FIELDS = ["points", "Tension(N)", "Strain", "Velocity", "Tangent"]
# The tables print 6 significant digits: half a unit of the sixth digit.
PRINTED = 5e-6


def check_against_h5py(kelvapost, results):
    import h5py
    import numpy as np

    vtk = os.path.join(results, "VTK")
    series = kelvapost.open_series(results)
    for other in (vtk, os.path.join(vtk, "cables.xmf")):
        check(list(kelvapost.open_series(other).times) == list(series.times), "%s gives other times" % other)
    errors = []
    with h5py.File(os.path.join(vtk, "cables.h5"), "r") as f:
        check(np.array_equal(series.times, f["times"][:]), "times %s, /times %s" % (series.times, f["times"][:]))
        check(len(series) == len(f["times"]), "%d steps for %d times" % (len(series), len(f["times"])))
        check(series.cables == sorted(f["steps/0"]), "cables %s, /steps/0 holds %s" % (series.cables,
                                                                                    sorted(f["steps/0"])))
        check(series.fields == FIELDS, "fields %s" % series.fields)
        for cable in series.cables:
            for field in FIELDS:
                got = series[cable][field]
                want = np.stack([f["steps/%d/%s/%s" % (i, cable, field)][()] for i in range(len(series))])
                if not isinstance(got, np.ndarray) or not np.array_equal(got, want):
                    errors.append("%s %s: read %r, h5py gives an array of shape %s" % (cable, field, got,
                                                                                      want.shape))
    return series, errors


def check_without_series(kelvapost, series, results, work):
    """repr names the file, the steps and the cables; a folder without -xdmf's output says to run -xdmf."""
    text = repr(series)
    check(series.path in text and "%d steps" % len(series) in text and all(c in text for c in series.cables),
          "repr of the series: %s" % text)
    try:
        kelvapost.open_series(work)
        support.fail("open_series on a folder without VTK/cables.xmf raised nothing")
    except FileNotFoundError as error:
        check("VTK/cables.xmf" in str(error) and "-xdmf" in str(error),
              "the error names VTK/cables.xmf and -xdmf: %s" % error)


def check_against_tables(kelvapost, series, results):
    """x, y, z of every point at every step against the -print position blocks (6 digits)."""
    import numpy as np

    errors = []
    for cable in series.cables:
        position = kelvapost.read_table(os.path.join(results, "processed", cable + "_position.dat"))
        check(list(position["time"]) == list(series.times), "%s: position.dat times differ" % cable)
        points = series[cable]["points"]
        n = points.shape[1]
        blocks = position.drop(columns="time").to_numpy().reshape(len(position), 3, n).transpose(0, 2, 1)
        if not np.allclose(points, blocks, rtol=PRINTED, atol=1e-12):
            errors.append("%s: points differ from position.dat by up to %g" % (cable, np.abs(points - blocks).max()))
    return errors


def write_changing_series(folder):
    """A pair whose cable "a" has 3 points, then 4; cable "b" is at step 0 only."""
    import h5py
    import numpy as np

    steps = [{"a": 3, "b": 2}, {"a": 4}]
    grids = []
    with h5py.File(os.path.join(folder, "cables.h5"), "w") as f:
        f["times"] = [0.0, 0.5]
        for i, cables in enumerate(steps):
            text = []
            for cable, n in cables.items():
                f["steps/%d/%s/points" % (i, cable)] = np.arange(3.0 * n).reshape(n, 3) + i
                f["steps/%d/%s/Strain" % (i, cable)] = np.full(n, 0.1 * (i + 1))
                text.append('<Grid Name="%s"><Geometry><DataItem Format="HDF">cables.h5:/steps/%d/%s/points'
                            '</DataItem></Geometry><Attribute Name="Strain"><DataItem Format="HDF">'
                            'cables.h5:/steps/%d/%s/Strain</DataItem></Attribute></Grid>' % (cable, i, cable, i, cable))
            grids.append('<Grid CollectionType="Spatial"><Time Value="%r"/>%s</Grid>' % (0.5 * i, "".join(text)))
    with open(os.path.join(folder, "cables.xmf"), "w") as f:
        f.write('<Xdmf><Domain><Grid CollectionType="Temporal">%s</Grid></Domain></Xdmf>' % "".join(grids))


def check_changing(kelvapost, folder):
    import numpy as np

    write_changing_series(folder)
    series = kelvapost.open_series(folder)
    check(series.cables == ["a", "b"] and series.fields == ["points", "Strain"] and list(series.times) == [0, 0.5],
          "cables %s, fields %s, times %s" % (series.cables, series.fields, list(series.times)))
    a, b = series["a"]["Strain"], series["b"]["points"]
    check(isinstance(a, list) and [len(x) for x in a] == [3, 4] and a[1][0] == 0.2, "a's strain %r" % a)
    check(isinstance(b, list) and b[1] is None and np.array_equal(b[0], np.arange(6.0).reshape(2, 3)),
          "b's points %r" % b)
    for cable, field, missing in (("c", "Strain", "'c'"), ("a", "Velocity", "'Velocity'")):
        try:
            series[cable][field]
        except KeyError as error:
            check(missing in str(error), "series[%r][%r]: the KeyError %s does not name %s" % (cable, field, error,
                                                                                           missing))
        else:
            support.fail("series[%r][%r] raised no KeyError" % (cable, field))


def main(exe, example, python_dir):
    kelvapost = support.import_package(python_dir, "h5py")
    with support.temp_work() as work:
        results = support.run_on_copy(exe, example, ["-xdmf", "-print"], work)
        series, errors = check_against_h5py(kelvapost, results)
        check_without_series(kelvapost, series, results, os.path.join(results, "processed"))
        errors += check_against_tables(kelvapost, series, results)
        changing = os.path.join(work, "changing")
        os.mkdir(changing)
        check_changing(kelvapost, changing)
    return support.finish(errors, "open_series reads %d steps of %s as h5py does" % (len(series), series.cables))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
