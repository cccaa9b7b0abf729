"""Shared by the tests that read -xdmf output with real clients: the VTK
files of the same run as the reference, and the order of the cable grids in
cables.xmf. Imports the VTK clients' helpers from tests/frontend."""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frontend"))
import clientSupport as cs  # noqa: E402,F401

# VTK files carry 6 significant digits; cables.h5 carries the doubles.
PRINTED = 5e-6


def close(printed, stored):
    return abs(printed - stored) <= PRINTED * abs(stored) + 1e-9


def vtk_file(path):
    """Points (x, y, z) and tensions of one VTK file of kelvaPost."""
    with open(path) as f:
        lines = f.read().splitlines()
    points, tensions = [], []
    i = 5
    while not lines[i].startswith("LINES"):
        points.append(tuple(float(v) for v in lines[i].split()))
        i += 1
    i = lines.index("LOOKUP_TABLE default") + 1
    tensions = [float(v) for v in lines[i:]]
    return points, tensions


def grid_names(xmf):
    """Cable grid names of the first step, in document order."""
    with open(xmf) as f:
        text = f.read()
    first = text.split('<Grid Name="step 1"')[0]
    return [n for n in re.findall(r'<Grid Name="([^"]*)" GridType="Uniform"', first)]
