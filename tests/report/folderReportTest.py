"""processed/report.html of a results folder as a browser shows it: -range
-fatigue -stats -check on a copy of the example, the page rendered by headless
Chromium, and what is on it checked against the files of the run: the header
(program, setup.txt's SHA-256), the design check first with check.dat's rows
(tensions in kN, "–" where a value does not apply), then each command's
tables and graphs; report.html itself is among run.json's outputs.
Exit code 77 when Chromium is absent.

    folderReportTest.py <kelvaPost.x> <example results folder>
"""
import hashlib
import json
import math
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "campaign"))
from reportPageTest import CHROMIUM, finish, rendered, run  # noqa: E402


def shown(text, column):
    """A cell of a table file as the page shows it."""
    try:
        x = float(text)
    except ValueError:
        return text
    if math.isnan(x):
        return "–"
    return "%.4g" % (x / 1000) if "[N]" in column else "%.6g" % x


def table_as_shown(path):
    """The rows of a table file as the page shows them."""
    with open(path) as f:
        lines = f.read().splitlines()
    columns = [line[2:].split("\t") for line in lines if line.startswith("%") and "\t" in line][-1]
    rows = []
    for line in lines:
        if line and not line.startswith("%"):
            values, _, comment = line.partition("\t%")
            cells = [shown(v, columns[j] if j < len(columns) else "") for j, v in enumerate(values.split("\t"))]
            rows.append(cells + ([comment.strip()] if comment else []))
    return rows


def main():
    exe, example = sys.argv[1], sys.argv[2]
    if not os.access(CHROMIUM, os.X_OK):
        print("SKIPPED: no Chromium at %s to render the report" % CHROMIUM)
        return 77
    work = tempfile.mkdtemp(prefix="kelva_folderReport")
    try:
        folder = os.path.join(work, "results")
        shutil.copytree(example, folder)
        design = os.path.join(work, "design.txt")
        with open(design, "w") as f:
            f.write("line cable1 chain R4 0.07\nline cable2 mbs 1.5e5\nuls 1.1 1.5\nfls 10 20\n")
        run([exe, folder, "-range", "-fatigue", "-diameter", "0.07", "-stats", "-check", design, "-duration", "600"])
        processed = os.path.join(folder, "processed")
        p, failures, expect = rendered(os.path.join(processed, "report.html"), work)
        expect(p.headings == ["Design check", "Tension and strain ranges", "Fatigue", "Short-term statistics"],
               "the design check first, then each command: %s" % p.headings)
        with open(os.path.join(folder, "setup.txt"), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        record = {r[0]: r[1] for r in p.tables.get("recordTable", []) if len(r) == 2}
        expect(record.get("setup.txt") == "SHA-256 " + digest and record.get("program", "").startswith("kelvaPost "),
               "the header names the program and setup.txt's SHA-256: %s" % record)
        check = p.tables.get("checkTable", [])
        want = table_as_shown(os.path.join(processed, "check.dat"))
        expect([r[:-1] for r in check[1:]] == want, "the check's rows as check.dat in kN:\n%s\n%s" % (check, want))
        expect(any("–" in r for r in check[1:]) and "Tmean[kN]" in check[0], "kN and – in the check: %s" % check[:2])
        for cable in ("cable1", "cable2"):
            for kind in ("range", "fatigue", "stats"):
                got = p.tables.get("%s_%sTable" % (cable, kind), [])
                want = table_as_shown(os.path.join(processed, "%s_%s.dat" % (cable, kind)))
                expect(got[1:] == want, "%s_%s.dat as shown: %s, expected %s" % (cable, kind, got[1:2], want[:1]))
        expect(len(p.svgs) == 6, "a range, fatigue and stats graph per cable, found %d" % len(p.svgs))
        with open(os.path.join(processed, "run.json")) as f:
            outputs = [o["path"] for o in json.load(f)["outputs"]]
        expect("processed/report.html" in outputs, "report.html among run.json's outputs: %s" % outputs)
        return finish(failures, "the folder's report.html rendered with %d tables and %d graphs matching the "
                                "run's files" % (len(p.tables), len(p.svgs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
