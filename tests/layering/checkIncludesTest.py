#!/usr/bin/env python3
"""The layering check on small trees: it passes a tree that keeps its rules
and fails each kind of fault it is there to catch."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("checkIncludes.py")

RULES = """low: \nmid: low\ntop: mid low\nfrontend: top mid low\n"""


def run(files, rules):
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        for name, text in files.items():
            path = root / "src" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        (root / "rules.txt").write_text(rules)
        done = subprocess.run([sys.executable, str(CHECK), str(root), str(root / "rules.txt")],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    good = {"low/a.h": "", "mid/b.h": '#include "low/a.h"\n', "top/c.cpp": '#include "mid/b.h"\n',
            "frontend/main.cpp": '#include "top/c.h"\n'}
    cases = [
        ("a tree that keeps its rules", good, RULES, 0, "every include follows"),
        ("an include outside the rules", {**good, "low/x.cpp": '#include "mid/b.h"\n'}, RULES, 1,
         "low/ may not include mid/b.h"),
        ("frontend/ included from below, even when listed", {**good, "top/y.cpp": '#include "frontend/m.h"\n'},
         RULES.replace("top: mid low", "top: mid low frontend"), 1, "nothing but frontend/ may include"),
        ("a mutual dependency not named", good, RULES.replace("low: ", "low: top"), 1, "form a loop"),
        ("a named mutual dependency", good, RULES.replace("low: ", "low: mid") + "exception: low mid  # why\n", 0,
         "every include follows"),
        ("an exception without a reason", good, RULES.replace("low: ", "low: mid") + "exception: low mid\n", 1,
         "names two folders and"),
        ("an exception of no mutual dependency", good, RULES + "exception: low mid  # why\n", 1,
         "names no mutual dependency"),
        ("a folder not listed", {**good, "other/z.h": ""}, RULES, 1, "is not listed"),
    ]
    failed = 0
    for name, files, rules, code, text in cases:
        got, out = run(files, rules)
        if got != code or text not in out:
            failed += 1
            print(f"FAIL {name}: exit {got}, expected {code} and '{text}' in:\n{out}")
    print(f"{len(cases) - failed} of {len(cases)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
