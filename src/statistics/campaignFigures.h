// The figures of one cable merged over the cases of a campaign, as the
// campaign's merge makes them and its tables and graphs show them: per point
// the tension envelope with the case and time of each extreme, the annual
// fatigue damage and its top contributor, and per group of cases the pooled
// tension statistics, the Gumbel fit of the seeds' maxima and the seeds'
// average short-term figures. Cases are
// named by their index in the campaign file.
#pragma once

#include <string>
#include <vector>

#include "statistics/gumbelFit.h"
#include "statistics/rangeStatistics.h"

namespace kelva {

struct campaignFigures {
    struct extreme {
        double value = 0.0;
        int caseIndex = -1;  // -1: no case had a value here
        double time = 0.0;
    };

    // The short-term figures of one point over the seeds of a group: the
    // mean over the seeds of their mean, std and MPM (NaN when a seed's is),
    // and the largest of their maxima.
    struct seedAverage {
        int seeds = 0;  // seeds with values at the point
        double mean = 0.0;
        double std = 0.0;
        double mpm = 0.0;
        double max = 0.0;
    };

    struct groupFigures {
        std::string group;
        int cases = 0;                                     // holding the cable
        std::vector<rangeStatistics::accumulator> pooled;  // per point
        std::vector<gumbelFit> extremes;                   // per point; empty for a single case
        std::vector<seedAverage> stats;                    // per point; empty without -stats
    };

    struct cableFigures {
        std::string name;
        int startVertex = 0;
        int endVertex = 0;
        std::vector<double> arcLength;
        std::vector<extreme> maximum, minimum;  // per point
        std::vector<double> annualDamage;       // per point; empty without fatigue
        std::vector<int> topCase;               // per point; -1 without damage
        // Per point with -spectral, weighted as annualDamage; NaN where a case had no spectrum.
        std::vector<double> annualDamageNB, annualDamageDirlik, annualDamageTB;
        std::vector<groupFigures> groups;       // in campaign order
        int points() const { return static_cast<int>(arcLength.size()); }
    };

    // 1 / annual damage; inf without damage, NaN when the damage is not known.
    static double lifeYears(double annualDamage);
};

}  // namespace kelva
