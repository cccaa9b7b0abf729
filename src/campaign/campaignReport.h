// The graphs of a campaign as SVG files and report.html: one self-contained
// page (graphs inline, no scripts, no links out) that a designer can send on,
// opening with what was read (the campaign file's SHA-256) and the design
// check, then per line the largest tension and its case, point and time, the
// shortest fatigue life with its point and top case, the most probable
// maximum of every condition, with -stats the short-term most probable
// maximum of every condition, each MPM with the duration it is of, with
// -confidence how the Gumbel MPM settled over the seeds, the cases and every
// graph. Tensions in kN, "–" where a value does not apply.
#pragma once

#include <string>
#include <utility>

#include "campaign/campaignMerge.h"

namespace kelva {

class campaignReport {
public:
    // The durations the most probable maxima are of, s: the shortest and the
    // longest seed (the Gumbel fit of the seeds' maxima) and the target
    // duration of the short-term statistics (-duration).
    struct durations {
        double shortestSeed = 0.0;
        double longestSeed = 0.0;
        double target = 0.0;
    };

    // firstSection: HTML shown above everything else (the design check), or empty.
    campaignReport(const campaignFile& file, const campaignMerge& merge, std::string firstSection, durations spans)
        : m_file(file), m_merge(merge), m_firstSection(std::move(firstSection)), m_durations(spans) {}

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
    durations m_durations;
};

}  // namespace kelva
