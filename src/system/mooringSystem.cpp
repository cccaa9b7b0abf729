#include "system/mooringSystem.h"

#include <climits>
#include <cstddef>
#include <cmath>
#include <iostream>
#include <sstream>

#include "bodies/dynamicRigidBody.h"
#include "bodies/rigidBodyFactory.h"
#include "cable/cable.h"
#include "conditions/bcFactory.h"
#include "conditions/boundaryCondition.h"
#include "input/globals.h"
#include "input/printer.h"
#include "input/reader.h"
#include "results/cleaningJournal.h"
#include "results/repairBatch.h"
#include "results/restartOrder.h"
#include "results/timeLines.h"
#include "results/resultNames.h"

namespace kelva {

namespace {

// The newer key, else the older one, else the default; also says which key gave the value.
struct basisKey {
    std::string key;
    int value;
};

basisKey readBasisKey(reader& r, const std::string& suffix, int fallback) {
    for (const std::string prefix : {"numLib.", "numSet."}) {
        int value = fallback;
        if (reader::read(r.m_input, prefix + suffix, value)) return {prefix + suffix, value};
    }
    return {"numLib." + suffix, fallback};
}

// Cable elements are always of order 4, so the set must reach it; far higher
// orders only cost time and memory for bases no stored mesh can use.
void checkBasisKeys(const basisKey& pMax, const basisKey& pType, const basisKey& qPointsAdded) {
    if (pMax.value < 4 || pMax.value > 30)
        printer::fatalError("The input " + pMax.key + " must be between 4 and 30 (cable elements use order 4). Found " +
                            std::to_string(pMax.value) + ".");
    if (pType.value != 0 && pType.value != 1)
        printer::fatalError("The input " + pType.key + " must be 0 (Legendre) or 1 (boundary-interior). Found " +
                            std::to_string(pType.value) + ".");
    if (qPointsAdded.value < 1)
        printer::fatalError("The input " + qPointsAdded.key + " must be at least 1. Found " +
                            std::to_string(qPointsAdded.value) + ".");
    // Every added point enlarges every basis of the set; the cost grows far faster than the count.
    if (qPointsAdded.value > 30)
        printer::fatalError("The input " + qPointsAdded.key + " must be at most 30. Found " +
                            std::to_string(qPointsAdded.value) + ".");
}

// The state and work arrays of all cables together. Far beyond any mooring
// model, a case or stored mesh that needs more would exhaust the memory of
// most machines part way through the run; it is stopped before anything is made.
constexpr std::size_t workMemoryBound = std::size_t{2} << 30;
constexpr std::size_t mebibyte = std::size_t{1} << 20;

// Where the element count of a cable comes from: its stored mesh line, or the case key.
std::string elementSource(const cable& c) {
    return c.state().meshStored() ? "the mesh line in " + c.meshFilePath() : "the case key " + c.state().elementCountKey();
}

std::string text(double x) {
    std::ostringstream s;
    s << x;
    return s.str();
}

// Four numbers per vertex, each vertex number a distinct whole number.
void checkVertexLocations(const std::vector<double>& list) {
    if (list.size() % 4 != 0)
        printer::fatalError("The input vertexLocations must hold four numbers per vertex (number x y z). Found " +
                            std::to_string(list.size()) + " numbers.");
    for (std::size_t i = 0; i < list.size(); i += 4) {
        const double number = list[i];
        if (!std::isfinite(number) || number != std::floor(number) || number < INT_MIN || number > INT_MAX)
            printer::fatalError("The input vertexLocations lists the vertex number " + text(number) +
                                ", which is not a whole number.");
        for (std::size_t j = 0; j < i; j += 4)
            if (list[j] == number)
                printer::fatalError("The input vertexLocations lists vertex " + text(number) + " more than once.");
    }
}

std::vector<std::string> namesWithPrefix(reader& r, const std::string& prefix, const std::string& olderPrefix) {
    std::vector<std::string> names = r.getKeys(prefix);
    return names.empty() ? r.getKeys(olderPrefix) : names;
}

}  // namespace

mooringSystem::mooringSystem(reader& r, const double& startTime) : m_solver(m_lib, r) {
    // The basis set is built once, in initialise, after its keys are checked.
    initialise(r);
    setStartState(r, startTime, nullptr);
}

mooringSystem::mooringSystem(reader& r, const double& startTime, const timeIndex& storedTimes)
    : m_solver(m_lib, r) {
    initialise(r);
    setStartState(r, startTime, &storedTimes);
}

mooringSystem::~mooringSystem() {
    printClose();
    for (auto& bc : m_bcOwners) bc.reset();
    for (auto& c : m_cableOwners) c.reset();
    for (auto& b : m_bodyOwners) b.reset();
}

void mooringSystem::initialise(reader& r) {
    globals::set(r);
    m_dim = globals::m_dimensionNumber;
    readBasisKeys(r);
    m_env.set(r);
    m_solver.init(r);
    readVertexLocations(r);
    createConditions(r);
    createCables(r);
    m_settings.initialise(r, m_cables);
    createBodies(r);
    connectObjects();
}

void mooringSystem::readBasisKeys(reader& r) {
    const basisKey pMax = readBasisKey(r, "pMax", 12);
    const basisKey pType = readBasisKey(r, "pType", 0);
    const basisKey qPointsAdded = readBasisKey(r, "qPointsAdded", 2);
    m_integratePosition = reader::read(r.m_input, "integratePosition", 0) != 0;
    checkBasisKeys(pMax, pType, qPointsAdded);
    m_lib = numLib(pMax.value, pType.value, qPointsAdded.value);
}

void mooringSystem::readVertexLocations(reader& r) {
    std::vector<double> list;
    reader::read(r.m_input, "vertexLocations", list);
    checkVertexLocations(list);
    for (std::size_t i = 0; i < list.size(); i += 4) {
        m_vertexNumbers.push_back(list[i]);
        // In two dimensions the vertical is z and y is dropped.
        m_vertexCoordinates.push_back(list[i + 1]);
        if (m_dim == 3) m_vertexCoordinates.push_back(list[i + 2]);
        if (m_dim >= 2) m_vertexCoordinates.push_back(list[i + 3]);
    }
}

void mooringSystem::createConditions(reader& r) {
    m_bcOwners = bcFactory::initiateBCs(r);
    for (auto& bc : m_bcOwners) m_bcs.push_back(bc.get());
    m_bcCount = static_cast<int>(m_bcs.size());
    // Conditions learn the listed location of their vertex here; without one they have nothing to hold.
    for (boundaryCondition* bc : m_bcs) {
        const int listed = listedIndex(bc->vertex());
        if (listed < 0)
            printer::fatalError("Boundary condition " + bc->name() + " acts on vertex " + std::to_string(bc->vertex()) +
                                ", which is not listed in vertexLocations.");
        bc->setCoefficients(bc->startTime(), locationOf(listed));
    }
}

void mooringSystem::createCables(reader& r) {
    for (const std::string& name : namesWithPrefix(r, "cableObject", "cable")) {
        m_cableOwners.push_back(std::make_unique<cable>(r, name, m_lib));
        m_cables.push_back(m_cableOwners.back().get());
    }
    m_cableCount = static_cast<int>(m_cables.size());
}

void mooringSystem::createBodies(reader& r) {
    for (const std::string& name : namesWithPrefix(r, "rigidBody", "rb")) {
        m_bodyOwners.push_back(rigidBodyFactory::create(r, name));
        m_bodies.push_back(m_bodyOwners.back().get());
    }
    m_bodyCount = static_cast<int>(m_bodies.size());
}

// A listed vertex that nothing uses is dropped with its number and location,
// so that the three lists keep describing the same vertices.
void mooringSystem::connectObjects() {
    std::size_t j = 0;
    while (j < m_vertexNumbers.size()) {
        vertex joined(static_cast<int>(m_vertexNumbers[j]), m_bcs, m_cables, m_bodies);
        if (joined.connected()) {
            m_vertices.push_back(std::move(joined));
            ++j;
            continue;
        }
        m_vertexNumbers.erase(m_vertexNumbers.begin() + static_cast<std::ptrdiff_t>(j));
        const auto first = m_vertexCoordinates.begin() + static_cast<std::ptrdiff_t>(j * m_dim);
        m_vertexCoordinates.erase(first, first + m_dim);
    }
}

void mooringSystem::setStartState(reader& r, const double& startTime, const timeIndex* storedTimes) {
    updateBoundaryConditions(startTime);
    for (vertex& v : m_vertices) v.setPosition(locationOf(listedIndex(v.number())));
    if (storedTimes)
        printOpen(r, startTime, *storedTimes);
    else
        printOpen(r, startTime);
    for (cable* c : m_cables) {
        c->setLengthFromMesh();
        c->setDimensionMap();
        c->makeNonDim();
        c->initMemoryMaterial(startTime);
    }
    updateBoundaryConditions(startTime);
    updateTensionValues(startTime);
}

void mooringSystem::checkWorkMemory() const {
    std::size_t total = 0;
    for (const cable* c : m_cables) total += c->workBytes();
    if (total <= workMemoryBound) return;
    std::ostringstream message;
    message << "FATAL ERROR: The cables need about " << total / mebibyte
            << " MiB for their state and work arrays, more than the " << workMemoryBound / mebibyte
            << " MiB kelvaPost allows for a whole system:";
    for (const cable* c : m_cables)
        message << "\n\t" << c->keyName() << ": " << c->state().nElements() << " elements (from " << elementSource(*c)
                << "), " << c->nQ() << " points, about " << c->workBytes() / mebibyte << " MiB";
    message << "\nAn element has its order + numLib.qPointsAdded (here " << m_lib.qPointsAdded()
            << ") points, and a point about " << 10 * m_dim + 5 << " values (dimensionNumber " << m_dim << ").";
    printer::fatalMessage(message.str());
}

int mooringSystem::listedIndex(int number) const {
    for (std::size_t j = 0; j < m_vertexNumbers.size(); ++j)
        if (m_vertexNumbers[j] == number) return static_cast<int>(j);
    return -1;
}

const double* mooringSystem::locationOf(int listed) const { return m_vertexCoordinates.data() + listed * m_dim; }

void mooringSystem::updateBoundaryConditions(const double& t) {
    for (boundaryCondition* bc : m_bcs) bc->evaluate(t);
    for (vertex& v : m_vertices) v.updaterqv();
    if (!m_integratePosition) return;
    for (cable* c : m_cables) c->integratePosition();
    for (vertex& v : m_vertices) v.updaterqv();
}

void mooringSystem::updateTensionValues(const double& t) {
    for (cable* c : m_cables) {
        c->getStrain();
        c->getMoment();
    }
    for (vertex& v : m_vertices) v.updateT();
    for (cable* c : m_cables) c->getTension(t);
    for (vertex& v : m_vertices) v.updateT();
}

void mooringSystem::printOpen(reader& r, const double& t0) {
    resultNames::check(r.outputname(), m_cables, m_bodies);
    // The stored results are always read where they lie, so they are opened for appending.
    const char mode = 'a';
    // time.dat is read here once for the whole run: every later reload finds
    // its record in the index, reloadNext reads on through its lines, and the
    // record check takes its times from them.
    std::fstream times;
    const int k = r.openTimeFile(times, mode, t0, m_timeIndex);
    m_timesOpen = times.is_open();
    openRecords(r, k);
}

void mooringSystem::printOpen(reader& r, const double& t0, const timeIndex& storedTimes) {
    resultNames::check(r.outputname(), m_cables, m_bodies);
    m_timeIndex = storedTimes;
    m_timesOpen = true;
    openRecords(r, m_timeIndex.find(t0, m_timeIndex.tolerance().at(t0)));
}

void mooringSystem::openRecords(reader& r, int k) {
    const char mode = 'a';
    m_nextTime = timeLines::cursor();
    // Every mesh is known before any cable makes its arrays, so that the
    // whole system's memory is checked before it is taken.
    for (cable* c : m_cables) c->openMesh(r, k, mode);
    checkWorkMemory();
    for (cable* c : m_cables) c->openRecords(r, k, mode);
    for (dynamicRigidBody* b : m_bodies) b->printOpen(r, k, mode);
    m_records.open(r.outputname(), m_timeIndex.lines(), m_cables, m_bodies);
    m_nextRecord = 0;
}

void mooringSystem::reload(const double& t) {
    const int k = m_timeIndex.find(t, m_timeIndex.tolerance().at(t));
    // reloadNext reads on from the line after record k.
    m_nextTime = m_timeIndex.after(k);
    for (cable* c : m_cables) m_records.note(c->reload(k));
    for (dynamicRigidBody* b : m_bodies) m_records.note(b->reload(k));
    m_records.require(k);
    m_storedTime = m_records.timeOf(k);
    m_nextRecord = k + 1;
    updateBoundaryConditions(t);
    updateTensionValues(t);
}

double mooringSystem::reloadNext() {
    double t = 0.0;
    // Past the last stored time, or once the time file is closed, there is
    // no record to load: nothing changes.
    if (!m_timesOpen || !m_timeIndex.lines().nextNumber(m_nextTime, t)) return -1.0;
    for (cable* c : m_cables) m_records.note(c->reloadNext());
    for (dynamicRigidBody* b : m_bodies) m_records.note(b->reloadNext());
    // A record the run did not finish writing is no stored state: the walk ends before it.
    if (!m_records.readOn(m_nextRecord > 0 ? m_nextRecord++ : 0)) return -1.0;
    m_storedTime = t;
    updateBoundaryConditions(t);
    updateTensionValues(t);
    return t;
}

void mooringSystem::printClose() {
    m_timesOpen = false;
    for (cable* c : m_cables) c->printClose();
    for (dynamicRigidBody* b : m_bodies) b->printClose();
}

bool mooringSystem::printCloseAndClean(const std::string& folder) {
    // A cleaning that was stopped while it replaced the files is finished
    // from its journal before anything else is looked at.
    const cleaningJournal::outcome resumed = cleaningJournal::finish(folder);
    if (resumed != cleaningJournal::outcome::none) {
        printClose();
        if (resumed == cleaningJournal::outcome::failed) return false;
        writeSPlots(folder, false);
        return true;
    }
    // The times read when the files were opened; a system whose files are
    // closed reads them again.
    timeLines reread;
    if (!m_timesOpen) {
        std::ifstream in(folder + "/time.dat", std::ios::binary);
        if (!in) return true;
        reread = timeLines::read(in);
    }
    const timeLines& lines = m_timesOpen ? m_timeIndex.lines() : reread;
    const restartOrder order(lines.times);
    if (!orderable(folder, lines, order)) return false;
    if (order.keepsAll() && !lines.hasBlankLines()) {
        printClose();
        writeSPlots(folder, false);
        return true;
    }
    const std::vector<bool>& keep = order.kept();
    if (order.keepsAll())
        std::cout << "time file held blank lines, rewriting it without them..." << std::endl;
    else
        std::cout << "time file was not causal, cleaning all output files..." << std::endl;
    // Every repaired copy is written before any original is replaced, and
    // time.dat is replaced last: a failure changes no file, and after an
    // interruption the journal of the batch tells which files were replaced.
    repairBatch batch;
    bool ok = true;
    if (!order.keepsAll()) {
        for (cable* c : m_cables) ok = c->printCloseAndClean(folder, keep) && ok;
        for (dynamicRigidBody* b : m_bodies) ok = b->printCloseAndClean(folder, keep) && ok;
    }
    printClose();
    ok = printer::makeCausal("time.dat", folder, lines.lineKeep(keep)) && ok;
    if (!batch.commit(ok)) return false;
    writeSPlots(folder, !order.keepsAll());
    return true;
}

bool mooringSystem::orderable(const std::string& folder, const timeLines& lines, const restartOrder& order) {
    const std::size_t k = order.firstDecrease();
    if (k == restartOrder::npos) return true;
    const std::size_t before = order.keptBefore(k);
    std::cout << "FATAL ERROR: Could not clean " << folder << ": line " << lines.lineOf(k) + 1
              << " of time.dat holds the time " << lines.times[k] << ", which is not after the time "
              << lines.times[before] << " of line " << lines.lineOf(before) + 1
              << ", and no restarted run explains that order. No result file was changed." << std::endl;
    printClose();
    return false;
}

// After a repair only the cables whose derived files were written get their
// s-plot; a folder left in order gives every cable one.
void mooringSystem::writeSPlots(const std::string& folder, bool repaired) {
    for (cable* c : m_cables)
        if (!repaired || c->printMode() == 1) c->printSPlot(folder);
}

}  // namespace kelva
