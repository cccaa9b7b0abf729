// The graphs of a campaign as self-contained SVG pictures: per cable the
// tension envelope over every case (the band between the lowest and the
// highest tension any case reached, with the most probable maximum of every
// group of seeds as a line) and, with fatigue, the annual fatigue life along
// the line on a logarithmic axis, shortest life marked, and with -stats the
// short-term most probable maximum of every group.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/arcLengthAxis.h"
#include "statistics/campaignFigures.h"

namespace kelva {

class campaignGraph {
public:
    // caseNames: the names of the campaign's cases, in the order the figures number them.
    explicit campaignGraph(std::vector<std::string> caseNames) : m_caseNames(std::move(caseNames)) {}

    std::string envelope(const campaignFigures::cableFigures& c) const;
    std::string life(const campaignFigures::cableFigures& c) const;
    // With -stats: per group the seeds' mean MPM of the target duration as a
    // line and the largest maximum of the seeds dashed, in the group's colour.
    std::string stats(const campaignFigures::cableFigures& c) const;

private:
    // A polyline through the points that have a value, broken where one is missing.
    struct plot {
        arcLengthAxis s;
        double yLow = 0.0;
        double yHigh = 1.0;
        bool logarithmic = false;
        double y(double value) const;
        std::string path(const std::vector<double>& arc, const std::vector<double>& values) const;
    };
    // The value axis: ticks with their labels, its title, and the style of every label.
    struct valueAxis {
        std::vector<double> ticks;
        std::vector<std::string> labels;
        std::string title;
        std::string labelStyle;
        double titleX;
    };
    static void axes(std::ostream& out, const plot& p, const valueAxis& values);
    static void legend(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& entries);

    std::vector<std::string> m_caseNames;
};

}  // namespace kelva
