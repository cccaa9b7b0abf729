/*
 * Writes a complete results folder from a resultsFolder description. writeResults puts out
 * setup.txt (composed from cables, bodies and extraKeys unless caseText is given), then time.dat,
 * then for each cable its modal file, its mesh file and, in print mode 1, the six derived files,
 * and for each body a binary file. Record values come from the modal and body callbacks, or from
 * recordTag when these are unset, and callback records are size-checked before writing. Records
 * are either little-endian doubles or tab-separated text lines, and readBinaryFile decodes the
 * binary form back. straightLines builds a modal callback describing straight, uniformly stretched
 * cables.
 */
#include "support/resultsWriter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/testSupport.h"

namespace kelva::test {

namespace {

// Default stream notation with digits significant digits, so tag values such as 2003 and lengths
// such as 25 come out exactly.
std::string number(double x, int digits = 16) {
    std::ostringstream s;
    s.precision(digits);
    s << x;
    return s.str();
}

// Byte i holds bits 8i to 8i+7 of the value, least significant first, so the file is the same on
// any host byte order; readBinaryFile reverses exactly this.
void writeLittleEndian(std::ostream& out, double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xffu);
    out.write(bytes, 8);
}

// One record of the folder's form: the time, then the values; raw doubles or
// one tab-separated line.
void writeRecord(std::ostream& out, const resultsFolder& f, double time, const std::vector<double>& values) {
    // Binary records have no separator or end mark, so a reader finds record boundaries only from
    // the record size.
    if (f.binary) {
        writeLittleEndian(out, time);
        for (double v : values) writeLittleEndian(out, v);
        return;
    }
    out << number(time, f.textDigits);
    for (double v : values) out << "\t" << number(v, f.textDigits);
    out << "\n";
}

// Binary mode stops newline translation and trunc replaces files left by an earlier write; an
// unopenable path throws so the test fails instead of reading nothing.
std::ofstream openResult(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    return out;
}

// Default record k: value i is recordTag(k, i), e.g. record 2 gives 2000, 2001, 2002, and so on.
std::vector<double> tagged(int record, std::size_t count) {
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = recordTag(record, i);
    return values;
}

// Time, element count, mode count, base element length, then order, global level and local level
// per element; the default cable (four order-4 elements, length 100) gives 4 elements, 20 modes,
// length 25.
std::string meshLine(const storedCable& c, double time) {
    std::string line = number(time) + "\t" + std::to_string(c.mesh.size()) + "\t" + std::to_string(c.nModes()) +
                       "\t" + number(c.baseElementLength());
    for (const auto& e : c.mesh)
        for (const int level : {e.order, e.globalLevel, e.localLevel}) line += '\t' + std::to_string(level);
    return line + "\n";
}

std::vector<double> modalValues(const resultsFolder& f, int cable, int record, double time) {
    // The count excludes the leading time: dim 3 with 20 modes gives 4 * 3 * 20 = 240 values.
    const std::size_t count = modalRecordSize(f.dim, f.cables[cable].nModes()) - 1;
    if (!f.modal) return tagged(record, count);
    std::vector<double> values = f.modal(cable, record, time);
    // A callback record of the wrong length would shift every later record for the reader, so it
    // throws here, naming the cable.
    if (values.size() != count)
        throw std::invalid_argument("modal record of " + f.cables[cable].name + " has " +
                                    std::to_string(values.size()) + " values, expected " + std::to_string(count));
    return values;
}

std::vector<double> bodyValues(const resultsFolder& f, int body, int record, double time) {
    // bodyRecordSize includes the time, so 13 values are expected, as the message says.
    if (!f.body) return tagged(record, bodyRecordSize - 1);
    std::vector<double> values = f.body(body, record, time);
    if (values.size() != bodyRecordSize - 1)
        throw std::invalid_argument("body record of " + f.bodies[body].name + " has " +
                                    std::to_string(values.size()) + " values, expected 13");
    return values;
}

void writeCable(const resultsFolder& f, int c) {
    const storedCable& cable = f.cables[c];
    // Files use outputName (e.g. cable7), while setup.txt uses the key name.
    const std::string base = f.folder + "/" + cable.outputName();
    std::ofstream modes = openResult(base + ".dat");
    std::ofstream mesh = openResult(base + "_mesh.dat");
    for (std::size_t k = 0; k < f.times.size(); ++k) {
        // Records are numbered from 1; repeated times are written in list order, each with its own
        // record number.
        const int record = static_cast<int>(k) + 1;
        writeRecord(modes, f, f.times[k], modalValues(f, c, record, f.times[k]));
        // One mesh line for the whole run, or one per record in the adaptive form.
        if (k == 0 || cable.meshLinePerRecord) mesh << meshLine(cable, f.times[k]);
    }
    if (f.printMode != 1) return;
    // Points per derived record: 20 modes, 4 elements and qPointsAdded 2 give 20 + 1 * 4 = 24, so
    // a vector file holds 3 * 24 = 72 values per record in three dimensions and a scalar file 24.
    const int nQ = cable.nQ(f.qPointsAdded);
    // Derived files always get tag values, even when a modal callback is set.
    for (const auto& suffix : derivedSuffixes()) {
        std::ofstream out = openResult(base + suffix + ".dat");
        const std::size_t count = (isVectorQuantity(suffix) ? vectorRecordSize(f.dim, nQ) : scalarRecordSize(nQ)) - 1;
        for (std::size_t k = 0; k < f.times.size(); ++k)
            writeRecord(out, f, f.times[k], tagged(static_cast<int>(k) + 1, count));
    }
}

void writeBody(const resultsFolder& f, int b) {
    // Bodies use their name directly, with no outputName mapping.
    std::ofstream out = openResult(f.folder + "/" + f.bodies[b].name + ".dat");
    for (std::size_t k = 0; k < f.times.size(); ++k) {
        // Body records are binary in either form.
        writeLittleEndian(out, f.times[k]);
        for (double x : bodyValues(f, b, static_cast<int>(k) + 1, f.times[k])) writeLittleEndian(out, x);
    }
}

void appendCableKeys(std::ostringstream& s, const storedCable& c) {
    s << c.name << ".startVertex = " << c.startVertex << "\n"
      << c.name << ".endVertex = " << c.endVertex << "\n"
      << c.name << ".length = " << number(c.length) << "\n"
      << c.name << ".mesh.N = " << c.mesh.size() << "\n"
      << c.name << ".typeNumber = " << c.typeNumber << "\n";
}

void appendTypeKeys(std::ostringstream& s, const storedCable& c) {
    // Called only for the first cable of each type number, so that cable's gamma0, rho, diameter,
    // material and EA stand for the whole type.
    const std::string type = "cableType" + std::to_string(c.typeNumber);
    s << type << ".gamma0 = " << number(c.gamma0) << "\n"
      << type << ".rho = " << number(c.rho) << "\n"
      << type << ".diameter = " << number(c.diameter) << "\n"
      << type << ".materialModel.type = " << c.material << "\n"
      << type << ".materialModel.EA = " << number(c.EA) << "\n";
}

void appendBodyKeys(std::ostringstream& s, const storedBody& b) {
    s << b.name << ".type = point\n"
      << b.name << ".vertex = " << b.vertex << "\n"
      << b.name << ".mass = " << number(b.mass) << "\n"
      << b.name << ".volume = " << number(b.volume) << "\n";
}

// Modal coefficients of one straight cable, laid out as the cable state.
std::vector<double> straightModes(const storedCable& cable, int dim, const straightLine& line) {
    // Layout by component block: d holds the position modes, dim + d the tangent, 2dim + d the
    // momentum, and block 3dim (tangent rate) stays zero.
    const int nModes = cable.nModes();
    std::vector<double> values(modalRecordSize(dim, nModes) - 1, 0.0);
    const double stretch = 1.0 + line.strain;
    double sStart = 0.0;
    int offset = 0;
    for (const auto& e : cable.mesh) {
        // An element of global level g is 2^-g of the base length, so the element lengths add up
        // to the cable length.
        const double h = cable.baseElementLength() * std::pow(0.5, e.globalLevel);
        for (int d = 0; d < dim; ++d) {
            double* r = &values[d * nModes + offset];
            // Mode 0 is the element's midpoint position; mode 1 is half the element's span, so
            // mean plus or minus it gives the end points. Example: origin x 1, direction 0.6,
            // strain 0.01, first element of 25 gives 1 + 1.01 * 0.6 * 12.5 = 8.575 and 7.575.
            r[0] = (line.origin[d] + stretch * line.direction[d] * (sStart + 0.5 * h)) / line.lengthScale;
            if (e.order >= 1) r[1] = stretch * line.direction[d] * 0.5 * h / line.lengthScale;
            // The tangent is uniform, so only mode 0 of each element is set; higher modes stay
            // zero.
            values[(dim + d) * nModes + offset] = stretch * line.direction[d];
            if (!line.momentum.empty()) values[(2 * dim + d) * nModes + offset] = line.momentum[d];
        }
        // sStart is the unscaled arc length; lengthScale divides only the stored positions.
        sStart += h;
        // Each element takes order + 1 slots in every component block.
        offset += e.order + 1;
    }
    return values;
}

}  // namespace

int storedCable::nModes() const {
    int n = 0;
    for (const auto& e : mesh) n += e.order + 1;
    return n;
}

int storedCable::nQ(int qPointsAdded) const {
    // Each element adds qPointsAdded - 1 points beyond its order + 1 modes.
    return nModes() + (qPointsAdded - 1) * static_cast<int>(mesh.size());
}

// Levels 0, 1, 1 sum to 1 + 0.5 + 0.5 = 2, so length 100 gives a base of 50 and elements of 50, 25
// and 25; an empty mesh returns the length itself.
double storedCable::baseElementLength() const {
    double levels = 0.0;
    for (const auto& e : mesh) levels += std::pow(0.5, e.globalLevel);
    return levels > 0.0 ? length / levels : length;
}

std::string storedCable::outputName() const {
    // Names containing "Object" with at least 11 characters lose characters 5 to 10:
    // "cableObject7" becomes "cable" + "7".
    if (name.find("Object") == std::string::npos || name.size() < 11) return name;
    return name.substr(0, 5) + name.substr(11);
}

// Integers, so exact in text; values of different records stay distinct while i is below 1000.
double recordTag(int record, std::size_t i) { return 1000.0 * record + static_cast<double>(i); }

std::string composeCase(const resultsFolder& f) {
    std::ostringstream s;
    s << "dimensionNumber = " << f.dim << "\n"
      << "print.format = " << (f.binary ? "binary" : "ascii") << "\n"
      << "print.mode = " << f.printMode << "\n"
      << "numLib.qPointsAdded = " << f.qPointsAdded << "\n";
    // A flat list written as one bracketed, space-separated line.
    if (!f.vertexLocations.empty()) {
        s << "vertexLocations = [";
        for (std::size_t i = 0; i < f.vertexLocations.size(); ++i) s << (i ? " " : "") << number(f.vertexLocations[i]);
        s << "]\n";
    }
    std::vector<int> typesWritten;
    for (const auto& c : f.cables) {
        appendCableKeys(s, c);
        bool known = false;
        // typesWritten lets each cableType block appear once however many cables share it.
        for (int t : typesWritten) known = known || t == c.typeNumber;
        if (!known) appendTypeKeys(s, c);
        typesWritten.push_back(c.typeNumber);
    }
    for (const auto& b : f.bodies) appendBodyKeys(s, b);
    // Appended raw, after all composed keys.
    s << f.extraKeys;
    return s.str();
}

void writeResults(const resultsFolder& f) {
    // The folder must already exist; caseText, when set, replaces the composed case entirely.
    writeText(f.folder + "/setup.txt", f.caseText.empty() ? composeCase(f) : f.caseText);
    std::ofstream time = openResult(f.folder + "/time.dat");
    // time.dat is text in either record form.
    for (double t : f.times) time << number(t) << "\n";
    for (std::size_t c = 0; c < f.cables.size(); ++c) writeCable(f, static_cast<int>(c));
    for (std::size_t b = 0; b < f.bodies.size(); ++b) writeBody(f, static_cast<int>(b));
}

std::size_t modalRecordSize(int dim, int nModes) { return 1 + 4 * static_cast<std::size_t>(dim * nModes); }
std::size_t vectorRecordSize(int dim, int nQ) { return 1 + static_cast<std::size_t>(dim * nQ); }
std::size_t scalarRecordSize(int nQ) { return 1 + static_cast<std::size_t>(nQ); }

const std::vector<std::string>& derivedSuffixes() {
    static const std::vector<std::string> suffixes = {"_position", "_velocity", "_tangent",
                                                      "_tension",  "_strain",   "_strainRate"};
    return suffixes;
}

bool isVectorQuantity(const std::string& suffix) { return suffix != "_strain" && suffix != "_strainRate"; }

// Trailing bytes short of a full double are dropped; byte b of each group supplies bits 8b to
// 8b+7, matching writeLittleEndian.
std::vector<double> readBinaryFile(const std::string& path) {
    const std::string bytes = readText(path);
    std::vector<double> values(bytes.size() / 8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint64_t bits = 0;
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | static_cast<unsigned char>(bytes[8 * i + b]);
        values[i] = std::bit_cast<double>(bits);
    }
    return values;
}

modalRecordFn straightLines(const resultsFolder& f, const std::vector<straightLine>& lines) {
    // Extra lines beyond the cable count are ignored; too few throw at once rather than on a later
    // call.
    if (lines.size() < f.cables.size()) throw std::invalid_argument("straightLines needs one line per cable");
    // The cables and dim are copied now, and record and time are ignored, so every record is the
    // same and later edits to f do not reach the callback.
    return [cables = f.cables, dim = f.dim, lines](int cable, int, double) {
        return straightModes(cables[cable], dim, lines[cable]);
    };
}

}  // namespace kelva::test
