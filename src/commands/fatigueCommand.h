// -fatigue as a consumer of the statistics walk: per cable the
// rainflow-counted damage, fatigue life, damage-equivalent load and largest
// tension range at every point, as a table and a damage graph, and the same
// at the ends of all cables in fatigue_ends.dat.
#pragma once

#include <memory>
#include <vector>

#include "commands/walkConsumer.h"
#include "statistics/fatigueStatistics.h"

namespace kelva {

class fatigueOptions;

class fatigueCommand : public walkConsumer {
public:
    // An option naming a cable the system does not have ends the run.
    fatigueCommand(const mooringSystem& system, const fatigueOptions& options);
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    int add(const walkSample& sample) override;
    std::string what() const override { return "fatigue count"; }
    // A curve too steep or a size too small for the stored tensions makes a
    // damage, life or DEL overflow: the run ends naming -tn and the size option.
    void check() const override;
    // The same check for the rainflow count of one cable.
    static void requireFinite(const fatigueStatistics& f);
    void write(const std::string& folder, int count) const override;
    void addTo(casePartial& partial) const override;
    // The figures of every cable, in the system's order.
    const std::vector<fatigueStatistics>& cables() const { return m_cables; }

private:
    std::vector<fatigueStatistics> m_cables;
};

}  // namespace kelva
