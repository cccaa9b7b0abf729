// cables.xmf: the XDMF description of cables.h5, a temporal collection with
// one step per output time, each step a spatial collection with one grid per
// cable (a polyline of its nodal points with its point fields). The file is a
// complete document after every step: each step is written over the closing
// tags, together with new closing tags, in one write, so the document is
// well formed at every moment.
#pragma once

#include <string>
#include <vector>

#include "xdmf/cableFrame.h"

namespace kelva {

class xdmfDocument {
public:
    // Creates the file (an existing one is replaced, a link is not followed)
    // as a document of no steps whose data lives in dataFile (a name relative
    // to the document). Every failure, here and below, throws xdmfWriteError
    // naming the file by name (by path when empty).
    xdmfDocument(const std::string& path, const std::string& dataFile, const std::string& name = "");
    ~xdmfDocument();
    xdmfDocument(const xdmfDocument&) = delete;
    xdmfDocument& operator=(const xdmfDocument&) = delete;

    // Adds output index `step` at `time` with the grids of the given cables.
    void addStep(int step, double time, const std::vector<cableFrame>& frames);
    // Closes the file.
    void close();

    // The text of one step; times are written in the shortest form that
    // reads back as the same double.
    static std::string stepText(const std::string& dataFile, int step, double time,
                                const std::vector<cableFrame>& frames);
    static const std::string& header();
    static const std::string& closing();
    // text with &, <, >, " and ' as XML entities, and control characters
    // (which XML cannot hold) as '?'.
    static std::string escaped(const std::string& text);

private:
    // Writes text at m_end: all of it or the run ends.
    void writeAt(const std::string& text);
    [[noreturn]] void fail(int error) const;

    std::string m_name;
    std::string m_dataFile;
    int m_fd = -1;
    long long m_end = 0;  // where the closing tags begin
};

}  // namespace kelva
