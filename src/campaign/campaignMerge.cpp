/*
 * Combines the partial results of all cases into figures per cable. These are tension extremes
 * with the case and time they occurred, pooled tension per group, annual fatigue damage weighted
 * by each case's hours, and per-group Gumbel fits of seed maxima with optional bootstrap
 * intervals. Position k in partials is read as case k for names, groups and hours, so partials
 * must be in line order. The constructor fixes the order of work: addCase for every case, then
 * fitGroups on the final case counts, addIntervals on the fits, and averageStats turning seed sums
 * into averages. Fatigue, stats and spectral figures are kept only when every partial has them.
 */
#include "campaign/campaignMerge.h"

#include <algorithm>
#include <cmath>

#include "campaign/campaignFile.h"
#include "input/printer.h"
#include "statistics/bootstrapStream.h"
#include "statistics/pooledStatistics.h"

namespace kelva {

campaignMerge::campaignMerge(const campaignFile& file, const std::vector<casePartial>& partials,
                             std::optional<double> confidence, int resamples)
    : m_file(file), m_resamples(resamples) {
    // An empty partials list gives false. Spectral figures also require fatigue.
    m_hasFatigue = !partials.empty() && std::all_of(partials.begin(), partials.end(),
                                                    [](const casePartial& p) { return p.hasFatigue; });
    m_hasStats = !partials.empty() &&
                 std::all_of(partials.begin(), partials.end(), [](const casePartial& p) { return p.hasStats; });
    m_hasSpectral = m_hasFatigue && std::all_of(partials.begin(), partials.end(),
                                                [](const casePartial& p) { return p.hasSpectral; });
    // Cases are added in line order, which fixes tie-breaking in extremes and the order of the
    // stat sums.
    for (std::size_t k = 0; k < partials.size(); ++k)
        for (const cablePartial& c : partials[k].cables) addCase(static_cast<int>(k), c, partials[k].duration());
    fitGroups(partials);
    if (confidence) addIntervals(partials, *confidence, resamples);
    averageStats();
}

const std::string& campaignMerge::caseName(int k) const { return m_file.cases().at(k).name; }

double campaignMerge::annualShare(double damage, double hours, double duration) {
    // A run of a single output time has neither duration nor damage.
    if (damage == 0.0 || hours == 0.0) return 0.0;
    // Damage from a run of duration seconds is scaled to the case's hours per year. When duration
    // is half of hours × secondsPerHour, a damage of 2e-6 becomes 4e-6 per year.
    return damage * secondsPerHour * hours / duration;
}

campaignMerge::cableFigures& campaignMerge::cableNamed(const cablePartial& c, int k) {
    // The first case that names a cable fixes its points; later cases must match exactly.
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
    // m_shares and m_firstCase grow alongside m_cables, so index i refers to the same cable in all
    // three.
    m_cables.push_back(std::move(f));
    m_shares.emplace_back(c.points(), 0.0);
    m_firstCase.push_back(k);
    return m_cables.back();
}

void campaignMerge::addCase(int k, const cablePartial& c, double duration) {
    cableFigures& f = cableNamed(c, k);
    // The index comes from f's address, which relies on cableNamed returning an element of
    // m_cables and on nothing being added in between.
    std::vector<double>& largestShare = m_shares[&f - m_cables.data()];
    const campaignCase& info = m_file.cases()[k];
    // Within a cable, groups appear in the order of their first case that lists this cable.
    auto group = std::find_if(f.groups.begin(), f.groups.end(), [&](const groupFigures& g) { return g.group == info.group; });
    if (group == f.groups.end()) {
        groupFigures g;
        g.group = info.group;
        g.pooled.resize(c.points());
        f.groups.push_back(std::move(g));
        group = f.groups.end() - 1;
        if (m_hasStats) group->stats.resize(c.points());
    }
    ++group->cases;
    if (m_hasStats) addStats(group->stats, c);
    for (int j = 0; j < c.points(); ++j) {
        const rangeStatistics::accumulator& a = c.tension[j];
        // Pooled tension is combined before the skip for empty points, so every case of the group
        // passes through combine.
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
        // topCase is the case with the largest annual share. largestShare starts at 0, so a point
        // where no share is positive keeps topCase -1.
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
        // A point with no values is skipped entirely and does not count toward that point's seeds.
        if (std::isnan(s.mean)) continue;  // no values at this point in this seed
        campaignFigures::seedAverage& a = sums[j];
        a.max = a.seeds == 0 ? s.max : std::max(a.max, s.max);
        a.fewestPeaks = a.seeds == 0 ? s.peaks : std::min(a.fewestPeaks, s.peaks);
        // Keeps the tail of the seed whose maximum exceeds its tail by the most. The negated >=
        // lets a NaN recorded margin give way to the first qualifying seed.
        if (s.max > s.tail && !(a.tailRecorded - a.tail >= s.max - s.tail)) {
            a.tailRecorded = s.max;
            a.tail = s.tail;
        }
        ++a.seeds;
        // These are sums until averageStats divides them by seeds.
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
                // With no seeds, max takes the NaN mean, so the whole point reads as empty.
                if (a.seeds == 0) a.max = a.mean;
            }
}

std::vector<double> campaignMerge::seedMaxima(const std::vector<casePartial>& partials, const std::string& cable,
                                              const std::string& group, int j) const {
    std::vector<double> maxima;
    // Collects one maximum per case of the group that has values at point j, in line order. Cases
    // without this cable add nothing.
    for (std::size_t k = 0; k < partials.size(); ++k) {
        if (m_file.cases()[k].group != group) continue;
        for (const cablePartial& c : partials[k].cables)
            if (c.name == cable && c.tension[j].count > 0) maxima.push_back(c.tension[j].maximum);
    }
    return maxima;
}

void campaignMerge::fitGroups(const std::vector<casePartial>& partials) {
    for (cableFigures& f : m_cables)
        for (groupFigures& g : f.groups) {
            // Groups of fewer than two cases get no fit. Their empty extremes are skipped by
            // addIntervals and by the envelope graph.
            if (g.cases < 2) continue;
            // One fit per point, so extremes[j] lines up with point j.
            for (int j = 0; j < f.points(); ++j) g.extremes.push_back(gumbelFit::ofMaxima(seedMaxima(partials, f.name, g.group, j)));
        }
}

// Every point and every row of the seed convergence draws afresh from the
// seed of its cable and group, so each figure can be drawn again on its own.
void campaignMerge::addIntervals(const std::vector<casePartial>& partials, double confidence, int resamples) {
    const std::vector<std::string> groups = m_file.groups();
    for (std::size_t i = 0; i < m_cables.size(); ++i) {
        cableFigures& f = m_cables[i];
        for (groupFigures& g : f.groups) {
            if (g.extremes.empty()) continue;
            // The group index comes from the file's group order, not this cable's, so a cable and
            // group always get the same seed.
            const int groupIndex = static_cast<int>(std::find(groups.begin(), groups.end(), g.group) - groups.begin());
            const std::uint64_t seed = bootstrapStream::seedOf(static_cast<int>(i), groupIndex);
            for (int j = 0; j < f.points(); ++j) {
                // Every point reuses the same seed, so any point can be drawn again on its own
                // with an identical result.
                g.intervals.push_back(parametricBootstrap::ofGumbel(g.extremes[j], confidence, resamples, seed));
                // seedPoint is the point with the largest finite MPM. On a tie the earlier point
                // is kept.
                if (std::isfinite(g.extremes[j].mpm) && (g.seedPoint < 0 || g.extremes[j].mpm > g.extremes[g.seedPoint].mpm))
                    g.seedPoint = j;
            }
            if (g.seedPoint < 0) continue;
            const std::vector<double> maxima = seedMaxima(partials, f.name, g.group, g.seedPoint);
            // Rows fit the first 2, 3, ..., n maxima: 5 seeds give rows for k from 2 to 5.
            for (std::size_t k = 2; k <= maxima.size(); ++k) {
                const std::vector<double> first(maxima.begin(), maxima.begin() + static_cast<std::ptrdiff_t>(k));
                g.seedRows.push_back({static_cast<int>(k), parametricBootstrap::ofGumbel(gumbelFit::ofMaxima(first),
                                                                                         confidence, resamples, seed)});
            }
        }
    }
}

}  // namespace kelva
