// What the statistics walk hands its consumers at one output time: the time
// (the stored time of the record used) and, per cable in the system's order,
// the tension in N and the strain at every point. A sample is a copy, so the
// consumers may work on it while the walk reads and evaluates the next records.
#pragma once

#include <vector>

namespace kelva {

struct walkSample {
    double time = 0.0;
    std::vector<std::vector<double>> tensions;
    std::vector<std::vector<double>> strains;
};

}  // namespace kelva
