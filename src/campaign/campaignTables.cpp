/*
 * Writes the campaign's tab-separated text tables, a set per cable and one table of cable ends,
 * each opening with `%` lines that name the cable, the campaign file and the columns. Each table
 * method formats one cable, or one cable and group, from the merged figures, one row per point in
 * point order with the arc length first. writeAll decides which tables exist from the merge's
 * flags and from which group figures are filled. Missing values print as NaN through number() and
 * negative case indices as "-", so every row keeps its column count.
 */
#include "campaign/campaignTables.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "campaign/campaignFile.h"
#include "output/escapedText.h"
#include "output/outputFile.h"

namespace kelva {

namespace {

// Written in place of the figures of a point that no case reached or no sample filled.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The file name alone, so that the tables do not depend on the folder the campaign was run from.
// Escaped: a name may hold any byte but a `%` line must stay one line.
std::string campaignName(const campaignFile& file) {
    return escapedText::of(std::filesystem::path(file.path()).filename().string());
}

std::string cableHeader(const campaignFile& file, const campaignMerge::cableFigures& c, const std::string& what) {
    return "% " + escapedText::of(c.name) + ": " + what + " of campaign " + campaignName(file) + "\n";
}

}  // namespace

std::string campaignTables::number(double x) {
    // Checked first so that NaN always reads "NaN", whatever spelling the stream would give it.
    if (std::isnan(x)) return "NaN";
    // Default stream formatting, six significant digits: 1234567.8 is written as 1.23457e+06.
    std::ostringstream out;
    out << x;
    return out.str();
}

// A tab or newline in a case name would split its row.
std::string campaignTables::caseOf(int k) const { return k < 0 ? "-" : escapedText::of(m_merge.caseName(k)); }

std::string campaignTables::envelope(const campaignMerge::cableFigures& c) const {
    std::string out = cableHeader(m_file, c, "tension envelope over every case");
    out += "% s[m]\tTmax[N]\tcaseTmax\ttTmax[s]\tTmin[N]\tcaseTmin\ttTmin[s]\n";
    for (int j = 0; j < c.points(); ++j) {
        const campaignMerge::extreme& hi = c.maximum[j];
        const campaignMerge::extreme& lo = c.minimum[j];
        // Decided by the maximum alone: where no case reached the point, all four tension and time
        // columns read NaN.
        const bool none = hi.caseIndex < 0;
        out += number(c.arcLength[j]) + "\t" + number(none ? notANumber : hi.value) + "\t" + caseOf(hi.caseIndex) +
               "\t" + number(none ? notANumber : hi.time) + "\t" + number(none ? notANumber : lo.value) + "\t" +
               caseOf(lo.caseIndex) + "\t" + number(none ? notANumber : lo.time) + "\n";
    }
    return out;
}

std::string campaignTables::fatigue(const campaignMerge::cableFigures& c) const {
    // Every point of the cable gets a row, with the life derived from its annual damage beside it.
    std::string out = cableHeader(m_file, c, "annual fatigue damage, sum of damage * 3600 * hours / duration,");
    const bool spectral = m_merge.hasSpectral();
    if (spectral)
        out += "% annualDamage from the rainflow count, annualDamageNB, annualDamageDirlik and annualDamageTB "
               "(Tovo-Benasciutti) from the spectra (NaN where a case had none)\n";
    out += std::string("% s[m]\tannualDamage\tlife[years]\ttopCase") +
           (spectral ? "\tannualDamageNB\tannualDamageDirlik\tannualDamageTB" : "") + "\n";
    for (int j = 0; j < c.points(); ++j) {
        out += number(c.arcLength[j]) + "\t" + number(c.annualDamage[j]) + "\t" +
               number(campaignFigures::lifeYears(c.annualDamage[j])) + "\t" + caseOf(c.topCase[j]);
        if (spectral) {  // piece by piece: g++ 12 at -O3 warns falsely on "\t" + a returned string
            out += '\t';
            out += number(c.annualDamageNB[j]);
            out += '\t';
            out += number(c.annualDamageDirlik[j]);
            out += '\t';
            out += number(c.annualDamageTB[j]);
        }
        out += "\n";
    }
    return out;
}

std::string campaignTables::pooled(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const {
    // The header names how many cases were pooled into the group.
    std::string out = cableHeader(m_file, c, "tension over all output times of the " + std::to_string(g.cases) +
                                                 " cases of group " + g.group);
    out += "% s[m]\tsamples\tTmean[N]\tTstd[N]\tTmin[N]\tTmax[N]\n";
    for (int j = 0; j < c.points(); ++j) {
        const rangeStatistics::accumulator& a = g.pooled[j];
        // An empty accumulator gives NaN for mean, minimum and maximum; the standard deviation is
        // written as the accumulator returns it.
        const bool none = a.count == 0;
        out += number(c.arcLength[j]) + "\t" + std::to_string(a.count) + "\t" + number(none ? notANumber : a.mean) +
               "\t" + number(a.standardDeviation()) + "\t" + number(none ? notANumber : a.minimum) + "\t" +
               number(none ? notANumber : a.maximum) + "\n";
    }
    return out;
}

std::string campaignTables::extremes(const campaignMerge::cableFigures& c,
                                     const campaignMerge::groupFigures& g) const {
    std::string out = cableHeader(m_file, c, "Gumbel fit by moments of the maxima of the seeds of group " + g.group);
    // Intervals exist only when a confidence level was given; only then do the resample line and
    // the two extra columns appear.
    const bool intervals = !g.intervals.empty();
    if (intervals)
        out += "% MPMlow and MPMhigh: parametric bootstrap of the Gumbel fit, " +
               std::to_string(m_merge.resamples()) + " resamples\n";
    out += std::string("% s[m]\tseeds\tmeanMax[N]\tstdMax[N]\tMPM[N]\tbeta[N]\tlargest[N]") +
           (intervals ? "\tMPMlow[N]\tMPMhigh[N]" : "") + "\n";
    for (int j = 0; j < c.points(); ++j) {
        // Indexed by point; writeAll calls this only for a group whose extremes are filled.
        const gumbelFit& e = g.extremes[j];
        out += number(c.arcLength[j]) + "\t" + std::to_string(e.seeds) + "\t" + number(e.meanMax) + "\t" +
               number(e.stdMax) + "\t" + number(e.mpm) + "\t" + number(e.beta) + "\t" + number(e.largest);
        if (intervals) {  // piece by piece: g++ 12 at -O3 warns falsely on "\t" + a returned string
            out += '\t';
            out += number(g.intervals[j].low);
            out += '\t';
            out += number(g.intervals[j].high);
        }
        out += "\n";
    }
    return out;
}

std::string campaignTables::seeds(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const {
    std::string out = cableHeader(m_file, c, "seed convergence of the Gumbel MPM of group " + g.group);
    // seedPoint picks the point that all rows of the convergence share.
    out += "% at s = " + number(c.arcLength[g.seedPoint]) +
           " m, the point of the largest MPM with all seeds; row j: the first j seeds in campaign-file order\n";
    out += "% seeds\tMPM[N]\tMPMlow[N]\tMPMhigh[N]\thalfWidth\n";
    for (const campaignFigures::seedRow& r : g.seedRows) {
        out += std::to_string(r.seeds);
        // The four values in a fixed order after the seed count, matching the header line above.
        for (const double x : {r.interval.mpm, r.interval.low, r.interval.high, r.halfWidth()}) {
            out += '\t';
            out += number(x);
        }
        out += "\n";
    }
    return out;
}

std::string campaignTables::stats(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const {
    std::string out = cableHeader(m_file, c, "short-term statistics averaged over the seeds of group " + g.group);
    out += "% mean, std and MPM: the mean over the seeds (NaN where a seed's is NaN); max: the largest of the seeds\n";
    out += "% s[m]\tseeds\tmean[N]\tstd[N]\tMPM[N]\tmax[N]\n";
    for (int j = 0; j < c.points(); ++j) {
        const campaignFigures::seedAverage& a = g.stats[j];
        out += number(c.arcLength[j]) + "\t" + std::to_string(a.seeds) + "\t" + number(a.mean) + "\t" +
               number(a.std) + "\t" + number(a.mpm) + "\t" + number(a.max) + "\n";
    }
    return out;
}

std::string campaignTables::ends() const {
    const bool fatigue = m_merge.hasFatigue();
    std::string out = "% Cable ends over every case of campaign " + campaignName(m_file) + "\n";
    out += std::string("% vertex\ts[m]\tTmax[N]\tcaseTmax") + (fatigue ? "\tannualDamage\tlife[years]" : "") +
           "\t% cable end\n";
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        // Skipped before the last point's index, points() - 1, would become -1.
        if (c.points() == 0) continue;
        // The start row takes the first point and the start vertex, the end row the last point and
        // the end vertex.
        const int rows[2][2] = {{0, c.startVertex}, {c.points() - 1, c.endVertex}};
        const char* names[2] = {"start", "end"};
        for (int e = 0; e < 2; ++e) {
            const int j = rows[e][0];
            const campaignMerge::extreme& hi = c.maximum[j];
            out += std::to_string(rows[e][1]) + "\t" + number(c.arcLength[j]) + "\t" +
                   number(hi.caseIndex < 0 ? notANumber : hi.value) + "\t" + caseOf(hi.caseIndex);
            if (fatigue) {  // piece by piece: g++ 12 at -O3 warns falsely on "\t" + a returned string
                out += '\t';
                out += number(c.annualDamage[j]);
                out += '\t';
                out += number(campaignFigures::lifeYears(c.annualDamage[j]));
            }
            // The trailing `%` note names the cable and its end, since the vertex number alone
            // does not say which cable the row belongs to.
            out += "\t% " + escapedText::of(c.name) + " " + names[e] + "\n";
        }
    }
    return out;
}

void campaignTables::writeAll(const std::string& folder) const {
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        const std::string prefix = folder + "/" + c.name;
        outputFile::writeText(prefix + "_envelope.dat", envelope(c));
        if (m_merge.hasFatigue()) outputFile::writeText(prefix + "_fatigue.dat", fatigue(c));
        for (const campaignMerge::groupFigures& g : c.groups) {
            outputFile::writeText(prefix + "_pooled_" + g.group + ".dat", pooled(c, g));
            if (!g.extremes.empty()) outputFile::writeText(prefix + "_extremes_" + g.group + ".dat", extremes(c, g));
            // Seed tables follow seedPoint being set, not the number of seed rows.
            if (g.seedPoint >= 0) outputFile::writeText(prefix + "_seeds_" + g.group + ".dat", seeds(c, g));
            if (!g.stats.empty()) outputFile::writeText(prefix + "_stats_" + g.group + ".dat", stats(c, g));
        }
    }
    // One table for all cables, written after every per-cable table.
    outputFile::writeText(folder + "/campaign_ends.dat", ends());
}

}  // namespace kelva
