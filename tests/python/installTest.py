"""The Python package installs with pip from a copy of the checkout's python/
without fetching anything (--no-index, --no-build-isolation: Debian's pip,
setuptools and wheel build it) into a temporary virtual environment that sees
Debian's modules, and the installed copy, not the checkout, is what that
environment imports, with its three functions.

usage: installTest.py <python package folder>"""

import os
import shutil
import subprocess
import sys

import packageSupport as support
from packageSupport import check

TIMEOUT = 300


def run(command, cwd):
    try:
        return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        support.fail("%s did not end within %d s" % (" ".join(command), TIMEOUT))


def main(python_dir):
    support.require_modules("pip", "setuptools", "wheel", "venv", "pandas", "numpy")
    with support.temp_work() as work:
        source = os.path.join(work, "source")
        shutil.copytree(python_dir, source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
        environment = os.path.join(work, "environment")
        made = run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages", environment], work)
        check(made.returncode == 0, "python3 -m venv failed:\n%s" % made.stdout)
        python = os.path.join(environment, "bin", "python")
        installed = run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", source], work)
        check(installed.returncode == 0, "pip install --no-index failed:\n%s" % installed.stdout)
        check("Successfully installed kelvapost" in installed.stdout, "pip said:\n%s" % installed.stdout)
        # Run from the work folder, so that neither the checkout nor the copy is on the path.
        shutil.rmtree(source)
        imported = run([python, "-c", "import kelvapost; print(kelvapost.__file__); "
                                      "print(kelvapost.read_table, kelvapost.read_campaign, kelvapost.open_series)"],
                       work)
        check(imported.returncode == 0, "the installed package does not import:\n%s" % imported.stdout)
        where = imported.stdout.splitlines()[0]
        check(where.startswith(environment + os.sep), "kelvapost imported from %s, not the environment" % where)
    print("pip installed kelvapost offline; it imports from %s" % where)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
