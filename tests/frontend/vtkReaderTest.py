"""Every VTK file that kelvaPost.x -vtk writes must be accepted by VTK's own
legacy polydata reader and hold what the -print tables of the same run hold:
the points, one line cell between consecutive points, and the tension magnitude
as the point array Tension(N).

usage: vtkReaderTest.py <kelvaPost.x> <resultsFolder> [time options...]
The folder is copied first; exit 77 when VTK's Python modules are missing (1
with KELVA_REQUIRE_CLIENTS=1)."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import clientSupport as cs  # noqa: E402

try:
    from vtkmodules.vtkCommonCore import vtkCommand
    from vtkmodules.vtkIOLegacy import vtkPolyDataReader
except ImportError:
    cs.skip("VTK's Python modules for /usr/bin/python3", "python3-paraview")


class complaints:
    """Collects what the reader reports instead of letting it go to the console only."""

    def __init__(self):
        self.seen = []

    def __call__(self, caller, event):
        self.seen.append(event)


def read(path):
    reader = vtkPolyDataReader()
    heard = complaints()
    reader.AddObserver(vtkCommand.ErrorEvent, heard)
    reader.AddObserver(vtkCommand.WarningEvent, heard)
    reader.SetFileName(path)
    errors = [] if reader.IsFilePolyData() else ["%s: not recognised as polydata" % path]
    reader.Update()
    errors += ["%s: reader reported %s" % (path, e) for e in heard.seen]
    return reader.GetOutput(), errors


def main(exe, folder, options):
    with cs.temp_work() as work:
        results = cs.run_on_copy(exe, folder, ["-vtk", "-print"] + options, work)
        times = cs.time_of_index(results)
        cables = cs.cables_of(results)
        errors = [] if cables else ["no VTK files written"]
        checked = 0
        for cable, indices in sorted(cables.items()):
            if indices != set(range(len(times))):
                errors.append("%s: VTK indices %s for %d output times" % (cable, sorted(indices), len(times)))
            tables = cs.cableTables(results, cable)
            if tables.rows() != len(times):
                errors.append("%s: %d table rows for %d output times" % (cable, tables.rows(), len(times)))
                continue
            for i, (text, _) in enumerate(times):
                if tables.time_text(i) != text:
                    errors.append("%s: row %d has time %s, timeOfIndex %s" % (cable, i, tables.time_text(i), text))
                path = os.path.join(results, "VTK", "%s.vtk.%d" % (cable, i))
                poly, problems = read(path)
                errors += problems
                errors += cs.compare_polyline(poly, tables, i, os.path.basename(path))
                checked += 1
        return cs.finish(errors, "VTK's reader agrees with the tables in all %d files" % checked)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
