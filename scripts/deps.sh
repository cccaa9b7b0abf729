#!/usr/bin/env bash
# Installs the build and test tools and libraries that are missing (Debian
# packages), and nothing when everything is already there.
set -euo pipefail

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
dpkg -s libgtest-dev >/dev/null 2>&1 || [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
# HDF5's C library: the program writes its XDMF series with it.
dpkg -s libhdf5-dev >/dev/null 2>&1 || missing+=(libhdf5-dev)
# Eigen's FFT module (header-only): the transforms of -spectral.
dpkg -s libeigen3-dev >/dev/null 2>&1 || missing+=(libeigen3-dev)
# nlohmann-json (header-only) writes each run's record, run.json, and
# OpenSSL's libcrypto gives the SHA-256 of its files.
dpkg -s nlohmann-json3-dev >/dev/null 2>&1 || missing+=(nlohmann-json3-dev)
dpkg -s libssl-dev >/dev/null 2>&1 || missing+=(libssl-dev)
for pkg in "$@"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
