#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite;
# ends with one line per skipped test saying why it was skipped and what to
# install to run it. KELVA_REQUIRE_CLIENTS=1 (for CI) makes a test whose
# client program (pvpython, VTK's Python modules, chromium) is missing fail
# instead of skip. Arguments are passed to CMake (CI gives -DKELVA_WERROR=ON).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$here/build" "$@"
report="$here/build/ctest-report.xml"
rm -f "$report"
status=0
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)" --output-junit "$report" || status=$?
/usr/bin/python3 "$here/scripts/skipReasons.py" "$report" || status=1
exit "$status"
