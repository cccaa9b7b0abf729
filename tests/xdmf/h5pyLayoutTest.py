"""Python reads cables.h5 of -xdmf with h5py alone, as the README shows: /times
holds the times of VTK/timeOfIndex.txt in output order, and for every cable
the per-step datasets /steps/<i>/<cable>/<field> stack into arrays over all
times that agree with the VTK files (points, Tension(N)) and the -print tables
(Strain, Velocity, Tangent) of the same run.

usage: h5pyLayoutTest.py <kelvaPost.x> <resultsFolder> [time options...]
Exits 77 when h5py is not installed."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdmfClientSupport as xs  # noqa: E402

cs = xs.cs


def table(results, cable, name):
    with open(os.path.join(results, "processed", "%s_%s.dat" % (cable, name))) as f:
        return [[float(v) for v in line.split("\t")[1:]] for line in f.read().splitlines()]


def padded(row, n):
    """dim * n component-major values as x, y, z per point, the vertical last."""
    dim = len(row) // n
    out = []
    for j in range(n):
        c = [row[d * n + j] for d in range(dim)]
        out.append((c[0], c[1] if dim == 3 else 0.0, c[-1] if dim >= 2 else 0.0))
    return out


def main(exe, folder, options):
    try:
        import h5py
        import numpy as np
    except ImportError as missing:
        cs.skip("h5py (%s)" % missing, "python3-h5py")
    errors = []
    with cs.temp_work() as work:
        results = cs.run_on_copy(exe, folder, ["-vtk", "-xdmf", "-print"] + options, work)
        times = cs.time_of_index(results)
        checked = 0
        with h5py.File(os.path.join(results, "VTK", "cables.h5"), "r") as f:
            stored = f["times"][:]
            if len(stored) != len(times) or not all(xs.close(t, s) for (_, t), s in zip(times, stored)):
                errors.append("/times is %s, timeOfIndex.txt holds %s" % (list(stored), [t for t, _ in times]))
            for cable in sorted(cs.cables_of(results)):
                fields = {name: np.array([f["steps/%d/%s/%s" % (i, cable, name)][:] for i in range(len(stored))])
                          for name in ("points", "Tension(N)", "Strain", "Velocity", "Tangent")}
                strain, velocity, tangent = (table(results, cable, n) for n in ("strain", "velocity", "tangent"))
                for i in range(len(times)):
                    what = "%s step %d" % (cable, i)
                    points, tensions = xs.vtk_file(os.path.join(results, "VTK", "%s.vtk.%d" % (cable, i)))
                    n = len(tensions)
                    expected = {"points": points, "Tension(N)": tensions, "Strain": strain[i],
                                "Velocity": padded(velocity[i], n), "Tangent": padded(tangent[i], n)}
                    for name, want in expected.items():
                        got = np.asarray(fields[name][i]).ravel()
                        flat = np.asarray(want, dtype=float).ravel()
                        if got.shape != flat.shape or not all(xs.close(w, v) for w, v in zip(flat, got)):
                            errors.append("%s: %s differs from the other outputs" % (what, name))
                    checked += 1
    return cs.finish(errors, "h5py reads every field of %d cable steps as the other outputs give them" % checked)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
