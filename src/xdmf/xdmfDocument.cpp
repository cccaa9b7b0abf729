/*
 * Builds the XDMF document as plain text through a file descriptor: the constructor writes the
 * header and then the closing tags, and each addStep writes one step's text over those closing
 * tags, followed by fresh closing tags. stepText turns a step into a spatial collection with one
 * grid per cable (cableGrid). Each grid's data items point into the data file by the dataset paths
 * that hdf5SeriesFile builds. Every write goes through writeAt at offset m_end, and m_end moves
 * forward only by the step text, so the closing tags are always the last bytes of the file. Each
 * failure throws xdmfWriteError through fail.
 */
#include "xdmf/xdmfDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "xdmf/xdmfWriteError.h"
#include "xdmf/hdf5SeriesFile.h"

namespace kelva {

namespace {

// std::to_chars with no format gives the shortest text that reads back as the same double, for
// example 0.1 gives "0.1"; 32 characters hold any double in that form.
std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Precision is 4 bytes for a NumberType starting with 'I' (Int) and 8 otherwise (Float); source is
// "<dataFile>:<dataset path>".
void dataItem(std::ostream& out, const std::string& dims, const char* type, const std::string& source) {
    out << "          <DataItem Dimensions=\"" << dims << "\" NumberType=\"" << type
        << "\" Precision=\"" << (type[0] == 'I' ? 4 : 8) << "\" Format=\"HDF\">" << source << "</DataItem>\n";
}

// One cable as one Uniform grid: a single polyline element over its n points, using the shared
// /polylines/<n> dataset, so cables of equal size share one topology. For n = 5 the topology item
// is "1 5" and the geometry item is "5 3".
void cableGrid(std::ostream& out, const std::string& dataFile, int step, const cableFrame& f) {
    const std::string n = std::to_string(f.n);
    out << "      <Grid Name=\"" << xdmfDocument::escaped(f.name) << "\" GridType=\"Uniform\">\n"
        << "        <Topology TopologyType=\"Polyline\" NumberOfElements=\"1\" NodesPerElement=\"" << n << "\">\n";
    dataItem(out, "1 " + n, "Int", dataFile + ":" + hdf5SeriesFile::polylinePath(f.n));
    out << "        </Topology>\n        <Geometry GeometryType=\"XYZ\">\n";
    dataItem(out, n + " 3", "Float", dataFile + ":" + hdf5SeriesFile::datasetPath(f.name, "points", step));
    out << "        </Geometry>\n";
    // Starts at 1 because fields[0], "points", is already written as the geometry.
    for (std::size_t i = 1; i < hdf5SeriesFile::fields.size(); ++i) {
        const std::string field = hdf5SeriesFile::fields[i];
        const bool vector = hdf5SeriesFile::isVector(field);
        out << "        <Attribute Name=\"" << field << "\" AttributeType=\"" << (vector ? "Vector" : "Scalar")
            << "\" Center=\"Node\">\n";
        // Vector fields are n x 3 and scalar fields are n, as in the data file.
        dataItem(out, vector ? n + " 3" : n, "Float", dataFile + ":" + hdf5SeriesFile::datasetPath(f.name, field, step));
        out << "        </Attribute>\n";
    }
    out << "      </Grid>\n";
}

}  // namespace

// Built once; its size is the offset where the first step begins.
const std::string& xdmfDocument::header() {
    static const std::string text =
        "<?xml version=\"1.0\" ?>\n"
        "<Xdmf Version=\"2.0\">\n"
        "  <Domain>\n"
        "    <Grid Name=\"cables\" GridType=\"Collection\" CollectionType=\"Temporal\">\n";
    return text;
}

const std::string& xdmfDocument::closing() {
    static const std::string text = "    </Grid>\n  </Domain>\n</Xdmf>\n";
    return text;
}

// The cast makes bytes 0x80 and above (UTF-8) compare as large and pass unchanged; tab and
// newline, being below 0x20, also become '?'.
std::string xdmfDocument::escaped(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
        }
    }
    return out;
}

std::string xdmfDocument::stepText(const std::string& dataFile, int step, double time,
                                   const std::vector<cableFrame>& frames) {
    std::ostringstream out;
    const std::string t = shortest(time);
    out << "    <Grid Name=\"step " << step << "\" GridType=\"Collection\" CollectionType=\"Spatial\">\n"
        << "      <Time Value=\"" << t << "\"/>\n";
    // With no frames the step holds only its Time element.
    for (const cableFrame& f : frames) cableGrid(out, dataFile, step, f);
    out << "    </Grid>\n";
    return out.str();
}

xdmfDocument::xdmfDocument(const std::string& path, const std::string& dataFile, const std::string& name)
    : m_name(name.empty() ? path : name), m_dataFile(dataFile) {
    // O_TRUNC replaces an existing file; O_NOFOLLOW makes open fail when the last path component
    // is a symbolic link.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) fail(errno);
    // The header goes at offset 0 while m_end is still 0; m_end then moves past it, so the closing
    // tags land right after it and the first step overwrites them.
    writeAt(header());
    m_end = static_cast<long long>(header().size());
    writeAt(closing());
}

xdmfDocument::~xdmfDocument() {
    if (m_fd >= 0) ::close(m_fd);
}

// Loops over partial writes and retries on EINTR. A write of zero bytes is reported as EIO rather
// than retried forever. m_end itself is left unchanged here.
void xdmfDocument::writeAt(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::pwrite(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(m_end + done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) fail(wrote < 0 ? errno : EIO);
        done += static_cast<std::size_t>(wrote);
    }
}

void xdmfDocument::addStep(int step, double time, const std::vector<cableFrame>& frames) {
    const std::string text = stepText(m_dataFile, step, time, frames);
    // One write replaces the old closing tags by the step and new closing tags.
    writeAt(text + closing());
    // Only the step text counts, so the next step overwrites these new closing tags. The step text
    // is never empty, so each write covers all the old closing tags and leaves no stale bytes
    // behind.
    m_end += static_cast<long long>(text.size());
}

void xdmfDocument::close() {
    const int fd = m_fd;
    // m_fd is cleared before ::close so that the destructor never closes the descriptor a second
    // time, even when close fails.
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0) fail(errno);
}

void xdmfDocument::fail(int error) const { throw xdmfWriteError(m_name, std::strerror(error)); }

}  // namespace kelva
