#!/usr/bin/env python3
"""Fails when the folders of src/ depend on each other in a way the project
does not allow. The allowed folder dependencies are listed in
allowedIncludes.txt beside this script, with the few pairs of folders that
may depend on each other (each with its reason). It fails
- on an include of a folder that the including folder may not include;
- on an include of frontend/ from anywhere but frontend/;
- when the allowed dependencies, less the listed exceptions, form a loop
  (so two folders that depend on each other must be named, with a reason);
- on an exception without a reason, or one that names no mutual dependency.

    checkIncludes.py <source root> [<rules file>]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]+)"', re.MULTILINE)
TOP = "frontend"


def read_rules(path):
    rules, exceptions, faults = {}, [], []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line, _, reason = raw.partition("#")
        line = line.strip()
        if not line:
            continue
        folder, sep, rest = line.partition(":")
        if not sep:
            faults.append(f"{path.name}:{number}: expected '<folder>: <folders it may include>'")
        elif folder.strip() == "exception":
            pair = rest.split()
            if len(pair) != 2 or not reason.strip():
                faults.append(f"{path.name}:{number}: an exception names two folders and, after '#', why")
            else:
                exceptions.append((frozenset(pair), number))
        else:
            rules[folder.strip()] = set(rest.split())
    return rules, exceptions, faults


def loop_faults(rules, exceptions):
    """The allowed dependencies less the exception pairs must form no loop."""
    excused = {pair for pair, _ in exceptions}
    graph = {f: {d for d in deps if frozenset((f, d)) not in excused} for f, deps in rules.items()}
    faults, state = [], {}

    def visit(folder, path):
        state[folder] = "open"
        for d in sorted(graph.get(folder, ())):
            if state.get(d) == "open":
                cycle = path[path.index(d):] + [d] if d in path else [folder, d]
                faults.append("the allowed dependencies form a loop not listed as an exception: " + " -> ".join(cycle))
            elif d not in state:
                visit(d, path + [d])
        state[folder] = "done"

    for folder in sorted(graph):
        if folder not in state:
            visit(folder, [folder])
    for pair, number in exceptions:
        a, b = sorted(pair)
        if not (b in rules.get(a, ()) and a in rules.get(b, ())):
            faults.append(f"allowedIncludes.txt:{number}: exception {a} {b} names no mutual dependency")
    for folder, deps in rules.items():
        if TOP in deps and folder != TOP:
            faults.append(f"allowedIncludes.txt: {folder}/ may not depend on {TOP}/")
    return faults


def include_faults(src, rules):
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
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path.relative_to(src.parent)}:{line}"
            if target == TOP and folder != TOP:
                faults.append(f"{where}: nothing but {TOP}/ may include {header}")
            elif target != folder and target not in rules[folder]:
                faults.append(f"{where}: {folder}/ may not include {header}")
    return faults


def main():
    src = pathlib.Path(sys.argv[1]) / "src"
    rules_path = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else pathlib.Path(__file__).with_name("allowedIncludes.txt")
    rules, exceptions, faults = read_rules(rules_path)
    faults += loop_faults(rules, exceptions) + include_faults(src, rules)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the folder dependencies")
        return 1
    print("every include follows the allowed folder dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
