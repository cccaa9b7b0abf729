// A six-degree-of-freedom rigid body that cable ends are attached to through
// its master vertex and any slave vertices, each at a fixed offset in body
// axes. Holds the body's state (position, orientation, velocity, angular
// velocity), hands its vertices their motion, keeps the loads they hand back,
// and reloads its stored states from <body>.dat.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "cable/kelvaObject.h"
#include "cable/vertexMap.h"
#include "environment/fluidState.h"

namespace kelva {

class environment;
class reader;

class dynamicRigidBody : public vertexMap {
public:
    // Values of the body state: r (3), q (4), v (3, body axes), omega (3, body axes).
    static constexpr int nState = 13;

    dynamicRigidBody(reader& r, std::string name);
    ~dynamicRigidBody() override = default;
    dynamicRigidBody(const dynamicRigidBody&) = delete;
    dynamicRigidBody& operator=(const dynamicRigidBody&) = delete;

    void vertexValues(int vertex, double* r, double* q, double* v) override;
    // A body contributes no force to a vertex sum.
    void vertexForces(int vertex, double* forces) override;
    // Only the master vertex moves the body.
    void setVertexValues(int vertex, const double* r, const double* q, const double* v) override;
    // Keeps the reaction (negated, in body axes) to the force and moment handed over.
    void setVertexForces(int vertex, const double* forces) override;
    // Equations of motion belong to time integration; post-processing only reloads states.
    virtual void solve(const double& t, environment& env);
    // Writes the probe points (3 values each, point after point); returns their count.
    virtual int getQuadPoints(double* points);

    // Copies a whole state into the current stage; R is left as it is.
    void setState(const double* s);
    // kind 13: whole state; 7: r and q; 6: r and Euler angles (radians); else r only. Updates R.
    void setState(const double* s, int kind);
    // Global position of every attached vertex, in local order, 3 values each.
    void projectPositions(double* out) const;
    // Adds the stored loads of all vertices, with the moments of the forces about r, to out[0..5].
    void sumVertexForces(double* out) const;

    void printOpen(reader& r, int k, char mode);
    // Loads record k (1-based) of <body>.dat; returns its time, -1 when there is none.
    double reload(int k);
    // Loads the next record; returns its time, -1 when there is none.
    double reloadNext();
    void printClose();
    // Closes and rewrites <body>.dat keeping the records marked in keep; false
    // when the repair failed and the original file was kept.
    bool printCloseAndClean(const std::string& folder, const std::vector<bool>& keep);

    fluidState* getFluid() { return &m_fluid; }
    const std::string& name() const { return m_name; }
    double mass() const { return m_mass; }
    double volume() const { return m_volume; }
    double buoyancy() const { return m_buoyancy; }
    double weight() const { return m_weight; }
    int nProbes() const { return m_nProbes; }
    const double* state() const { return m_state.state(); }
    const std::vector<double>& vertexLoads() const { return m_vertexLoads; }
    const std::vector<double>& slavePositions() const { return m_slavePositions; }
    const std::vector<double>& rotation() const { return m_R; }

protected:
    // Reads vertices, slave offsets and the initial state; returns the number of attached vertices.
    int read(reader& r, const std::string& name);
    void updateRotation();
    // Local index of a vertex; -1 when the body does not touch it.
    int localIndex(int vertex) const;

    int m_dimension = 3;
    std::string m_name;
    double m_mass = 1000.0;
    double m_volume = 0.0;
    double m_buoyancy = 0.0;
    double m_weight = 0.0;
    int m_nProbes = 1;
    fluidState m_fluid;
    kelvaObject m_state;
    std::vector<double> m_vertexLoads;
    std::vector<double> m_slavePositions;
    std::vector<double> m_R;
    std::vector<double> m_forceWork;
    std::vector<double> m_loadWork;
    std::fstream m_resultFile;

private:
    std::vector<int> readVertexList(reader& r, const std::string& name);
    void readSlavePositions(reader& r, const std::string& name, int slaves);
    std::vector<double> readInitialState(reader& r, const std::string& name);
    void readMassAndVolume(reader& r);
};

}  // namespace kelva
