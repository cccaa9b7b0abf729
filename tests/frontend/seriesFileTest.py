"""Each <cable>.vtk.series written by kelvaPost.x -vtk is strict JSON in
ParaView's file-series form and lists, in index order, every numbered file of
its cable (by a name relative to the series file) with the time written for
that index in timeOfIndex.txt, as the same text.

usage: seriesFileTest.py <kelvaPost.x> <resultsFolder>
Runs the listed, fixed-step and all-stored-times walks on copies of the folder."""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import clientSupport as cs  # noqa: E402

WALKS = [
    ["-times", "(12.5,3,0.1,20)"],  # listed: out of order, one time not stored
    ["-dt", "0.3"],                 # fixed step: sums that print rounded
    [],                             # every stored time
]


def reject_constant(name):
    raise ValueError("%s is not JSON" % name)


def check_series(results, cable, times):
    folder = os.path.join(results, "VTK")
    with open(os.path.join(folder, cable + ".vtk.series")) as f:
        text = f.read()
    try:
        # Numbers kept as their text, to compare them with timeOfIndex.txt as written.
        series = json.loads(text, parse_float=str, parse_int=str, parse_constant=reject_constant)
    except ValueError as e:
        return ["%s.vtk.series is not valid JSON: %s" % (cable, e)]
    errors = []
    if sorted(series) != ["file-series-version", "files"] or series["file-series-version"] != "1.0":
        errors.append("%s: keys %s, version %r" % (cable, sorted(series), series.get("file-series-version")))
    files = series.get("files", [])
    if len(files) != len(times):
        errors.append("%s: %d series entries for %d output times" % (cable, len(files), len(times)))
    for i, (entry, (time_text, _)) in enumerate(zip(files, times)):
        want = {"name": "%s.vtk.%d" % (cable, i), "time": time_text}
        if entry != want:
            errors.append("%s: entry %d is %s, expected %s" % (cable, i, entry, want))
        elif not os.path.isfile(os.path.join(folder, entry["name"])):
            errors.append("%s: entry %d names a missing file" % (cable, i))
    return errors


def main(exe, folder):
    errors = []
    for walk in WALKS:
        with cs.temp_work() as work:
            results = cs.run_on_copy(exe, folder, ["-vtk"] + walk, work)
            times = cs.time_of_index(results)
            cables = cs.cables_of(results)
            if len(times) < 3 or not cables:
                errors.append("walk %s: %d outputs of %d cables" % (walk, len(times), len(cables)))
            series = sorted(n[:-len(".vtk.series")] for n in os.listdir(os.path.join(results, "VTK"))
                            if n.endswith(".vtk.series"))
            if series != sorted(cables):
                errors.append("walk %s: series files %s for cables %s" % (walk, series, sorted(cables)))
            for cable in cables:
                errors += ["walk %s: %s" % (walk, e) for e in check_series(results, cable, times)]
    return cs.finish(errors, "series files agree with timeOfIndex.txt for %d walks" % len(WALKS))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
