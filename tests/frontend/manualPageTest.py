"""The manual page names exactly the commands and options that
`kelvaPost.x --help` lists, aliases included, and groff formats it without a
warning.

An option of the help is a name at the start of a help line (after blanks),
with its aliases after commas or bars: "  -print, -p   write ...". An option
of the page is the tag of a .TP entry under COMMANDS or OPTIONS (their .SS
subsections included): ".BR \\-print \", \" \\-p". Both sets are read at run
time, so a new option only needs its line in the help and its entry in the
page.

The page's sentence on the order of the commands names every command of
the help in the help's order, and its FILES section names every table the
statistics commands write on a copy of the example (the cable's name read as
"cable").

usage: manualPageTest.py <kelvaPost.x> <manual page> <example results folder>"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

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


def help_commands(help_text):
    """The commands of the help, in its order."""
    block = help_text.split("Commands", 1)[1].split("\nOptions:", 1)[0]
    return [re.match(OPTION, line.lstrip()).group(0) for line in block.splitlines()[1:]
            if re.match(r"\s+-", line)]


def order_errors(page_text, commands):
    sentence = re.search(r"they always run in the order\n(.*?)\n", page_text)
    named = re.findall(OPTION, plain_roff(sentence.group(1))) if sentence else []
    if named != [c for c in commands if c != "-campaign"]:
        return ["the page's order of the commands %s, the help's %s" % (named, commands)]
    return []


def section(page_text, name):
    text = page_text.split(".SH " + name, 1)[1].split("\n.SH ", 1)[0]
    return "".join(plain_roff(line).replace(" ", "") for line in text.splitlines())


def files_errors(exe, page_text, example):
    """Every table of -range -fatigue -stats -spectral -check on the example is named under FILES."""
    with tempfile.TemporaryDirectory() as work:
        results = shutil.copytree(example, os.path.join(work, "results"))
        design = os.path.join(work, "design.txt")
        with open(design, "w") as f:
            f.write("line cable1 mbs 1e9\nline cable2 mbs 1e9\nuls 1 1\nfls 1 1\n")
        done = subprocess.run([exe, results, "-range", "-fatigue", "-stats", "-spectral", "-check", design,
                               "-diameter", "0.07"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=600)
        if done.returncode != 0:
            return ["the statistics on the example failed (%d):\n%s" % (done.returncode, done.stdout)]
        written = {re.sub(r"^cable\d+_", "cable_", name) for name in os.listdir(os.path.join(results, "processed"))
                   if name.endswith(".dat")}
    files = section(page_text, "FILES")
    return ["%s is written but not named under FILES" % name for name in sorted(written) if name not in files]


def main(exe, page, example):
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
    with open(page, encoding="utf-8") as f:
        page_text = f.read()
    errors += order_errors(page_text, help_commands(done.stdout))
    errors += files_errors(exe, page_text, example)
    with open(os.path.join(os.path.dirname(page), os.pardir, "CMakeLists.txt"), encoding="utf-8") as f:
        description = f.read().split("CPACK_DEBIAN_PACKAGE_DESCRIPTION", 1)[1].split('")', 1)[0]
    errors += ["the package description names no %s" % c for c in help_commands(done.stdout)
               if not re.search(re.escape(c) + r"\b", description)]
    if "\\(pc" in page_text:
        errors.append("\\(pc is a centred dot, not a per cent sign")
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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
