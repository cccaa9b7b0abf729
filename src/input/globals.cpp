/*
 * Holds the run-wide physical settings in static members with defaults, set once per run.
 * set(reader) reads each key with the same default as the initialisers and passes the values to
 * the second set(). That second set() checks them, stores them and derives the component map and
 * the norm kernel. After the first successful set, every further call only prints a warning;
 * reset() is the only way back.
 */
#include "input/globals.h"

#include <iostream>
#include <string>

#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

int globals::m_dimensionNumber = 3;
double globals::m_rhoWater = 1000.0;
double globals::m_rhoAir = 1.0;
double globals::m_stillWaterLevel = 1e32;
std::vector<double> globals::m_g(3, 0.0);
std::vector<double> globals::m_dimMap(9, 0.0);
bool globals::m_isSet = false;

namespace {

constexpr double standardGravity = 9.81;

// A single number in the case switches gravity on with that factor; three
// numbers are the vector itself. Any other count would leave later readers of
// m_g with too few or too many components, so it stops the run here.
std::vector<double> gravityFromCase(const std::vector<double>& values) {
    // A factor of 1 gives (0, 0, -9.81); a factor of 0.5 gives (0, 0, -4.905).
    if (values.size() == 1) return {0.0, 0.0, -standardGravity * values[0]};
    if (values.size() != 3)
        printer::fatalError("The input gravity takes one number (a factor on 9.81 m/s^2 downwards) or three numbers "
                            "(the vector x y z). Found " +
                            std::to_string(values.size()) + " numbers.");
    return values;
}

void checkDimension(int dimensionNumber) {
    if (dimensionNumber < 1 || dimensionNumber > 3)
        printer::fatalError("The input dimensionNumber must be 1, 2 or 3. Found " + std::to_string(dimensionNumber) +
                            ".");
}

// Space axis (0 = x, 1 = y, 2 = z) that carries each model component.
std::vector<int> axesOfComponents(int dimensionNumber) {
    if (dimensionNumber == 1) return {0};
    if (dimensionNumber == 2) return {0, 2};  // the vertical plane: y is dropped
    return {0, 1, 2};
}

matrixOp::normFunction normOfDimension(int dimensionNumber) {
    if (dimensionNumber == 1) return matrixOp::l2Norm1D;
    if (dimensionNumber == 2) return matrixOp::l2Norm2D;
    return matrixOp::l2Norm3D;
}

}  // namespace

void globals::set(reader& r) {
    const int dimensionNumber = reader::read(r.m_input, "dimensionNumber", 3);
    const double waterDensity = reader::read(r.m_input, "waterDensity", 1000.0);
    const double airDensity = reader::read(r.m_input, "airDensity", 1.0);
    const double waterLevel = reader::read(r.m_input, "waterLevel", 1e32);

    std::vector<double> gravity(3, 0.0);
    std::vector<double> values;
    // Without a gravity key, gravity stays zero in every component.
    if (reader::read(r.m_input, "gravity", values)) gravity = gravityFromCase(values);

    set(dimensionNumber, gravity, waterDensity, airDensity, waterLevel);
}

void globals::set(int dimensionNumber, const std::vector<double>& gravity, double waterDensity, double airDensity,
                  double stillWaterLevel) {
    if (m_isSet) {
        std::cout << "Warning: You are attempting to redefine your static global definitions. Are you sure thats a "
                     "good idea?... well, you can't!"
                  << std::endl;
        return;
    }
    // Both checks come before anything is stored, and a failing check ends the run.
    checkDimension(dimensionNumber);
    printer::fatalCheckSize(static_cast<int>(gravity.size()), 3, "gravity");

    m_dimensionNumber = dimensionNumber;
    m_rhoWater = waterDensity;
    m_rhoAir = airDensity;
    m_stillWaterLevel = stillWaterLevel;
    m_g = gravity;
    // Gravity is stored with three components first and only then handed to projectToDim for the
    // chosen dimension.
    matrixOp::projectToDim(dimensionNumber, m_g);

    // m_dimMap has one row of three per model component, with a 1 in the column of the space axis
    // that carries it. In 2D it has 6 entries: [0] marks x and [5] marks z.
    m_dimMap.assign(3 * dimensionNumber, 0.0);
    const std::vector<int> axes = axesOfComponents(dimensionNumber);
    for (int j = 0; j < dimensionNumber; ++j) m_dimMap[3 * j + axes[j]] = 1.0;

    // The norm kernel is a shared function pointer, so it changes for every caller at once.
    matrixOp::l2Norm = normOfDimension(dimensionNumber);
    m_isSet = true;
}

void globals::reset() {
    m_dimensionNumber = 3;
    m_rhoWater = 1000.0;
    m_rhoAir = 1.0;
    m_stillWaterLevel = 1e32;
    m_g.assign(3, 0.0);
    m_dimMap.assign(9, 0.0);
    m_isSet = false;
    // The norm goes back to the 3D kernel along with the values, matching the state before the
    // first set.
    matrixOp::l2Norm = matrixOp::l2Norm3D;
}

}  // namespace kelva
