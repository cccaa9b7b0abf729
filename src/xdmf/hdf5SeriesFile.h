// cables.h5: every cable's nodal fields at every output time as plain
// datasets of doubles, laid out for direct reading as well as for the XDMF
// readers:
//   /times                           output times in output order, one per step
//   /steps/<step>/<cable>/points     n x 3: x, y, z of the nodal points
//   /steps/<step>/<cable>/<field>    n (Tension(N), Strain) or n x 3 (Velocity, Tangent)
//   /polylines/<n>                   1 x n: 0 .. n - 1, the one polyline of a cable of n points
// <step> is the output index in decimal. Each step's datasets are written
// whole, once: the XDMF 3 readers cannot read parts of a growing dataset.
// A step is a group of its own, so that a step adds one link to one large
// group: groups per field over all steps would each grow, and each be
// rewritten at every flush. The file is flushed after every step, so that
// the library holds the unwritten data of one step at most.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "xdmf/cableFrame.h"
#include "xdmf/h5Handle.h"

namespace kelva {

class hdf5SeriesFile {
public:
    // Point data fields in the order they are written; "points" is the geometry.
    static constexpr std::array<const char*, 5> fields = {"points", "Tension(N)", "Strain", "Velocity", "Tangent"};
    static bool isVector(const std::string& field) { return field != "Tension(N)" && field != "Strain"; }

    // Creates the file (an existing one is replaced). Every failure, here and
    // below, throws xdmfWriteError naming the file by name (by path when
    // empty), with the reason the library gives. The library prints nothing.
    explicit hdf5SeriesFile(const std::string& path, const std::string& name = "");
    // Closes what is open, unless the library failed on the file.
    ~hdf5SeriesFile();
    hdf5SeriesFile(const hdf5SeriesFile&) = delete;
    hdf5SeriesFile& operator=(const hdf5SeriesFile&) = delete;

    // Writes output index `step` of every cable and its time, then flushes the file.
    void writeStep(int step, double time, const std::vector<cableFrame>& frames);

    // Closes the file, writing what is left.
    void close();

    // A cable name as the name of an HDF5 group: letters, digits, '_', '-'
    // and '.' stay, every other byte (and a leading '.') becomes %XX.
    static std::string linkName(const std::string& cableName);
    // Path of a field of a cable at a step, and of the polyline of n points.
    static std::string datasetPath(const std::string& cableName, const std::string& field, int step);
    static std::string polylinePath(int n);

private:
    // What the constructor, writeStep and close do, with the library's
    // failures thrown.
    void create();
    void append(int step, double time, const std::vector<cableFrame>& frames);
    void closeAll();
    [[noreturn]] void fail() const;
    void check(bool ok) const {
        if (!ok) fail();
    }
    h5Handle group(hid_t parent, const std::string& name) const;
    void writeDataset(hid_t parent, const std::string& name, int rows, int columns, hid_t memoryType,
                      hid_t fileType, const void* data) const;
    void writePolyline(int n);
    void appendTime(int step, double time);
    void reopen();

    std::string m_path;
    std::string m_name;
    h5Handle m_file;
    h5Handle m_steps;
    h5Handle m_polylines;
    h5Handle m_times;
    h5Handle m_datasetProperties;
    h5Handle m_compactProperties;
    std::set<int> m_polylineSizes;
    int m_stepsSinceOpen = 0;
    mutable bool m_failed = false;
};

}  // namespace kelva
