// -stats as a consumer of the statistics walk: per cable the short-term
// statistics of the tension at every point (moments, extremes, mean
// up-crossing period, Weibull fit of the peaks and the most probable maximum
// of the target duration), as a table and a graph, and the same at the ends
// of all cables in stats_ends.dat; with -confidence, the bootstrap intervals
// of the MPM at each cable's ends and governing point in confidence.dat.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "commands/walkConsumer.h"
#include "options/fitOptions.h"
#include "statistics/shortTermStatistics.h"

namespace kelva {

class statsCommand : public walkConsumer {
public:
    // targetDuration in s (> 0): the duration the extremes are estimated for, as `extremes` asks.
    statsCommand(const mooringSystem& system, double targetDuration, const fitOptions& extremes = {});
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    int add(const walkSample& sample) override;
    std::string what() const override { return "short-term statistics"; }
    // A -duration so long that its number of peaks (duration / Tz) is no
    // finite number would make every extreme infinite: the run ends naming it.
    void check() const override;
    void write(const std::string& folder, int count) const override;
    void addTo(casePartial& partial) const override;
    // The figures of every cable, in the system's order.
    const std::vector<shortTermStatistics>& cables() const { return m_cables; }

private:
    void writeConfidence(const std::string& folder) const;

    std::vector<shortTermStatistics> m_cables;
    double m_duration;
    fitOptions m_extremes;
};

}  // namespace kelva
