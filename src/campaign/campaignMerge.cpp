#include "campaign/campaignMerge.h"

#include <algorithm>
#include <cmath>

#include "campaign/campaignFile.h"
#include "input/printer.h"
#include "statistics/pooledStatistics.h"

namespace kelva {

campaignMerge::campaignMerge(const campaignFile& file, const std::vector<casePartial>& partials) : m_file(file) {
    m_hasFatigue = !partials.empty() && std::all_of(partials.begin(), partials.end(),
                                                    [](const casePartial& p) { return p.hasFatigue; });
    m_hasStats = !partials.empty() &&
                 std::all_of(partials.begin(), partials.end(), [](const casePartial& p) { return p.hasStats; });
    m_hasSpectral = m_hasFatigue && std::all_of(partials.begin(), partials.end(),
                                                [](const casePartial& p) { return p.hasSpectral; });
    for (std::size_t k = 0; k < partials.size(); ++k)
        for (const cablePartial& c : partials[k].cables) addCase(static_cast<int>(k), c, partials[k].duration());
    fitGroups(partials);
    averageStats();
}

const std::string& campaignMerge::caseName(int k) const { return m_file.cases().at(k).name; }

double campaignMerge::annualShare(double damage, double hours, double duration) {
    // A run of a single output time has neither duration nor damage.
    if (damage == 0.0 || hours == 0.0) return 0.0;
    return damage * secondsPerHour * hours / duration;
}

campaignMerge::cableFigures& campaignMerge::cableNamed(const cablePartial& c, int k) {
    for (std::size_t i = 0; i < m_cables.size(); ++i) {
        if (m_cables[i].name != c.name) continue;
        const cableFigures& f = m_cables[i];
        // Pooling the tensions of two meshes point by point would report one line's tensions along the other.
        if (f.arcLength != c.arcLength || f.startVertex != c.startVertex || f.endVertex != c.endVertex)
            printer::fatalMessage("FATAL ERROR: Cable " + c.name + " has other points in case " + caseName(k) +
                                  " than in case " + caseName(m_firstCase[i]) + " (arc lengths or end vertices, " +
                                  std::to_string(c.points()) + " points against " + std::to_string(f.points()) +
                                  "); a campaign merges the same mesh. Exiting kelvaPost.x");
        return m_cables[i];
    }
    cableFigures f;
    f.name = c.name;
    f.startVertex = c.startVertex;
    f.endVertex = c.endVertex;
    f.arcLength = c.arcLength;
    f.maximum.resize(c.points());
    f.minimum.resize(c.points());
    if (m_hasFatigue) {
        f.annualDamage.assign(c.points(), 0.0);
        f.topCase.assign(c.points(), -1);
    }
    if (m_hasSpectral) {
        f.annualDamageNB.assign(c.points(), 0.0);
        f.annualDamageDirlik.assign(c.points(), 0.0);
        f.annualDamageTB.assign(c.points(), 0.0);
    }
    m_cables.push_back(std::move(f));
    m_shares.emplace_back(c.points(), 0.0);
    m_firstCase.push_back(k);
    return m_cables.back();
}

void campaignMerge::addCase(int k, const cablePartial& c, double duration) {
    cableFigures& f = cableNamed(c, k);
    std::vector<double>& largestShare = m_shares[&f - m_cables.data()];
    const campaignCase& info = m_file.cases()[k];
    auto group = std::find_if(f.groups.begin(), f.groups.end(), [&](const groupFigures& g) { return g.group == info.group; });
    if (group == f.groups.end()) {
        f.groups.push_back({info.group, 0, std::vector<rangeStatistics::accumulator>(c.points()), {}, {}});
        group = f.groups.end() - 1;
        if (m_hasStats) group->stats.resize(c.points());
    }
    ++group->cases;
    if (m_hasStats) addStats(group->stats, c);
    for (int j = 0; j < c.points(); ++j) {
        const rangeStatistics::accumulator& a = c.tension[j];
        group->pooled[j] = pooledStatistics::combine(group->pooled[j], a);
        if (a.count == 0) continue;
        // Strict comparisons: the first case in line order keeps a tie.
        if (f.maximum[j].caseIndex < 0 || a.maximum > f.maximum[j].value) f.maximum[j] = {a.maximum, k, a.timeOfMaximum};
        if (f.minimum[j].caseIndex < 0 || a.minimum < f.minimum[j].value) f.minimum[j] = {a.minimum, k, a.timeOfMinimum};
        if (!m_hasFatigue) continue;
        const double share = annualShare(c.fatigue[j].damage, info.hours, duration);
        f.annualDamage[j] += share;
        if (m_hasSpectral) {
            f.annualDamageNB[j] += annualShare(c.spectral[j].damageNB, info.hours, duration);
            f.annualDamageDirlik[j] += annualShare(c.spectral[j].damageDirlik, info.hours, duration);
            f.annualDamageTB[j] += annualShare(c.spectral[j].damageTB, info.hours, duration);
        }
        if (share > largestShare[j]) {
            largestShare[j] = share;
            f.topCase[j] = k;
        }
    }
}

// Sums in campaign line order, so the averages do not depend on which case finished first.
void campaignMerge::addStats(std::vector<campaignFigures::seedAverage>& sums, const cablePartial& c) {
    for (int j = 0; j < c.points(); ++j) {
        const statsPartial& s = c.stats[j];
        if (std::isnan(s.mean)) continue;  // no values at this point in this seed
        campaignFigures::seedAverage& a = sums[j];
        a.max = a.seeds == 0 ? s.max : std::max(a.max, s.max);
        ++a.seeds;
        a.mean += s.mean;
        a.std += s.std;
        a.mpm += s.mpm;
    }
}

void campaignMerge::averageStats() {
    for (cableFigures& f : m_cables)
        for (groupFigures& g : f.groups)
            for (campaignFigures::seedAverage& a : g.stats) {
                const double n = a.seeds;  // 0 gives NaN: no seed had values here
                a.mean /= n;
                a.std /= n;
                a.mpm /= n;
                if (a.seeds == 0) a.max = a.mean;
            }
}

void campaignMerge::fitGroups(const std::vector<casePartial>& partials) {
    for (cableFigures& f : m_cables) {
        for (groupFigures& g : f.groups) {
            if (g.cases < 2) continue;
            for (int j = 0; j < f.points(); ++j) {
                std::vector<double> maxima;  // of the group's seeds, in line order
                for (std::size_t k = 0; k < partials.size(); ++k) {
                    if (m_file.cases()[k].group != g.group) continue;
                    for (const cablePartial& c : partials[k].cables)
                        if (c.name == f.name && c.tension[j].count > 0) maxima.push_back(c.tension[j].maximum);
                }
                g.extremes.push_back(gumbelFit::ofMaxima(maxima));
            }
        }
    }
}

}  // namespace kelva
