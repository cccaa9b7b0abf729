// What surrounds the cables: the seabed model and the sea state, built once
// from the case and owned here.
#pragma once

#include <memory>

#include "environment/groundModel.h"
#include "environment/waveModel.h"

namespace kelva {

class reader;

class environment {
public:
    environment() = default;
    explicit environment(reader& r);

    // Reads ground.level, then makes the seabed and the wave model.
    void set(reader& r);
    // The seabed named by ground.type; a seabed without contact when the key
    // is missing, the problem is one-dimensional or the name is unknown (the
    // last with a warning).
    static std::unique_ptr<groundModel> groundFactory(reader& r);

    const double& groundLevel() const { return m_groundLevel; }
    const groundModel* ground() const { return m_ground.get(); }
    const waveModel* wave() const { return m_wave.get(); }

private:
    double m_groundLevel = -1e32;
    // Declared before the seabed so that the seabed is destroyed first.
    std::unique_ptr<waveModel> m_wave;
    std::unique_ptr<groundModel> m_ground;
};

}  // namespace kelva
