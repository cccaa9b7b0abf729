// The graphs of a campaign as SVG files and report.html: one self-contained
// page (graphs inline, no scripts, no links out) that a designer can send on,
// with per line the largest tension and its case, point and time, the
// shortest fatigue life with its point and top case, the most probable
// maximum of every condition, with -stats the short-term most probable
// maximum of every condition, with -confidence how the Gumbel MPM settled
// over the seeds, the cases and every graph.
#pragma once

#include <string>
#include <utility>

#include "campaign/campaignMerge.h"

namespace kelva {

class campaignReport {
public:
    // firstSection: HTML shown above everything else (the design check), or empty.
    campaignReport(const campaignFile& file, const campaignMerge& merge, std::string firstSection = {})
        : m_file(file), m_merge(merge), m_firstSection(std::move(firstSection)) {}

    std::string html() const;
    // The SVG graphs and report.html, written into folder.
    void writeAll(const std::string& folder) const;

private:
    std::string tensionTable() const;
    std::string lifeTable() const;
    std::string extremesTable() const;
    std::string statsTable() const;
    // With -confidence: each group's last row of its seed convergence.
    std::string seedsTable() const;
    std::string casesTable() const;

    const campaignFile& m_file;
    const campaignMerge& m_merge;
    std::string m_firstSection;
};

}  // namespace kelva
