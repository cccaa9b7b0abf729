// -stats as a consumer of the statistics walk: per cable the short-term
// statistics of the tension at every point (moments, extremes, mean
// up-crossing period, Weibull fit of the peaks and the most probable maximum
// of the target duration), as a table and a graph, and the same at the ends
// of all cables in stats_ends.dat.
#pragma once

#include <memory>
#include <vector>

#include "commands/walkConsumer.h"
#include "statistics/shortTermStatistics.h"

namespace kelva {

class statsCommand : public walkConsumer {
public:
    // targetDuration in s (> 0): the duration the extremes are estimated for.
    statsCommand(const mooringSystem& system, double targetDuration);
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    int add(const walkSample& sample) override;
    std::string what() const override { return "short-term statistics"; }
    void write(const std::string& folder, int count) const override;
    void addTo(casePartial& partial) const override;
    // The figures of every cable, in the system's order.
    const std::vector<shortTermStatistics>& cables() const { return m_cables; }

private:
    std::vector<shortTermStatistics> m_cables;
};

}  // namespace kelva
