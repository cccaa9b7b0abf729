"""Prints one line per skipped test of a ctest JUnit report: the test's name
and the reason it gave. A skipping test prints a line starting "SKIPPED: "
that says what is missing and what to install; a test that gives none is
listed as such, so that a silent skip shows.

usage: skipReasons.py <ctest --output-junit file>"""

import sys
import xml.etree.ElementTree as ElementTree

MARK = "SKIPPED: "
# How ctest marks a test that skipped itself, by exit code or by its output.
SKIP_MESSAGES = ("SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION")


def reason_of(output, fallback):
    for line in output.splitlines():
        at = line.find(MARK)
        if at >= 0:
            return line[at + len(MARK):].strip()
    return "no reason given (%s)" % fallback


def main(report):
    try:
        cases = ElementTree.parse(report).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print("Skipped tests: unknown, the test report %s could not be read (%s)" % (report, error))
        return 1
    lines = []
    for case in cases:
        skipped = case.find("skipped")
        if skipped is None:
            continue
        message = skipped.get("message", "")
        if not message.startswith(SKIP_MESSAGES):
            continue  # not run for another reason (no executable): ctest reports it as failed
        output = case.findtext("system-out") or ""
        lines.append("Skipped %s: %s" % (case.get("name"), reason_of(output, message)))
    print("Skipped tests: %d" % len(lines))
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
