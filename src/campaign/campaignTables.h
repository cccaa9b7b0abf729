// The merged tables of a campaign, as text: per cable the tension envelope,
// the annual fatigue damage (with fatigue), the pooled tension statistics of
// every group and the extreme-value fit of every group of at least two
// seeds, and the table of all cable ends. `%` header lines, tab-separated
// columns and 6 significant digits, as the other commands write.
#pragma once

#include <string>

#include "campaign/campaignMerge.h"

namespace kelva {

class campaignTables {
public:
    campaignTables(const campaignFile& file, const campaignMerge& merge) : m_file(file), m_merge(merge) {}

    std::string envelope(const campaignMerge::cableFigures& c) const;
    std::string fatigue(const campaignMerge::cableFigures& c) const;
    std::string pooled(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const;
    // With -confidence, the interval of each point's MPM beside it.
    std::string extremes(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const;
    // The seed convergence of a group at its governing point (with -confidence).
    std::string seeds(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const;
    // The seeds' average short-term figures of a group (with -stats).
    std::string stats(const campaignMerge::cableFigures& c, const campaignMerge::groupFigures& g) const;
    std::string ends() const;

    // Table spelling of a number: NaN for a missing value, inf for an endless life.
    static std::string number(double x);

    // Every table, written into folder.
    void writeAll(const std::string& folder) const;

private:
    std::string caseOf(int k) const;  // "-" for none

    const campaignFile& m_file;
    const campaignMerge& m_merge;
};

}  // namespace kelva
