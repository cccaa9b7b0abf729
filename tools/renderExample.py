"""Renders the shipped example results folder as ParaView shows it, for the
README: kelvaPost.x -vtk on a copy of examples/mooring, each cable's
.vtk.series opened, the Tube filter on the lines, coloured by Tension(N), seen
side-on in the x-z plane.

usage (the ParaView build of Debian needs an X display, so use a virtual one):
    xvfb-run -a pvpython tools/renderExample.py <kelvaPost.x> [docs/example.png]"""

import os
import shutil
import subprocess
import sys
import tempfile

from paraview.simple import (ColorBy, CreateView, GetColorTransferFunction, GetScalarBar, OpenDataFile, Plane,
                             SaveScreenshot, Show, Text, Tube)

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "examples", "mooring")
SHOWN_TIME = 5.0  # the fairlead at its largest surge: one line taut, the other slack
SEABED = -100.0
SIZE = [1800, 520]


def results_with_vtk(exe, work):
    copy = os.path.join(work, "mooring")
    shutil.copytree(EXAMPLE, copy)
    subprocess.run([exe, copy, "-vtk"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(copy, "VTK")


def show_band(view, bottom, top, colour):
    """A flat band of the x-z plane behind the cables: sea or seabed."""
    band = Plane(Origin=[-480, 50, bottom], Point1=[480, 50, bottom], Point2=[-480, 50, top])
    display = Show(band, view)
    display.AmbientColor = display.DiffuseColor = colour
    display.Ambient, display.Diffuse = 1.0, 0.0  # flat colour, whatever the light


def main(exe, picture):
    view = CreateView("RenderView")
    view.ViewSize = SIZE
    view.OrientationAxesVisibility = 0
    view.Background = [1, 1, 1]
    if hasattr(view, "UseColorPaletteForBackground"):
        view.UseColorPaletteForBackground = 0
    view.ViewTime = SHOWN_TIME
    with tempfile.TemporaryDirectory(prefix="kelva_render_") as work:
        vtk = results_with_vtk(exe, work)
        for name in sorted(os.listdir(vtk)):
            if not name.endswith(".vtk.series"):
                continue
            cable = OpenDataFile(os.path.join(vtk, name))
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
        title = Text(Text="examples/mooring at t = %g s: two chain lines to a surging fairlead" % SHOWN_TIME)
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
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "..", "docs",
                                                                                                  "example.png"))
