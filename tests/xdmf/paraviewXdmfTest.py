"""ParaView must play cables.xmf of -xdmf with both of its XDMF readers
(XDMFReader, Xdmf3ReaderS): they offer exactly the times of
VTK/timeOfIndex.txt, and at each of them every cable holds the points and
Tension(N) of the VTK file of the same run and index, and the point arrays
Strain, Velocity and Tangent. XDMFReader offers no times at all for a series
whose times do not increase (listed times out of order); such a run is
checked with Xdmf3ReaderS alone, which ParaView picks for .xmf files.

usage: paraviewXdmfTest.py <kelvaPost.x> <resultsFolder> [time options...]
Run with any Python; it restarts itself under pvpython, and exits 77 when
ParaView's pvpython is not installed."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdmfClientSupport as xs  # noqa: E402

cs = xs.cs
READERS = ("XDMFReader", "Xdmf3ReaderS")
ARRAYS = {"Tension(N)": 1, "Strain": 1, "Velocity": 3, "Tangent": 3}


def open_reader(name, xmf):
    import paraview.simple as ps
    if name == "XDMFReader":
        return ps.XDMFReader(FileNames=[xmf])
    return getattr(ps, name)(FileName=[xmf])


def leaves(data):
    """The cable grids of one step, in document order."""
    found = []
    iterator = data.NewIterator()
    iterator.InitTraversal()
    while not iterator.IsDoneWithTraversal():
        found.append(iterator.GetCurrentDataObject())
        iterator.GoToNextItem()
    return found


def compare(grid, points, tensions, what):
    errors = []
    n = len(points)
    if grid.GetNumberOfPoints() != n:
        return ["%s: %d points, the VTK file has %d" % (what, grid.GetNumberOfPoints(), n)]
    for j, want in enumerate(points):
        got = grid.GetPoint(j)
        if not all(xs.close(w, g) for w, g in zip(want, got)):
            errors.append("%s: point %d is %s, the VTK file has %s" % (what, j, got, want))
    if grid.GetNumberOfCells() != 1 or grid.GetCell(0).GetNumberOfPoints() != n:
        errors.append("%s: %d cells, not one polyline of %d points" % (what, grid.GetNumberOfCells(), n))
    data = grid.GetPointData()
    for name, components in ARRAYS.items():
        array = data.GetArray(name)
        if array is None or array.GetNumberOfTuples() != n or array.GetNumberOfComponents() != components:
            errors.append("%s: no point array %s of %d x %d" % (what, name, n, components))
    tension = data.GetArray("Tension(N)")
    if tension is not None:
        for j, want in enumerate(tensions):
            if not xs.close(want, tension.GetValue(j)):
                errors.append("%s: Tension(N) at point %d is %r, the VTK file has %r" %
                              (what, j, tension.GetValue(j), want))
    return errors


def main(exe, folder, options):
    from paraview import servermanager
    from paraview.simple import Delete

    with cs.temp_work() as work:
        results = cs.run_on_copy(exe, folder, ["-vtk", "-xdmf"] + options, work)
        xmf = os.path.abspath(os.path.join(results, "VTK", "cables.xmf"))  # the XDMF 3 readers need a full path
        times = cs.time_of_index(results)
        names = xs.grid_names(xmf)
        errors = [] if names else ["no cable grids in cables.xmf"]
        if sorted(names) != sorted(cs.cables_of(results)):
            errors.append("grids %s, VTK files of %s" % (names, sorted(cs.cables_of(results))))
        checked = 0
        increasing = all(a < b for (_, a), (_, b) in zip(times, times[1:]))
        readers = READERS if increasing else READERS[1:]
        if not increasing:
            print("times not increasing: XDMFReader not checked")
        for reader_name in readers:
            reader = open_reader(reader_name, xmf)
            offered = list(reader.TimestepValues)
            wanted = sorted(t for _, t in times)
            if len(offered) != len(wanted) or not all(xs.close(w, o) for w, o in zip(wanted, offered)):
                errors.append("%s offers the times %s, timeOfIndex.txt holds %s" %
                              (reader_name, offered, [text for text, _ in times]))
                Delete(reader)
                continue
            for i, (text, time) in enumerate(times):
                at = min(offered, key=lambda o: abs(o - time))
                reader.UpdatePipeline(at)
                grids = leaves(servermanager.Fetch(reader))
                if len(grids) != len(names):
                    errors.append("%s at t = %s: %d grids for %d cables" % (reader_name, text, len(grids), len(names)))
                    continue
                for cable, grid in zip(names, grids):
                    points, tensions = xs.vtk_file(os.path.join(results, "VTK", "%s.vtk.%d" % (cable, i)))
                    errors += compare(grid, points, tensions, "%s: %s at t = %s" % (reader_name, cable, text))
                    checked += 1
            Delete(reader)
        return cs.finish(errors, "%s play cables.xmf at its times; %d cable steps agree with the VTK files" %
                         (" and ".join(readers), checked))


if __name__ == "__main__":
    # The readers open the file the way a viewer does while a run writes it.
    os.environ["HDF5_USE_FILE_LOCKING"] = "FALSE"
    args = cs.pvpython_arguments(__file__, __doc__)
    sys.exit(main(args[0], args[1], args[2:]))
