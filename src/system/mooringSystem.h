// The whole modelled system rebuilt from a stored case: the cables with their
// types and materials, the boundary conditions, the rigid bodies, the vertices
// that join them, the environment and the numerical settings of the run. It
// reloads the stored state at any stored time and brings conditions, vertices
// and cable tensions up to date, and it closes or repairs the stored files.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "environment/environment.h"
#include "numerics/numLib.h"
#include "results/recordCheck.h"
#include "results/timeIndex.h"
#include "results/timeLines.h"
#include "system/numericalSettings.h"
#include "system/riemannSolver.h"
#include "system/vertex.h"

namespace kelva {

class boundaryCondition;
class cable;
class dynamicRigidBody;
class reader;
class restartOrder;

class mooringSystem {
public:
    // Builds and connects every object of the case and loads the record of startTime.
    mooringSystem(reader& r, const double& startTime);
    // The same with the times of time.dat already read (a run reads the file once).
    mooringSystem(reader& r, const double& startTime, const timeIndex& storedTimes);
    // Closes every stored file first.
    ~mooringSystem();
    mooringSystem(const mooringSystem&) = delete;
    mooringSystem& operator=(const mooringSystem&) = delete;

    // Conditions at t, then positions, tangents and velocities through the vertices.
    void updateBoundaryConditions(const double& t);
    // Strain, moment and tension of every cable, and the end forces through the vertices.
    void updateTensionValues(const double& t);

    // Opens time.dat and every record file and loads the record of t0.
    void printOpen(reader& r, const double& t0);
    // The same with the times of time.dat given.
    void printOpen(reader& r, const double& t0, const timeIndex& storedTimes);
    // Loads the stored record nearest to t and brings the system to t; ends
    // the run when a record file does not hold that record whole.
    void reload(const double& t);
    // Loads the record after the last one read; returns its time, or -1 when
    // time.dat holds no further time (every state left as it was) or, with a
    // warning, when a record file ends before that record is complete.
    double reloadNext();
    // The stored time of the record the last reload or reloadNext loaded,
    // which differs from the time asked for when that is not stored.
    double storedTime() const { return m_storedTime; }
    void printClose();
    // Closes every file; when time.dat is not causal, rewrites every result
    // file without its superseded records, all of them or none, and then
    // writes the s-plots. Finishes an interrupted cleaning from its journal
    // first. false, with nothing changed, when any repair failed or the
    // stored times are out of an order no restart explains; nothing happens
    // (true) when time.dat cannot be read.
    bool printCloseAndClean(const std::string& folder);

    const std::vector<cable*>& cables() const { return m_cables; }
    const std::vector<boundaryCondition*>& conditions() const { return m_bcs; }
    const std::vector<dynamicRigidBody*>& bodies() const { return m_bodies; }
    const std::vector<vertex>& vertices() const { return m_vertices; }
    const std::vector<double>& vertexNumbers() const { return m_vertexNumbers; }
    const std::vector<double>& vertexCoordinates() const { return m_vertexCoordinates; }
    int bcCount() const { return m_bcCount; }
    int cableCount() const { return m_cableCount; }
    int bodyCount() const { return m_bodyCount; }
    const numLib& lib() const { return m_lib; }
    const environment& env() const { return m_env; }
    const riemannSolver& solver() const { return m_solver; }
    const numericalSettings& settings() const { return m_settings; }
    bool integratesPosition() const { return m_integratePosition; }
    // Whether the stored times are open for reloads (false once closed, or when time.dat could not be read).
    bool timesOpen() const { return m_timesOpen; }

private:
    void initialise(reader& r);
    void readBasisKeys(reader& r);
    void readVertexLocations(reader& r);
    void createConditions(reader& r);
    void createCables(reader& r);
    void createBodies(reader& r);
    void connectObjects();
    // false, after the report, when the kept times do not increase.
    bool orderable(const std::string& folder, const timeLines& lines, const restartOrder& order);
    void writeSPlots(const std::string& folder, bool repaired);
    void setStartState(reader& r, const double& startTime, const timeIndex* storedTimes);
    // Every record file, once the record of the start time (k) is known.
    void openRecords(reader& r, int k);
    // Ends the run, naming what drives it, when the cables' meshes need more
    // memory than the bound; checked after the meshes are read, before any array is made.
    void checkWorkMemory() const;
    // First entry of vertexNumbers equal to number; -1 when not listed.
    int listedIndex(int number) const;
    const double* locationOf(int listed) const;

    int m_dim = 3;
    numLib m_lib;
    std::vector<double> m_vertexCoordinates;
    std::vector<double> m_vertexNumbers;
    std::vector<vertex> m_vertices;
    int m_bcCount = 0;
    int m_cableCount = 0;
    int m_bodyCount = 0;
    environment m_env;
    riemannSolver m_solver;
    // Owned objects, and the plain lists of them that vertices and commands use.
    std::vector<std::unique_ptr<boundaryCondition>> m_bcOwners;
    std::vector<std::unique_ptr<cable>> m_cableOwners;
    std::vector<std::unique_ptr<dynamicRigidBody>> m_bodyOwners;
    std::vector<boundaryCondition*> m_bcs;
    std::vector<cable*> m_cables;
    std::vector<dynamicRigidBody*> m_bodies;
    numericalSettings m_settings;
    bool m_integratePosition = false;
    bool m_timesOpen = false;
    timeIndex m_timeIndex;  // the lines of time.dat, read once when it is opened
    timeLines::cursor m_nextTime;  // where reloadNext reads on in them
    recordCheck m_records;  // every record read checked against time.dat
    double m_storedTime = 0.0;  // see storedTime
    int m_nextRecord = 0;   // the record reloadNext reads; 0 when not known
};

}  // namespace kelva
