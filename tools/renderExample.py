"""Renders the shipped example results folder as ParaView shows it, for the
README: kelvaPost.x -vtk on a copy of examples/mooring, each cable's
.vtk.series opened, the Tube filter on the lines, coloured by Tension(N), seen
side-on in the x-z plane.

With --xdmf, kelvaPost.x -xdmf instead, and the one file cables.xmf opened.

usage (the ParaView build of Debian needs an X display, so use a virtual one):
    xvfb-run -a pvpython tools/renderExample.py [--xdmf] <kelvaPost.x> [docs/example.png]"""

import os
import shutil
import subprocess
import sys
import tempfile

from paraview.simple import (ColorBy, CreateView, ExtractSurface, GetColorTransferFunction, GetScalarBar,
                             OpenDataFile, Plane, SaveScreenshot, Show, Text, Tube)

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "examples", "mooring")
SHOWN_TIME = 5.0  # the fairlead at its largest surge: one line taut, the other slack
SEABED = -100.0
SIZE = [1800, 520]


def results_with(exe, work, command):
    copy = os.path.join(work, "mooring")
    shutil.copytree(EXAMPLE, copy)
    subprocess.run([exe, copy, command], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(copy, "VTK")


def sources(vtk, xdmf):
    """What ParaView opens: one series per cable, or the one XDMF file of all cables."""
    if xdmf:
        # A full path, as the XDMF 3 reader needs; its polylines come as
        # unstructured grids, which the Tube filter takes as surfaces.
        return [ExtractSurface(Input=OpenDataFile(os.path.join(vtk, "cables.xmf")))]
    return [OpenDataFile(os.path.join(vtk, name)) for name in sorted(os.listdir(vtk)) if name.endswith(".vtk.series")]


def show_band(view, bottom, top, colour):
    """A flat band of the x-z plane behind the cables: sea or seabed."""
    band = Plane(Origin=[-480, 50, bottom], Point1=[480, 50, bottom], Point2=[-480, 50, top])
    display = Show(band, view)
    display.AmbientColor = display.DiffuseColor = colour
    display.Ambient, display.Diffuse = 1.0, 0.0  # flat colour, whatever the light


def main(exe, picture, xdmf=False):
    view = CreateView("RenderView")
    view.ViewSize = SIZE
    view.OrientationAxesVisibility = 0
    view.Background = [1, 1, 1]
    if hasattr(view, "UseColorPaletteForBackground"):
        view.UseColorPaletteForBackground = 0
    view.ViewTime = SHOWN_TIME
    with tempfile.TemporaryDirectory(prefix="kelva_render_") as work:
        vtk = results_with(exe, work, "-xdmf" if xdmf else "-vtk")
        for cable in sources(vtk, xdmf):
            # Lines have no width of their own; a tube makes them visible and shaded.
            tube = Tube(Input=cable, Radius=2.5, NumberofSides=24)
            display = Show(tube, view)
            ColorBy(display, ("POINTS", "Tension(N)"))
        tension = GetColorTransferFunction("TensionN")
        tension.ApplyPreset("Turbo", True)
        tension.RescaleTransferFunction(0.0, 200000.0)
        bar = GetScalarBar(tension, view)
        bar.Title = "Tension(N)"
        bar.ComponentTitle = ""
        bar.Visibility = 1
        bar.Orientation = "Horizontal"
        bar.WindowLocation = "Any Location"
        bar.Position = [0.3, 0.06]
        bar.ScalarBarLength = 0.4
        bar.TitleColor = bar.LabelColor = [0.95, 0.95, 0.95]
        bar.TitleFontSize = bar.LabelFontSize = 18
        bar.AddRangeLabels = 0
        bar.LabelFormat = "%-#.0f"
        show_band(view, SEABED - 90, SEABED, [0.45, 0.36, 0.25])
        show_band(view, SEABED, 0.0, [0.85, 0.92, 0.97])
        title = Text(Text="examples/mooring at t = %g s: two chain lines to a surging fairlead%s" %
                     (SHOWN_TIME, " (cables.xmf)" if xdmf else ""))
        label = Show(title, view)
        label.Color = [0.1, 0.1, 0.1]
        label.FontSize = 22
        label.WindowLocation = "Upper Left Corner"

        # Side-on, looking along +y: x to the right, z up.
        view.CameraPosition = [0, -2000, -60]
        view.CameraFocalPoint = [0, 0, -60]
        view.CameraViewUp = [0, 0, 1]
        view.CameraParallelProjection = 1
        view.CameraParallelScale = 127
        SaveScreenshot(picture, view, ImageResolution=SIZE)
    print("wrote", picture)


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--xdmf"]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    main(os.path.abspath(args[0]), args[1] if len(args) == 2 else os.path.join(HERE, "..", "docs", "example.png"),
         "--xdmf" in sys.argv[1:])
