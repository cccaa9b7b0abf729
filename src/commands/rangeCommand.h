// -range as a consumer of the statistics walk: per cable the minimum, mean,
// standard deviation and maximum of the tension and the strain at every
// point, as a table and a range graph, and the end tensions of all cables in
// ends.dat.
#pragma once

#include <memory>
#include <vector>

#include "commands/walkConsumer.h"
#include "statistics/rangeStatistics.h"

namespace kelva {

class rangeCommand : public walkConsumer {
public:
    explicit rangeCommand(const mooringSystem& system);
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    int add(const walkSample& sample) override;
    std::string what() const override { return "range statistics"; }
    void write(const std::string& folder, int count) const override;
    void addTo(casePartial& partial) const override;

private:
    std::vector<rangeStatistics> m_cables;
};

}  // namespace kelva
