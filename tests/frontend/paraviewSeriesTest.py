"""ParaView must play each cable's <cable>.vtk.series with the real output
times: its reader offers exactly the times of timeOfIndex.txt, and at each of
those times it shows the points and Tension(N) of the -print tables' row for
the same time.

usage: paraviewSeriesTest.py <kelvaPost.x> <resultsFolder> [time options...]
Run with any Python; it restarts itself under pvpython, and exits 77 when
ParaView's pvpython is not installed (1 with KELVA_REQUIRE_CLIENTS=1)."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import clientSupport as cs  # noqa: E402


def main(exe, folder, options):
    from paraview import servermanager
    from paraview.simple import Delete, OpenDataFile

    with cs.temp_work() as work:
        results = cs.run_on_copy(exe, folder, ["-vtk", "-print"] + options, work)
        times = cs.time_of_index(results)
        cables = cs.cables_of(results)
        errors = [] if cables else ["no VTK files written"]
        if len({t for _, t in times}) != len(times):
            sys.exit("the time options must give distinct times: %s" % [text for text, _ in times])
        checked = 0
        for cable in sorted(cables):
            series = os.path.join(results, "VTK", cable + ".vtk.series")
            source = OpenDataFile(series)
            if source is None:
                errors.append("%s: ParaView found no reader" % series)
                continue
            offered = list(source.TimestepValues)
            if offered != sorted(t for _, t in times):
                errors.append("%s: ParaView offers the times %s, timeOfIndex.txt holds %s" %
                              (cable, offered, [text for text, _ in times]))
            tables = cs.cableTables(results, cable)
            # Every time step, so that any entry naming the wrong file shows.
            for i in range(len(times)):
                text, time = times[i]
                source.UpdatePipeline(time)
                poly = servermanager.Fetch(source)
                errors += cs.compare_polyline(poly, tables, i, "%s at t = %s" % (os.path.basename(series), text))
                checked += 1
            Delete(source)
        return cs.finish(errors, "ParaView plays %d series with their times; %d time steps agree with the tables" %
                         (len(cables), checked))


if __name__ == "__main__":
    args = cs.pvpython_arguments(__file__, __doc__)
    sys.exit(main(args[0], args[1], args[2:]))
