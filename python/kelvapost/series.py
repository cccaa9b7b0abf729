"""open_series: the XDMF series of -xdmf (VTK/cables.xmf and cables.h5) as
NumPy arrays by cable, field and time."""

import os
import xml.etree.ElementTree as ElementTree

import numpy as np

POINTS = "points"


def open_series(folder):
    """The series in folder: a results folder, its VTK folder, or cables.xmf itself.

    The .xmf says which steps, cables and fields there are and where each
    lives in the .h5 file; the values are read through h5py when asked for.
    A folder without the series raises FileNotFoundError naming
    VTK/cables.xmf and the -xdmf that writes it.
    """
    path = str(folder)
    if os.path.isdir(path):
        inside = os.path.join(path, "VTK", "cables.xmf")
        path = inside if os.path.exists(inside) else os.path.join(path, "cables.xmf")
        if not os.path.isfile(path):
            raise FileNotFoundError("%s holds no XDMF series: neither %s nor %s exists; run kelvaPost.x %s -xdmf "
                                    "to write VTK/cables.xmf and cables.h5" % (folder, inside, path, folder))
    return Series(path)


class Series:
    """Every step of the series: .times (one per step, in output order),
    .cables, .fields ("points" and the point fields, e.g. "Tension(N)"), and
    series[cable][field]: an array [step, point(, component)] when the cable
    has the same number of points at every step, else a list of one array per
    step (None where the step lacks the cable)."""

    def __init__(self, xmf):
        self.path = xmf
        self._folder = os.path.dirname(os.path.abspath(xmf))
        self._steps = []  # per step: {cable: {field: (h5 file, dataset)}}
        times = []
        temporal = [g for g in ElementTree.parse(xmf).getroot().iter("Grid")
                    if g.get("CollectionType") == "Temporal"]
        if len(temporal) != 1:
            raise ValueError("%s holds %d temporal collections, expected one" % (xmf, len(temporal)))
        for step in temporal[0].findall("Grid"):
            times.append(float(step.find("Time").get("Value")))
            self._steps.append({grid.get("Name"): self._datasets(grid) for grid in step.findall("Grid")})
        self.times = np.array(times)
        self.cables = _in_order(name for step in self._steps for name in step)
        self.fields = _in_order(field for step in self._steps for cable in step.values() for field in cable)

    def __len__(self):
        return len(self._steps)

    def __repr__(self):
        span = "no steps" if not len(self) else "%d step%s, t = %g to %g s" % (
            len(self), "" if len(self) == 1 else "s", self.times[0], self.times[-1])
        return "<Series %s: %s; cables %s; fields %s>" % (self.path, span, ", ".join(self.cables),
                                                          ", ".join(self.fields))

    def __getitem__(self, cable):
        if cable not in self.cables:
            raise KeyError("%s holds no cable %r; its cables are %s" % (self.path, cable, self.cables))
        return CableSeries(self, cable)

    def values(self, cable, field):
        """The field of the cable at every step (see the class)."""
        steps = []
        opened = {}
        try:
            for step in self._steps:
                where = step.get(cable, {}).get(field)
                if where is None:
                    steps.append(None)
                    continue
                file, dataset = where
                if file not in opened:
                    opened[file] = _h5py().File(file, "r")
                steps.append(opened[file][dataset][()])
        finally:
            for f in opened.values():
                f.close()
        shapes = {None if s is None else s.shape for s in steps}
        if len(shapes) == 1 and None not in shapes:
            return np.stack(steps) if steps else np.empty((0,))
        return steps

    def _datasets(self, grid):
        found = {POINTS: self._item(grid.find("Geometry/DataItem"))}
        for attribute in grid.findall("Attribute"):
            found[attribute.get("Name")] = self._item(attribute.find("DataItem"))
        return found

    def _item(self, item):
        """(h5 file, dataset) of a DataItem such as "cables.h5:/steps/0/cable1/points"."""
        if item is None or item.get("Format") != "HDF":
            raise ValueError("%s: a grid's data is not an HDF5 DataItem" % self.path)
        file, _, dataset = item.text.strip().partition(":")
        return os.path.join(self._folder, file), dataset


class CableSeries:
    """series[cable]: series[cable][field] reads that field at every step."""

    def __init__(self, series, cable):
        self._series = series
        self.cable = cable

    def __getitem__(self, field):
        if field not in self._series.fields:
            raise KeyError("%s holds no field %r; its fields are %s" % (self._series.path, field,
                                                                          self._series.fields))
        return self._series.values(self.cable, field)

    def keys(self):
        return list(self._series.fields)


def _h5py():
    # Imported when values are read, so that the tables can be read without h5py.
    import h5py

    return h5py


def _in_order(names):
    seen = {}
    for name in names:
        seen.setdefault(name, None)
    return list(seen)
