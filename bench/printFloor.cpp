// The least work that -print with all variables can do on a binary results
// folder: read every modal record of every cable once, in file order, and
// write as many values with the same number conversion (six significant
// digits, default floating format, through the tables' row printer) into as
// many table files. So that the conversion costs what it costs in the real
// tables, the values written are those of the first row of each table of an
// earlier -print run on the folder (the tables, or their first rows, in
// <sampleFolder>), with the time of each record read.
//
// Usage: bench_printFloor <resultsFolder> <sampleFolder> <outputFolder> <dim> <cable>...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/printer.h"
#include "input/reader.h"

namespace {

using kelva::printer;

// The tables of one cable in the order -print writes them.
const char* const tableNames[8] = {"tension",  "strain",  "strainRate",     "position",
                                   "velocity", "tangent", "endPointValues", "sPlot"};

struct cableFiles {
    std::ifstream modes;
    std::size_t recordSize = 0;  // doubles
    std::vector<double> rows[8];
    std::vector<std::ofstream> tables;
    std::vector<double> record;
};

// Mode count from the first line of <cable>_mesh.dat.
int modesOf(const std::string& path) {
    std::ifstream mesh(path);
    double time = 0.0;
    int elements = 0;
    int modes = 0;
    if (!(mesh >> time >> elements >> modes)) {
        std::fprintf(stderr, "cannot read the mesh line of %s\n", path.c_str());
        std::exit(2);
    }
    return modes;
}

// The values of the first row of a table, without its time.
std::vector<double> sampleRow(const std::string& path) {
    std::ifstream table(path);
    std::string line;
    std::getline(table, line);
    std::istringstream in(line);
    std::vector<double> values;
    double x = 0.0;
    in >> x;
    while (in >> x) values.push_back(x);
    if (values.empty()) {
        std::fprintf(stderr, "no sample row in %s; run -print on the folder first\n", path.c_str());
        std::exit(2);
    }
    return values;
}

std::unique_ptr<cableFiles> openCable(const std::string& folder, const std::string& samples, const std::string& out,
                                      const std::string& name, int dim) {
    auto c = std::make_unique<cableFiles>();
    c->recordSize = 1 + 4 * static_cast<std::size_t>(dim) * modesOf(folder + "/" + name + "_mesh.dat");
    c->modes.open(folder + "/" + name + ".dat", std::ios::binary);
    for (int t = 0; t < 8; ++t) {
        const std::string table = std::string("/") + name + "_" + tableNames[t] + ".dat";
        c->rows[t] = sampleRow(samples + table);
        c->tables.emplace_back(out + table, std::ios::binary | std::ios::trunc);
    }
    c->record.resize(c->recordSize);
    return c;
}

// One record of the cable; false at the end of its file.
bool readRecord(cableFiles& c) {
    kelva::reader::readDoubles(c.modes, static_cast<int>(c.recordSize), c.record.data());
    return static_cast<bool>(c.modes);
}

void writeRows(cableFiles& c, double time) {
    auto write = [&](int t) {
        printer::printLine(c.tables[t], static_cast<int>(c.rows[t].size()), time, 1.0, c.rows[t].data());
    };
    for (int t = 0; t < 7; ++t) write(t);
    if (time == 0.0) write(7);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <resultsFolder> <sampleFolder> <outputFolder> <dim> <cable>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string samples = argv[2];
    const std::string out = argv[3];
    const int dim = std::atoi(argv[4]);
    std::filesystem::create_directories(out);
    std::vector<std::unique_ptr<cableFiles>> cables;
    for (int i = 5; i < argc; ++i) cables.push_back(openCable(folder, samples, out, argv[i], dim));
    std::ofstream times(out + "/outputTime.dat", std::ios::binary | std::ios::trunc);
    long count = 0;
    for (;;) {
        bool complete = true;
        for (auto& c : cables) complete = readRecord(*c) && complete;
        if (!complete) break;
        const double time = cables.front()->record[0];
        printer::printLine(times, 0, time, 1.0, nullptr);
        for (auto& c : cables) writeRows(*c, time);
        ++count;
    }
    std::printf("Wrote %ld rows per table\n", count);
    return count > 0 ? 0 : 1;
}
