"""The manual page names exactly the commands and options that
`kelvaPost.x --help` lists, aliases included, and groff formats it without a
warning.

An option of the help is a name at the start of a help line (after blanks),
with its aliases after commas or bars: "  -print, -p   write ...". An option
of the page is the tag of a .TP entry under COMMANDS or OPTIONS (their .SS
subsections included): ".BR \\-print \", \" \\-p". Both sets are read at run
time, so a new option only needs its line in the help and its entry in the
page.

usage: manualPageTest.py <kelvaPost.x> <manual page>"""

import re
import shutil
import subprocess
import sys

OPTION = r"--?[A-Za-z][\w-]*"
# An option name followed by its aliases, at the start of a text.
OPTION_RUN = re.compile(r"(%s(?:\s*[,|]\s*%s)*)" % (OPTION, OPTION))
OPTION_SECTIONS = ("COMMANDS", "OPTIONS")


def names_of_run(text):
    found = OPTION_RUN.match(text)
    return set(re.findall(OPTION, found.group(1))) if found else set()


def help_names(help_text):
    return set().union(*(names_of_run(line.lstrip()) for line in help_text.splitlines()))


def plain_roff(line):
    """A roff text or macro line without its macro name, font escapes and quotes."""
    line = re.sub(r"^\.[A-Za-z]+\s*", "", line)
    line = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", line)
    return line.replace("\\-", "-").replace('"', "")


def page_names(page_text):
    names = set()
    section = None
    tag_next = False
    for line in page_text.splitlines():
        if line.startswith('.\\"'):
            continue
        if line.startswith(".SH"):
            section = plain_roff(line).strip().upper()
        elif line.startswith(".TP"):
            tag_next = True
        elif tag_next:
            tag_next = False
            if section in OPTION_SECTIONS:
                names |= names_of_run(plain_roff(line).strip())
    return names


def groff_warnings(page):
    """groff's warnings on the page; None where groff is not installed."""
    groff = shutil.which("groff")
    if groff is None:
        return None
    done = subprocess.run([groff, "-man", "-ww", "-z", "-Tutf8", page], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    warnings = done.stdout.strip()
    if done.returncode != 0 and not warnings:
        warnings = "groff exited with %d" % done.returncode
    return warnings


def main(exe, page):
    done = subprocess.run([exe, "--help"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
    if done.returncode != 0:
        print("FAILED: kelvaPost.x --help exited with %d: %s" % (done.returncode, done.stderr))
        return 1
    listed = help_names(done.stdout)
    with open(page, encoding="utf-8") as f:
        documented = page_names(f.read())
    errors = []
    # A help whose option lines changed form would otherwise give an empty set.
    if not {"--help", "--version"} <= listed:
        errors.append("--help and --version not found among the help's options %s: has the form of its "
                      "option lines changed?\n%s" % (sorted(listed), done.stdout))
    for name in sorted(listed - documented):
        errors.append("%s is in kelvaPost.x --help but has no entry under COMMANDS or OPTIONS in %s" % (name, page))
    for name in sorted(documented - listed):
        errors.append("%s has an entry in %s but kelvaPost.x --help does not list it" % (name, page))
    warnings = groff_warnings(page)
    if warnings:
        errors.append("groff warns on %s:\n%s" % (page, warnings))
    for e in errors:
        print("FAILED: " + e)
    if errors:
        return 1
    print("%d options in both the help and the manual page: %s%s" % (
        len(listed), " ".join(sorted(listed)), "" if warnings is not None else " (groff not installed: not formatted)"))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
