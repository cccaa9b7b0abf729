"""report.html of a campaign as a browser shows it: the page is rendered by
headless Chromium and what is on the rendered page (tables, graphs) is
checked against the merged tables (tensions in kN), the design check first of
all, coloured by utilisation, under a header naming the program and the
campaign file's SHA-256, each MPM with its duration. Exit code 77 when
Chromium is absent.

    reportPageTest.py <kelvaPost.x> <makeExample>
"""
import hashlib
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

CHROMIUM = "/usr/bin/chromium"
TIMEOUT = 120  # seconds for any one program


class page(html.parser.HTMLParser):
    """The tables (by id, rows of cell texts), the svg elements and every tag that could reach out."""

    def __init__(self):
        super().__init__()
        self.tables, self.svgs, self.outward, self.ids = {}, [], [], []
        self.table = self.row = self.cell = self.heading = None
        self.headings, self.colours = [], []  # h2 texts in page order; (utilisation, background) per cell

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("script", "link", "img", "iframe", "object") or "src" in attrs or "href" in attrs:
            self.outward.append(tag)
        if "id" in attrs:
            self.ids.append(attrs["id"])
        if tag == "h2":
            self.heading = ""
        if attrs.get("class") == "utilisation":
            self.colours.append(attrs.get("style", ""))
        if tag == "table":
            self.table = self.tables.setdefault(attrs.get("id"), [])
        elif tag == "tr" and self.table is not None:
            self.row = []
            self.table.append(self.row)
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""
        elif tag == "svg":
            self.svgs.append([])
        elif self.svgs and tag == "path":
            # Graph ids are prefixed with the graph's number (g1-envelope).
            self.svgs[-1].append(attrs["id"].split("-", 1)[-1] if "id" in attrs else attrs.get("class"))

    def handle_endtag(self, tag):
        if tag == "h2" and self.heading is not None:
            self.headings.append(self.heading.strip())
            self.heading = None
        if tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell.strip())
            self.cell = None
        elif tag == "table":
            self.table = None

    def handle_data(self, data):
        if self.heading is not None:
            self.heading += data
        if self.cell is not None:
            self.cell += data


def kn(newtons):
    """A tension of a table (N) as the page shows it: kN, 4 significant digits."""
    return "%.4g" % (float(newtons) / 1000)


def rows(path):
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f if not line.startswith("%")]


def rendered(path, work):
    """(the page as Chromium renders it, the failures so far, expect(ok, what)
    adding to them), having checked that the page is self-contained and
    gives each id once."""
    dom = run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run",
               "--user-data-dir=" + os.path.join(work, "profile"), "--dump-dom", "file://" + path])
    p = page()
    p.feed(dom)
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    expect(not p.outward, "no tag that loads anything: found %s" % p.outward)
    repeated = sorted({i for i in p.ids if p.ids.count(i) > 1})
    expect(not repeated, "every id once on the page: repeated %s" % repeated)
    return p, failures, expect


def finish(failures, passed):
    for f in failures:
        print("FAILED: " + f)
    if not failures:
        print("PASSED: " + passed)
    return 1 if failures else 0


def run(args):
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise SystemExit("FAILED: %s did not end within %d s" % (args[0], TIMEOUT))
    if done.returncode != 0:
        raise SystemExit("FAILED: %s ended with %d\n%s%s" % (args[0], done.returncode, done.stdout, done.stderr))
    return done.stdout


def main():
    exe, make_example = sys.argv[1], sys.argv[2]
    if not os.access(CHROMIUM, os.X_OK):
        print("SKIPPED: no Chromium at %s to render the report" % CHROMIUM)
        return 77
    work = tempfile.mkdtemp(prefix="kelva_report")
    try:
        lines = ["% name folder hours group"]
        for sea in (1, 2):
            for seed in (1, 2):
                name = "hs%ds%d" % (sea, seed)
                run([make_example, os.path.join(work, name), "irregular", str(10 * sea + seed), "30", str(sea)])
                lines.append("%s %s %d hs%d" % (name, name, 1000 * sea, sea))
        campaign = os.path.join(work, "camp.txt")
        with open(campaign, "w") as f:
            f.write("\n".join(lines) + "\n")
        # Strengths chosen so that cable1 passes and cable2 fails in hs2, checked in ALS.
        design = os.path.join(work, "design.txt")
        with open(design, "w") as f:
            f.write("line cable1 chain R4 0.07\nline cable2 mbs 1.5e5\nuls 1.1 1.5\nals 1 1.1\n"
                    "state hs2 als\nfls 10 20\n")
        run([exe, campaign, "-campaign", "-range", "-fatigue", "-diameter", "0.07", "-j", "2", "-check", design, "-duration", "30"])
        out = os.path.join(work, "camp_campaign")
        p, failures, expect = rendered(os.path.join(out, "report.html"), work)
        for cable in ("cable1", "cable2"):
            envelope = rows(os.path.join(out, cable + "_envelope.dat"))
            top = max(envelope, key=lambda r: float(r[1]))
            expect([cable, kn(top[1]), top[2], top[0], top[3]] in p.tables.get("tensionTable", []),
                   "%s largest tension %s in case %s at s %s, t %s on the page" % (cable, top[1], top[2], top[0], top[3]))
            fatigue = rows(os.path.join(out, cable + "_fatigue.dat"))
            weak = max(fatigue, key=lambda r: float(r[1]))
            expect([cable, weak[2], weak[1], weak[0], weak[3]] in p.tables.get("lifeTable", []),
                   "%s shortest life %s years at s %s, top case %s on the page" % (cable, weak[2], weak[0], weak[3]))
            for group in ("hs1", "hs2"):
                fit = max(rows(os.path.join(out, "%s_extremes_%s.dat" % (cable, group))), key=lambda r: float(r[4]))
                expect([cable, group, fit[1], kn(fit[4]), kn(fit[5]), kn(fit[6]), fit[0]] in p.tables.get("mpmTable", []),
                       "%s MPM %s of %s on the page" % (cable, fit[4], group))
        expect(len(p.tables.get("casesTable", [])) == 5, "a row per case and a header in the cases table")
        with open(campaign, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        record = {r[0]: r[1] for r in p.tables.get("recordTable", []) if len(r) == 2}
        expect(record.get("camp.txt") == "SHA-256 " + digest and record.get("program", "").startswith("kelvaPost "),
               "the header names the program and the campaign file's SHA-256: %s" % record)
        mpm = [h for h in p.headings if "most probable maximum" in h.lower()]
        expect(len(mpm) == 2 and "seed's duration" in mpm[0] and "of 30 s" in mpm[1],
               "each MPM says which duration it is of: %s" % mpm)
        expect(p.tables.get("mpmTable", [[]])[0][3] == "MPM of a seed [kN]", "tensions in kN: %s"
               % p.tables.get("mpmTable", [[]])[0])
        expect(p.headings[:1] == ["Design check"], "the design check first, found %s" % p.headings[:2])
        check = rows(os.path.join(out, "check.dat"))
        expect(p.tables.get("checkTable", [])[1:] == check, "the check table as check.dat: %s" % check)
        expect({r[0]: r[12] for r in check if r[1] == "als"} == {"cable1": "pass", "cable2": "FAIL"},
               "cable1 passes and cable2 fails in ALS")
        for r, style in zip(check, p.colours):
            u = float(r[11])
            colour = "#c8e6c2" if u <= 0.8 else "#fbe3a6" if u <= 1 else "#f4b6b0"
            expect(colour in style, "utilisation %s coloured %s, found %s" % (r[11], colour, style))
        expect(len(p.colours) == len(check), "a coloured utilisation per row")
        graphs = [paths for paths in p.svgs]
        expect(len(graphs) == 6, "six inline graphs, found %d" % len(graphs))
        expect(sum("envelope" in g for g in graphs) == 2, "an envelope band per cable")
        expect(sum("envelope" in g and g.count("mpm") == 2 for g in graphs) == 2, "both groups' MPM lines on each envelope graph")
        expect(sum("life" in g for g in graphs) == 2, "a life line per cable")
        return finish(failures, "report.html rendered with %d tables and %d graphs matching the merged tables"
                      % (len(p.tables), len(graphs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
