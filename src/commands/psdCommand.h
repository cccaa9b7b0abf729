// -spectral as a consumer of the statistics walk: per cable the Welch
// spectra of the tension at every point, their moments, and the narrow-band
// and Dirlik fatigue damage beside the rainflow damage of the same series,
// as a table, the densities at the two ends as a table and a log-log graph,
// and the figures at the ends of all cables in spectral_ends.dat.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "commands/walkConsumer.h"
#include "statistics/densityStatistics.h"

namespace kelva {

class fatigueOptions;

class psdCommand : public walkConsumer {
public:
    // An option naming a cable the system does not have ends the run.
    // Without a segment length, it is chosen when the walk says how many
    // output times it gives.
    psdCommand(const mooringSystem& system, const fatigueOptions& options, std::optional<int> segmentLength,
               std::optional<double> split);
    static std::unique_ptr<walkConsumer> make(mooringSystem& system, const runOptions& options);

    // With -fatigue in the same walk, its rainflow count of every cable is
    // taken instead of counting the same series again.
    void see(const std::vector<const walkConsumer*>& consumers) override;
    // Chooses the segment (without -segment) by the number of output times,
    // sizes the buffers to them and notes what would make uneven times even.
    void expect(const timeKeeper& times) override;
    int add(const walkSample& sample) override;
    std::string what() const override { return "spectral statistics"; }
    // A curve too steep or a size too small for the stored tensions makes a
    // damage overflow: the run ends naming -tn and the size option.
    void check() const override;
    void write(const std::string& folder, int count) const override;
    // The rainflow sums (unless -fatigue gave them already) and the spectral damage of every point.
    void addTo(casePartial& partial) const override;

private:
    void build(int outputs);
    // A warning per cable whose spectrum misses more of the variance than varianceTolerance.
    void warnOfShortSegments() const;
    static constexpr double varianceTolerance = 0.02;

    const mooringSystem& m_system;
    std::vector<fatigueDesign> m_designs;  // per cable of the system
    std::optional<int> m_segmentLength;
    std::optional<double> m_split;
    std::vector<densityStatistics> m_cables;
    std::string m_advice;  // for the warning on uneven output times
};

}  // namespace kelva
