// The figures of one cable merged over the cases of a campaign, as the
// campaign's merge makes them and its tables and graphs show them: per point
// the tension envelope with the case and time of each extreme, the annual
// fatigue damage and its top contributor, and per group of cases the pooled
// tension statistics, the Gumbel fit of the seeds' maxima with its bootstrap
// interval and the seed convergence, and the seeds' average short-term
// figures. Cases are
// named by their index in the campaign file.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "statistics/gumbelFit.h"
#include "statistics/parametricBootstrap.h"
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
    // the largest of their maxima and the fewest peaks of any seed.
    struct seedAverage {
        int seeds = 0;  // seeds with values at the point
        double mean = 0.0;
        double std = 0.0;
        double mpm = 0.0;
        double max = 0.0;
        long fewestPeaks = 0;
        // The maximum of the seed that lies furthest above the 0.99 quantile
        // of its fit for its own duration, and that quantile; NaN when none does.
        double tailRecorded = std::numeric_limits<double>::quiet_NaN();
        double tail = std::numeric_limits<double>::quiet_NaN();
    };

    // The Gumbel fit of the first `seeds` seeds (in campaign-file order) at
    // the group's governing point, with its bootstrap interval.
    struct seedRow {
        int seeds = 0;
        mpmInterval interval;
        // (MPMhigh - MPMlow) / (2 MPM)
        double halfWidth() const { return (interval.high - interval.low) / (2.0 * interval.mpm); }
    };

    struct groupFigures {
        std::string group;
        int cases = 0;                                     // holding the cable
        std::vector<rangeStatistics::accumulator> pooled;  // per point
        std::vector<gumbelFit> extremes;                   // per point; empty for a single case
        std::vector<seedAverage> stats;                    // per point; empty without -stats
        // With -confidence, for groups of at least two seeds: per point the
        // interval of the Gumbel MPM, and the seed convergence at the point
        // of the largest Gumbel MPM (-1: none), one row per j = 2 ... k seeds.
        std::vector<mpmInterval> intervals;
        int seedPoint = -1;
        std::vector<seedRow> seedRows;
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
