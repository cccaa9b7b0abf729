// The graphs of a campaign as self-contained SVG pictures: per cable the
// tension envelope over every case (the band between the lowest and the
// highest tension any case reached, with the most probable maximum of every
// group of seeds as a line) and, with fatigue, the annual fatigue life along
// the line on a logarithmic axis, shortest life marked.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "campaign/campaignMerge.h"
#include "graphs/plotAxis.h"

namespace kelva {

class campaignGraph {
public:
    explicit campaignGraph(const campaignMerge& merge) : m_merge(merge) {}

    std::string envelope(const campaignMerge::cableFigures& c) const;
    std::string life(const campaignMerge::cableFigures& c) const;

private:
    // A polyline through the points that have a value, broken where one is missing.
    struct plot {
        plotAxis s;
        double yLow = 0.0;
        double yHigh = 1.0;
        bool logarithmic = false;
        double x(double arc) const;
        double y(double value) const;
        std::string path(const std::vector<double>& arc, const std::vector<double>& values) const;
    };
    static void axes(std::ostream& out, const plot& p, const std::vector<double>& yTicks,
                     const std::vector<std::string>& yLabels, const std::string& yTitle);
    static void legend(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& entries);

    const campaignMerge& m_merge;
};

}  // namespace kelva
