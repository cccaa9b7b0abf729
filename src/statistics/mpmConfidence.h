// The confidence of the most probable maxima of a run: at each cable's two
// ends and its governing point (its largest MPM), the parametric bootstrap
// interval of the MPM, drawn from the seed of the cable's place in the output
// order and the point's row in <cable>_stats.dat. Worked out after the walk
// from the reversals the short-term statistics already keep.
#pragma once

#include <string>
#include <vector>

#include "statistics/parametricBootstrap.h"
#include "statistics/shortTermStatistics.h"

namespace kelva {

class mpmConfidence {
public:
    struct row {
        std::string cable;
        const char* where = "";  // start, end or governing
        int point = 0;           // 0-based row of <cable>_stats.dat
        double arcLength = 0.0;  // m
        mpmInterval interval;
    };

    mpmConfidence(const std::vector<shortTermStatistics>& cables, double confidence, int resamples);

    const std::vector<row>& rows() const { return m_rows; }
    // `%` header lines (the level, the resamples, the seeds, the failed
    // resamples), the column names, then three rows per cable.
    std::string table() const;

private:
    double m_confidence;
    int m_resamples;
    fitSettings m_fit;
    std::vector<row> m_rows;
};

}  // namespace kelva
