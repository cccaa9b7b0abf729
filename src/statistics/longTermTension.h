// The long-term distribution of the largest tension at one point of a line,
// made from the short-term distributions of a campaign's sea states and the
// hours a year each lasts. A group's distribution of the largest tension in
// the target duration D is the mean of its cases' distributions; a year holds
// n_g = hours * 3600 / D such periods of it, and the sea states are taken as
// independent, so F_1(x) = prod_g F_g(x)^n_g, worked with logarithms so that
// nothing underflows. The R-year tension solves F_1(x_R) = exp(-1/R), and the
// group that governs it is the one with the largest share of -ln F_1(x_R).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelva {

class longTermTension {
public:
    // One case's short-term distribution of the largest tension in D:
    // ln F_case(x) (-inf where x is below its support), and a tension at
    // or below which F_case is 0 (its mean, location or threshold).
    struct caseDistribution {
        std::function<double(double)> logCdf;
        double lower = 0.0;
        bool fitted = true;  // a case without a fit leaves every level NaN
    };
    struct group {
        std::string name;
        double hours = 0.0;  // a year's hours of all its cases; 0 takes no part
        std::vector<caseDistribution> cases;
    };
    // The R-year tension, the group that governs it (its index in the
    // groups given, -1 with the tension NaN) and that group's share.
    struct level {
        double tension = 0.0;
        int governing = -1;
        double share = 0.0;
    };

    // duration: the target duration D of the short-term distributions, s.
    longTermTension(std::vector<group> groups, double duration);

    // Whether any group takes part (hours above 0).
    bool anyHours() const;
    // ln F_1(x).
    double logAnnual(double x) const;
    level returnLevel(double years) const;

private:
    // ln F_g(x): the logarithm of the mean of its cases' distributions,
    // accurate both near 1 (the tail) and near 0.
    static double logGroup(const group& g, double x);
    double periods(const group& g) const;
    bool fitted() const;
    double lowerBound() const;
    level sharesAt(double x) const;

    std::vector<group> m_groups;
    double m_duration;
};

}  // namespace kelva
