// The seed convergence of one group of a campaign as a self-contained SVG
// picture: the Gumbel MPM of the first j seeds against j, with the band of
// its bootstrap interval, so that a designer sees whether more seeds would
// still move the figure or narrow its band.
#pragma once

#include <string>

#include "graphs/plotAxis.h"
#include "statistics/campaignFigures.h"

namespace kelva {

class seedsGraph {
public:
    seedsGraph(const campaignFigures::cableFigures& c, const campaignFigures::groupFigures& g);

    std::string svg() const;

private:
    void axes(std::ostream& out) const;
    double x(double seeds) const;
    double y(double tension) const;

    const campaignFigures::cableFigures& m_cable;
    const campaignFigures::groupFigures& m_group;
    plotAxis m_seeds;
    plotAxis m_tension;
};

}  // namespace kelva
