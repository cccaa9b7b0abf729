/*
 * Writes the per-cable files of the VTK export. printVTK(cable) copies a cable's nodal positions,
 * scales the copy and passes positions and tensions to the array form. The array form writes the
 * header, points, line segments and tensions into one numbered file through outputFile::write.
 * printVTKseries lists the numbered files with their times as JSON so that they play as one
 * series, and its folder form wraps the stream form in outputFile::write.
 */
#include "frontend/postProcessingFunctions.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "cable/cable.h"
#include "input/globals.h"
#include "output/markupText.h"
#include "output/outputFile.h"
#include "results/numberWriter.h"

namespace kelva {

namespace {

void writeHeader(std::ostream& out, int n) {
    // The POINTS count is n; the LINES and POINT_DATA sections that follow must agree with it.
    out << "# vtk DataFile Version 2.0\nKelva results \nASCII\nDATASET POLYDATA\n POINTS " << n << " FLOAT\n";
}

// Always x, y, z: a 2D model's (x, z) gets y = 0, a 1D model's x gets y = z = 0.
void writePoints(std::ostream& out, int dim, int n, const double* p) {
    numberWriter text(out);
    for (int j = 0; j < n; ++j) {
        const double x = p[j];
        // Components are stored one after another: for dim 2 and n 3 the array is x0 x1 x2 z0 z1
        // z2, so point 1 is written as x1, 0, z1.
        const double y = dim == 3 ? p[n + j] : 0.0;
        const double z = dim == 3 ? p[2 * n + j] : (dim == 2 ? p[n + j] : 0.0);
        text << '\t' << x << '\t' << y << '\t' << z << '\n';
    }
}

// Consecutive points joined by segments; no points gives no segments rather
// than negative counts.
void writeLines(std::ostream& out, int n) {
    const int segments = n > 0 ? n - 1 : 0;
    out << "LINES " << segments << "\t" << 3 * segments << "\n";
    numberWriter text(out);
    for (int j = 0; j < segments; ++j) text << "2\t" << j << '\t' << j + 1 << '\n';
}

void writeTensions(std::ostream& out, int n, const double* tensions) {
    out << "POINT_DATA " << n << "\nSCALARS " << "Tension(N)" << " float\nLOOKUP_TABLE default\n";
    numberWriter text(out);
    for (int j = 0; j < n; ++j) text << '\t' << tensions[j] << '\n';
}

}  // namespace

void postProcessingFunctions::printVTKseries(std::ostream& out, const std::string& cableName,
                                             const std::vector<double>& times) {
    out << "{\n  \"file-series-version\" : \"1.0\",\n  \"files\" : [";
    const char* separator = "\n";
    for (std::size_t i = 0; i < times.size(); ++i) {
        // A skipped entry does not shift the later ones, because each name uses i; e.g. times 0,
        // NaN, 0.2 list .vtk.0 and .vtk.2.
        if (!std::isfinite(times[i])) continue;
        // The same conversion as timeOfIndex.txt, whatever the caller's stream settings.
        std::ostringstream time;
        time << times[i];
        // The name goes through markupText::json, so a cable name containing quotes stays valid
        // JSON.
        out << separator << "    { \"name\" : " << markupText::json(cableName + ".vtk." + std::to_string(i))
            << ", \"time\" : " << time.str() << " }";
        // The separator changes only after an entry is written, so skipped times leave no stray
        // comma.
        separator = ",\n";
    }
    out << "\n  ]\n}\n";
}

void postProcessingFunctions::printVTKseries(const std::string& outputName, const std::string& cableName,
                                             const std::vector<double>& times) {
    outputFile::write(outputName + "/VTK/" + cableName + ".vtk.series",
                      [&](std::ostream& out) { printVTKseries(out, cableName, times); });
}

void postProcessingFunctions::printVTK(const std::string& outputName, cable* c, int index) {
    const int n = c->nQ();
    const int dim = globals::m_dimensionNumber;
    // Copies dim * n values so that the scaling below changes the copy, not the cable's state.
    std::vector<double> positions(c->nodalState(), c->nodalState() + dim * n);
    c->scaling().makeDimPosition(dim * n, positions.data());
    const std::vector<double> tensions = c->physicalTensions();
    printVTK(dim, n, outputName, c->outputName(), positions.data(), tensions.data(), index);
}

void postProcessingFunctions::printVTK(int dim, int n, const std::string& outputName, const std::string& cableName,
                                       const double* positions, const double* tensions, int index) {
    if (index == 0) {
        std::error_code ignored;  // an existing folder is fine; a missing one shows when the file is opened
        std::filesystem::create_directory(outputName + "/VTK", ignored);
    }
    // outputFile::write opens the numbered file and hands its stream to the four sections in the
    // order the VTK format requires.
    outputFile::write(outputName + "/VTK" + "/" + cableName + ".vtk." + std::to_string(index), [&](std::ostream& out) {
        writeHeader(out, n);
        writePoints(out, dim, n, positions);
        writeLines(out, n);
        writeTensions(out, n, tensions);
    });
}

}  // namespace kelva
