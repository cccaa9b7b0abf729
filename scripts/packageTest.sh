#!/usr/bin/env bash
# Builds the Debian package from a built build folder (cpack), installs it with
# apt from the file, and checks the installed copy as a user would: the
# program on the PATH reports the version, the example shipped under
# /usr/share/doc/kelvapost runs from a copy in a temporary folder (-vtk
# -print, and the installed example scripts), and `man kelvaPost.x` shows the
# manual page. The package is removed again at the end, also after a failure.
# Needs root (apt), dpkg-dev and file (for the library dependencies), man-db
# and lintian, which must find nothing but the maintainer's missing e-mail.
#   scripts/packageTest.sh [build folder]     (default build/)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$here/build}")"
package=kelvapost
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)
fail() { echo "FAILED: $*" >&2; exit 1; }
# The only findings of lintian let through: the maintainer's address has no e-mail.
lintian_allowed=': kelvapost( [a-z]+)?: (malformed-contact|maintainer-address-malformed|bogus-mail-host|debian-changelog-file-contains-invalid-email-address|mail-contact)'
for tool in cpack:cmake dpkg-shlibdeps:dpkg-dev file:file man:man-db apt-get:apt lintian:lintian; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} not found; install ${tool#*:}"
done

# Images made small for containers keep dpkg from unpacking manual pages and
# documentation (path-exclude in /etc/dpkg/dpkg.cfg.d/); this package's own
# are let through by filters on dpkg's command line, which come after those.
install=("${apt[@]}")
if grep -qsE '^path-exclude.*/usr/share/(man|doc)' /etc/dpkg/dpkg.cfg.d/*; then
  install+=(-o "DPkg::Options::=--path-include=/usr/share/man/man1/kelvaPost.x.1.gz"
            -o "DPkg::Options::=--path-include=/usr/share/doc/$package/*")
  echo "dpkg excludes manual pages or documentation here; this package's are installed all the same"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvapost-package.XXXXXX")"
cleanup() {
  if dpkg -s "$package" >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove "$package" >/dev/null || echo "could not remove $package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
if dpkg -s "$package" >/dev/null 2>&1; then
  echo "$package $(dpkg-query -W -f '${Version}' "$package") is installed already: it is replaced, and removed at the end"
fi

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$work/package/${package}_${version}_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$work/package")"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
# The dependencies come from the program's libraries, so HDF5's and libcrypto's must be there.
grep -q 'libhdf5' <<< "$depends" || fail "the package does not depend on HDF5's library: $depends"
grep -q 'libssl' <<< "$depends" || fail "the package does not depend on OpenSSL's libcrypto (libssl3): $depends"
# lintian finds nothing but the maintainer's missing e-mail address, which
# the project has none to give (the first upload closing no bug is
# overridden in the package itself).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
grep -E '^[EW]: ' "$work/lintian.log" | grep -vE "$lintian_allowed" >"$work/lintian.found" &&
  fail "lintian: $(cat "$work/lintian.found")"
echo "lintian: $(grep -cE '^[EW]: ' "$work/lintian.log") findings, all about the maintainer's e-mail address"
DEBIAN_FRONTEND=noninteractive "${install[@]}" install "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"

[ "$(command -v kelvaPost.x)" = /usr/bin/kelvaPost.x ] || fail "kelvaPost.x on the PATH is $(command -v kelvaPost.x)"
[ "$(kelvaPost.x --version)" = "kelvaPost $version" ] || fail "kelvaPost.x --version says $(kelvaPost.x --version)"
doc=/usr/share/doc/$package
for f in README.md copyright examples/mooring/setup.txt examples/runExample.sh examples/runCampaign.sh; do
  [ -f "$doc/$f" ] || fail "no $doc/$f"
done

cp -r "$doc/examples/mooring" "$work/mooring"
kelvaPost.x "$work/mooring" -vtk -print >"$work/run.log" || fail "kelvaPost.x -vtk -print: $(cat "$work/run.log")"
for f in VTK/cable1.vtk.0 VTK/cable2.vtk.20 VTK/timeOfIndex.txt VTK/cable1.vtk.series processed/outputTime.dat \
         processed/cable1_tension.dat processed/cable2_endPointValues.dat; do
  [ -s "$work/mooring/$f" ] || fail "the installed example run wrote no $f"
done
echo "kelvaPost.x -vtk -print on a copy of $doc/examples/mooring: $(grep -c . "$work/mooring/VTK/timeOfIndex.txt") lines in timeOfIndex.txt"
TMPDIR="$work" "$doc/examples/runExample.sh" >"$work/example.log" 2>&1 || fail "runExample.sh: $(cat "$work/example.log")"
TMPDIR="$work" "$doc/examples/runCampaign.sh" >"$work/campaign.log" 2>&1 || fail "runCampaign.sh: $(cat "$work/campaign.log")"
tail -n 1 "$work/example.log" "$work/campaign.log"

[ "$(man -w kelvaPost.x)" = /usr/share/man/man1/kelvaPost.x.1.gz ] || fail "man -w kelvaPost.x gives $(man -w kelvaPost.x)"
LC_ALL=C.UTF-8 MANWIDTH=80 man kelvaPost.x >"$work/man.txt" 2>"$work/man.err" || fail "man kelvaPost.x: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "man kelvaPost.x warned: $(cat "$work/man.err")"
grep -q '^NAME' "$work/man.txt" && grep -q 'kelvaPost.x - post-processor' "$work/man.txt" || fail "man kelvaPost.x shows: $(head "$work/man.txt")"
echo "man kelvaPost.x: $(wc -l < "$work/man.txt") lines"

DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove "$package" >"$work/apt.log" 2>&1 || fail "apt-get remove: $(cat "$work/apt.log")"
[ ! -e /usr/bin/kelvaPost.x ] && [ ! -e /usr/share/man/man1/kelvaPost.x.1.gz ] || fail "files left after apt-get remove"
echo "package test passed: built, installed, ran, read the manual page, removed"
