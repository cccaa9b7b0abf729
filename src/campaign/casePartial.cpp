/*
 * Stores and restores one case's partial results as a line-oriented text file. addRanges runs
 * first because it creates the cables; the other add methods pair their entries with those cables
 * by position. text writes a magic line, the fingerprint block, the times line and the flag lines,
 * then a header line for each cable and one line for each point. The columns on a point line
 * depend on the flags. read parses the same layout back through tokens and returns nothing for any
 * file that is short, malformed or of an unaccepted spectral form.
 */
#include "campaign/casePartial.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "statistics/fatigueStatistics.h"
#include "statistics/shortTermStatistics.h"
#include "statistics/densityStatistics.h"
#include "output/outputFile.h"

namespace kelva {

namespace {

const char* const magic = "kelvaPost partial results 2";
// The spectral line's flag: 2 when each point holds NB, Dirlik and Tovo-Benasciutti damage.
constexpr long spectralForm = 2;

// "%a" writes the exact binary value in hexadecimal floating form, for example 1.5 as 0x1.8p+0,
// which strtod reads back bit for bit.
std::string hex(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", x);
    return buffer;
}

// Tokens of the body after the fingerprint; any failure leaves ok false.
class tokens {
public:
    explicit tokens(std::istream& in) : m_in(in) {}
    std::string word() {
        std::string w;
        if (!(m_in >> w)) ok = false;
        return w;
    }
    double number() {
        const std::string w = word();
        char* end = nullptr;
        const double x = std::strtod(w.c_str(), &end);
        // The whole word must parse: "12x", or an empty word at the end of the file, clears ok,
        // while x still holds whatever strtod made of the prefix.
        if (w.empty() || *end != '\0') ok = false;
        return x;
    }
    long integer() { return static_cast<long>(number()); }
    void expect(const char* key) {
        if (word() != key) ok = false;
    }
    bool ok = true;

private:
    std::istream& m_in;
};

struct sections {
    bool fatigue = false;
    bool stats = false;
    bool spectral = false;
    bool fit = false;
};

// The column order must match readCable field for field: the tension accumulator, then fatigue,
// then stats with the fit after it, then spectral. Each group appears only when its flag is set.
void writePoint(std::ostream& out, const cablePartial& c, int j, sections with) {
    const rangeStatistics::accumulator& a = c.tension[j];
    out << hex(c.arcLength[j]) << ' ' << a.count << ' ' << a.nanCount << ' ' << hex(a.mean) << ' '
        << hex(a.sumOfSquares) << ' ' << hex(a.minimum) << ' ' << hex(a.timeOfMinimum) << ' ' << hex(a.maximum)
        << ' ' << hex(a.timeOfMaximum);
    if (with.fatigue) {
        const fatiguePartial& f = c.fatigue[j];
        out << ' ' << hex(f.damage) << ' ' << hex(f.poweredRanges) << ' ' << hex(f.cycles) << ' ' << hex(f.maxRange);
    }
    if (with.stats) {
        const statsPartial& s = c.stats[j];
        out << ' ' << hex(s.mean) << ' ' << hex(s.std) << ' ' << hex(s.mpm) << ' ' << hex(s.max) << ' ' << s.peaks
            << ' ' << hex(s.tail);
        if (with.fit)
            out << ' ' << hex(s.fit.location) << ' ' << hex(s.fit.scale) << ' ' << hex(s.fit.shape) << ' '
                << hex(s.offset) << ' ' << s.values << ' ' << hex(s.count);
    }
    if (with.spectral)
        out << ' ' << hex(c.spectral[j].damageNB) << ' ' << hex(c.spectral[j].damageDirlik) << ' '
            << hex(c.spectral[j].damageTB);
    out << '\n';
}

bool readCable(tokens& in, cablePartial& c, sections with) {
    in.expect("cable");
    c.name = in.word();
    c.startVertex = static_cast<int>(in.integer());
    c.endVertex = static_cast<int>(in.integer());
    const long points = in.integer();
    // A bad header or a negative count stops before any point is read, and the loop below stops at
    // the first bad token.
    if (!in.ok || points < 0) return false;
    for (long j = 0; j < points && in.ok; ++j) {
        c.arcLength.push_back(in.number());
        rangeStatistics::accumulator a;
        a.count = in.integer();
        a.nanCount = in.integer();
        a.mean = in.number();
        a.sumOfSquares = in.number();
        a.minimum = in.number();
        a.timeOfMinimum = in.number();
        a.maximum = in.number();
        a.timeOfMaximum = in.number();
        c.tension.push_back(a);
        if (with.fatigue) {
            fatiguePartial f;
            f.damage = in.number();
            f.poweredRanges = in.number();
            f.cycles = in.number();
            f.maxRange = in.number();
            c.fatigue.push_back(f);
        }
        if (with.stats) {
            statsPartial s;
            s.mean = in.number();
            s.std = in.number();
            s.mpm = in.number();
            s.max = in.number();
            s.peaks = in.integer();
            s.tail = in.number();
            if (with.fit) {
                // Elements of a braced list are evaluated left to right, so location, scale and
                // shape are read in the order writePoint wrote them.
                s.fit = {in.number(), in.number(), in.number()};
                s.offset = in.number();
                s.values = in.integer();
                s.count = in.number();
            }
            c.stats.push_back(s);
        }
        if (with.spectral) {
            spectralPartial s;
            s.damageNB = in.number();
            s.damageDirlik = in.number();
            s.damageTB = in.number();
            c.spectral.push_back(s);
        }
    }
    return in.ok;
}

// The fingerprint block: its line count, then its lines.
bool readHeader(std::istream& in, std::string& fingerprint) {
    std::string line;
    if (!std::getline(in, line) || line != magic) return false;
    if (!std::getline(in, line) || line.rfind("fingerprint ", 0) != 0) return false;
    // The offset 12 skips "fingerprint ", leaving the decimal count: "fingerprint 5" makes the
    // loop read the next 5 lines.
    const long count = std::strtol(line.c_str() + 12, nullptr, 10);
    for (long i = 0; i < count; ++i) {
        if (!std::getline(in, line)) return false;
        fingerprint += line + "\n";
    }
    return true;
}

long lineCount(const std::string& text) {
    long n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

}  // namespace

void casePartial::addRanges(const std::vector<rangeStatistics>& ranges) {
    if (!ranges.empty()) {
        // The times are taken from the first cable; caseRunner feeds every cable of a run at the
        // same output times.
        times = ranges.front().times();
        firstTime = ranges.front().firstTime();
        lastTime = ranges.front().lastTime();
    }
    for (const rangeStatistics& r : ranges) {
        // Cables keep the order of ranges, and each later add method pairs its k-th entry with the
        // k-th cable.
        cablePartial c{r.cableName(), r.startVertex(), r.endVertex(), r.arcLength(), {}, {}, {}, {}};
        for (int j = 0; j < r.points(); ++j) c.tension.push_back(r.at(rangeStatistics::tension, j));
        cables.push_back(std::move(c));
    }
}

void casePartial::addFatigue(const std::vector<fatigueStatistics>& fatigue) {
    if (hasFatigue) return;
    hasFatigue = true;
    // Both bounds are checked, so a list longer or shorter than cables leaves out the extra
    // entries rather than indexing past either list.
    for (std::size_t k = 0; k < fatigue.size() && k < cables.size(); ++k) {
        for (int j = 0; j < cables[k].points(); ++j) {
            const cycleSums s = fatigue[k].sums(j);
            const double damage = fatigue[k].at(j).damage;
            // A point without values has NaN damage; it adds nothing to the campaign.
            cables[k].fatigue.push_back({damage == damage ? damage : 0.0, s.poweredRanges(), s.cycles(), s.maxRange()});
        }
    }
}

void casePartial::addStats(const std::vector<shortTermStatistics>& stats) {
    hasStats = true;
    // The fit kind is taken from the first cable and stands for every point of the case.
    if (!stats.empty()) fit = stats.front().fit().kind;
    for (std::size_t k = 0; k < stats.size() && k < cables.size(); ++k)
        for (const shortTermStatistics::result& r : stats[k].results())
            cables[k].stats.push_back({r.mean, r.std, r.mpm, r.max, r.peaks, r.recordTail, r.fit.model().parameters(),
                                       r.fit.offset(), r.fit.values(), r.fit.count()});
}

void casePartial::addSpectral(const std::vector<densityStatistics>& spectral) {
    hasSpectral = true;
    for (std::size_t k = 0; k < spectral.size() && k < cables.size(); ++k)
        for (const densityStatistics::result& r : spectral[k].results())
            cables[k].spectral.push_back({r.damageNB, r.damageDirlik, r.damageTB});
}

std::string casePartial::text() const {
    std::ostringstream out;
    // The block is prefixed with its line count, so read knows where the fingerprint ends whatever
    // its lines contain; for example, "a\nb\n" is written with count 2.
    out << magic << "\nfingerprint " << lineCount(fingerprint) << "\n" << fingerprint;
    out << "times " << times << ' ' << hex(firstTime) << ' ' << hex(lastTime) << "\nfatigue " << hasFatigue
        << "\nstats " << hasStats << "\nspectral " << (hasSpectral ? spectralForm : 0) << "\n";
    // A fit line is written only together with stats, because read rejects a fit line in a file
    // without stats.
    const bool withFit = hasStats && fit;
    if (withFit) out << "fit " << peakModel::name(*fit) << "\n";
    out << "cables " << cables.size() << "\n";
    for (const cablePartial& c : cables) {
        out << "cable " << c.name << ' ' << c.startVertex << ' ' << c.endVertex << ' ' << c.points() << "\n";
        for (int j = 0; j < c.points(); ++j) writePoint(out, c, j, {hasFatigue, hasStats, hasSpectral, withFit});
    }
    // The closing word is the last token read; a file cut short before it fails expect and reads
    // as nothing.
    out << "end\n";
    return out.str();
}

void casePartial::write(const std::string& path) const { outputFile::writeText(path, text()); }

std::optional<casePartial> casePartial::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    casePartial p;
    // A file whose first line differs from magic is rejected here, before any token is read.
    if (!in || !readHeader(in, p.fingerprint)) return std::nullopt;
    tokens t(in);
    t.expect("times");
    p.times = static_cast<int>(t.integer());
    p.firstTime = t.number();
    p.lastTime = t.number();
    t.expect("fatigue");
    p.hasFatigue = t.integer() != 0;
    // Files written before -stats have no stats line and read as without it.
    std::string key = t.word();
    if (key == "stats") {
        p.hasStats = t.integer() != 0;
        key = t.word();
    }
    // Files written before -spectral have no spectral line; those of the
    // first form (1) lack the Tovo-Benasciutti damage, so the case runs again.
    if (key == "spectral") {
        const long form = t.integer();
        if (form != 0 && form != spectralForm) return std::nullopt;
        p.hasSpectral = form != 0;
        key = t.word();
    }
    // Files written before the fits were kept have no fit line.
    if (key == "fit") {
        p.fit = peakModel::named(t.word());
        // An unknown model name, or a fit without stats, marks the file bad; the remaining reads
        // still run, but the result is discarded.
        if (!p.fit || !p.hasStats) t.ok = false;
        key = t.word();
    }
    if (key != "cables") t.ok = false;
    const long count = t.integer();
    for (long k = 0; k < count && t.ok; ++k) {
        cablePartial c;
        if (readCable(t, c, {p.hasFatigue, p.hasStats, p.hasSpectral, p.fit.has_value()}))
            p.cables.push_back(std::move(c));
    }
    t.expect("end");
    // Any failure, including a cable cut short, discards the whole file rather than returning the
    // cables read so far.
    if (!t.ok) return std::nullopt;
    return p;
}

}  // namespace kelva
