/*
 * Builds three bootstrap interval rows for each cable that has points (start, end and governing
 * point) from the short-term statistics, then writes them as a tab-separated table. Each row's
 * random stream is seeded from the cable's index in the list and the point's row, so a row's
 * interval is the same whatever other rows are made. The fit settings named in the header are
 * taken from the first cable.
 */
#include "statistics/mpmConfidence.h"

#include <cmath>
#include <sstream>

#include "statistics/bootstrapStream.h"

namespace kelva {

namespace {

std::string number(double x) {
    // NaN is written as one fixed word, since stream output of a NaN differs between libraries.
    if (std::isnan(x)) return "NaN";
    std::ostringstream out;
    out << x;
    return out.str();
}

}  // namespace

mpmConfidence::mpmConfidence(const std::vector<shortTermStatistics>& cables, double confidence, int resamples)
    : m_confidence(confidence), m_resamples(resamples), m_fit(cables.empty() ? fitSettings{} : cables.front().fit()) {
    for (std::size_t k = 0; k < cables.size(); ++k) {
        const shortTermStatistics& s = cables[k];
        // A cable without points makes no rows, but k still counts it, so seeds stay tied to the
        // cable's place in the list.
        if (s.points() == 0) continue;
        const int governing = s.governingPoint();
        const std::pair<const char*, int> places[] = {
            {"start", 0}, {"end", s.points() - 1}, {"governing", governing < 0 ? 0 : governing}};
        for (const auto& [where, j] : places) {
            const std::uint64_t seed = bootstrapStream::seedOf(static_cast<int>(k), j);
            m_rows.push_back({s.cableName(), where, j, s.arcLength()[j],
                              parametricBootstrap::of(s.at(j).fit, confidence, resamples, seed)});
        }
    }
}

std::string mpmConfidence::table() const {
    int failed = 0;
    // The failed resamples of all rows add up to one header figure.
    for (const row& r : m_rows) failed += r.interval.failed;
    std::ostringstream out;
    out << "% Confidence of the most probable maxima: " << m_confidence << "-level intervals of a parametric "
        << "bootstrap of " << m_resamples << " resamples, " << extremeEstimate::description(m_fit) << "\n"
        << "% seeds: " << bootstrapStream::baseSeed << " + " << bootstrapStream::cableStride
        << " * cable index + point; resamples whose fit failed, left out: " << failed << "\n"
        << "% cable\tpoint\ts[m]\tfit\tMPM[N]\tMPMlow[N]\tMPMhigh[N]\tresamples\t% row\n";
    for (const row& r : m_rows)
        out << r.cable << '\t' << r.point << '\t' << number(r.arcLength) << '\t' << peakModel::name(m_fit.kind) << '\t'
            << number(r.interval.mpm) << '\t' << number(r.interval.low) << '\t' << number(r.interval.high) << '\t'
            << r.interval.kept << "\t% " << r.where << '\n';
    return out.str();
}

}  // namespace kelva
