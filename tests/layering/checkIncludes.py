#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header of a folder that its
own folder may not depend on. The allowed folder dependencies are listed in
allowedIncludes.txt beside this script; every folder may include its own
headers and the standard library.

    checkIncludes.py <source root>
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]+)"', re.MULTILINE)


def read_rules(path):
    rules = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, sep, allowed = line.partition(":")
        if not sep:
            sys.exit(f"{path}:{number}: expected '<folder>: <folders it may include>'")
        rules[folder.strip()] = set(allowed.split())
    return rules


def main():
    src = pathlib.Path(sys.argv[1]) / "src"
    rules = read_rules(pathlib.Path(__file__).with_name("allowedIncludes.txt"))
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rules:
            faults.append(f"{path.relative_to(src.parent)}: folder {folder}/ is not listed in allowedIncludes.txt")
            continue
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            header, target = match.group(1), match.group(2)
            if target != folder and target not in rules[folder]:
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{path.relative_to(src.parent)}:{line}: {folder}/ may not include {header}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) outside the allowed folder dependencies")
        return 1
    print("every include follows the allowed folder dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
