// The whole system rebuilt from a results folder: the case keys it reads, the
// stored states it reloads into cables and bodies, the conditions it brings to
// the requested time, and the closing and repair of the stored files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "bodies/dynamicRigidBody.h"
#include "system/systemCase.h"

namespace kelva {
namespace {

using test::expectNear;
using test::lineFrom;
using test::received;

constexpr double pi = 3.141592653589793;

class systemReload : public test::systemTest {};

// Vertex 1 swings about its listed location (0, 0, -20) with amplitude (2, 0, 1) at 0.25 Hz, so
// omega is pi/2. At t = 2.0 the sine is 0 and the cosine is -1, which gives position (0, 0, -20)
// and velocity (-pi, 0, -pi/2). The times are visited out of order to show that each reload sets
// the motion from t alone.
TEST_F(systemReload, sineFairleadFollowsTheRequestedTime) {
    folder.times = {0.0, 0.5, 1.0, 1.5, 2.0};
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
    folder.vertexLocations = {1, 0, 0, -20, 2, 100, 0, -20};
    folder.extraKeys = "bc1.mode = sine\nbc1.vertex = 1\nbc1.amplitude = 2 0 1\nbc1.frequency = 0.25\n"
                       "bc2.mode = fixed\nbc2.vertex = 2\n";
    folder.modal = test::straightLines(folder, {lineFrom({0, 0, -20}, {1, 0, 0}, 0.01, 100.0)});
    const auto sys = build();
    const double omega = 2 * pi * 0.25;
    // 0.7 is not stored: the nearest record is loaded, but the motion is that of 0.7.
    for (double t : {1.5, 0.5, 0.7, 2.0}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        sys->reload(t);
        const auto e = received(*sys->cables()[0], 1);
        expectNear(e.r, {2 * std::sin(omega * t), 0, -20 + std::sin(omega * t)}, 1e-9, "fairlead position");
        expectNear(e.v, {2 * omega * std::cos(omega * t), 0, omega * std::cos(omega * t)}, 1e-9, "fairlead velocity");
    }
}

// A point body at vertex 2 turned 90 degrees about z; record k puts it at
// (100 + k, 0, -10 - k) moving with k along its own x axis, and stretches the
// cable by 0.01 k.
class bodyAtFairlead : public test::systemTest {
protected:
    // The times stay at the fixture's defaults. The tests below find records 1, 2 and 3 at times
    // 0, 1 and 2, so records are counted from 1.
    void SetUp() override {
        test::systemTest::SetUp();
        folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
        folder.bodies = {test::storedBody{}};
        folder.vertexLocations = {1, 0, 0, -50, 2, 100, 0, -10};
        folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\n";
        // The lambda copies the folder as it is at this point. Each record k gets a line from the
        // anchor at (0, 0, -50), strained by 0.01 k.
        folder.modal = [f = folder](int cable, int record, double time) {
            return test::straightLines(f, {lineFrom({0, 0, -50}, {1, 0, 0}, 0.01 * record, 100.0)})(cable, record,
                                                                                                   time);
        };
        // Entries 0 to 2 hold the position, the four from index 3 hold the turn of 90 degrees
        // about z built from h = sqrt(0.5), and entries 7 to 9 hold the velocity (k, 0, 0) in body
        // axes. The turn makes that velocity (0, k, 0) in world axes, as expectRecord checks.
        folder.body = [](int, int k, double) {
            const double h = std::sqrt(0.5);
            return std::vector<double>{100.0 + k, 0, -10.0 - k, h, 0, 0, h, double(k), 0, 0, 0, 0, 0};
        };
    }

    // A strain of 0.01 k shows as a tension of 1e4 k along world x. The body reads the reaction in
    // its own axes, which are turned 90 degrees about z, so that x-directed force appears on its y
    // axis: record 3 gives (0, 3e4, 0).
    void expectRecord(const mooringSystem& sys, int k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const auto e = received(*sys.cables()[0], 2);
        expectNear(e.r, {100.0 + k, 0, -10.0 - k}, 1e-9, "end position");
        expectNear(e.v, {0, double(k), 0}, 1e-9, "end velocity");
        expectNear(e.T, {1e4 * k, 0, 0}, 1e-6, "the cable keeps its tension");
        // The body keeps the reaction to the cable's pull, in its own axes.
        const auto& loads = sys.bodies()[0]->vertexLoads();
        expectNear({loads.begin(), loads.begin() + 3}, {0, 1e4 * k, 0}, 1e-6, "body load");
    }
};

TEST_F(bodyAtFairlead, reloadedBodyMovesTheCableEnd) {
    // Starting at time 1.0 loads record 2, and reload(2.0) then loads record 3.
    const auto sys = build(1.0);
    expectRecord(*sys, 2);
    sys->reload(2.0);
    expectRecord(*sys, 3);
}

// reloadNext returns the time it loaded, or -1 when no later time is stored. Reloading by time can
// still step back afterwards.
TEST_F(bodyAtFairlead, reloadThenReloadNextWalksTheRecords) {
    const auto sys = build();
    sys->reload(0.0);
    expectRecord(*sys, 1);
    EXPECT_EQ(sys->reloadNext(), 1.0);
    expectRecord(*sys, 2);
    EXPECT_EQ(sys->reloadNext(), 2.0);
    expectRecord(*sys, 3);
    // Past the last stored time nothing is loaded and nothing changes.
    EXPECT_EQ(sys->reloadNext(), -1.0);
    expectRecord(*sys, 3);
    sys->reload(1.0);
    expectRecord(*sys, 2);
}

// The master vertex 1 stays at its listed location. The slave sits at the master plus
// slavePositions, (0, 0, -10) + (5, 0, 0) = (5, 0, -10), whatever its listed location. Neither
// vertex moves at either time.
TEST_F(systemReload, externalRigidBodyHoldsMasterAndSlaveVertices) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 50.0), test::cableBetween("cable2", 3, 2, 50.0)};
    // The listed location of the slave vertex does not count: the body places it.
    folder.vertexLocations = {1, 0, 0, -10, 2, 20, 0, -30, 3, 99, 99, 99};
    folder.extraKeys = "bc1.mode = externalRigidBody\nbc1.vertex = 1\nbc1.slaves = [3]\nbc1.slavePositions = [5 0 0]\n";
    folder.modal = test::straightLines(folder, {lineFrom({1, 0, -11}, {0.6, 0, -0.8}, 0.01, 50.0, {1, 1, 1}),
                                                lineFrom({4, 0, -12}, {0.6, 0, -0.8}, 0.01, 50.0, {1, 1, 1})});
    const auto sys = build();
    for (double t : {0.0, 2.0}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        sys->reload(t);
        const auto master = received(*sys->cables()[0], 1);
        const auto slave = received(*sys->cables()[1], 3);
        expectNear(master.r, {0, 0, -10}, 1e-9, "master position");
        expectNear(slave.r, {5, 0, -10}, 1e-9, "slave position");
        expectNear(master.v, {0, 0, 0}, 1e-12, "master velocity");
        expectNear(slave.v, {0, 0, 0}, 1e-12, "slave velocity");
    }
}

// In two dimensions vertexLocations still holds four numbers per vertex. The y of each is dropped,
// so (0, 0, -100) and (50, 0, -10) become (0, -100) and (50, -10).
TEST_F(systemReload, twoDimensionalCaseDropsTheYOfEveryListedLocation) {
    folder.dim = 2;
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
    folder.vertexLocations = {1, 0, 0, -100, 2, 50, 0, -10};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 2\n";
    folder.modal = test::straightLines(folder, {lineFrom({0, -100}, {0.6, 0.8}, 0.0, 100.0)});
    const auto sys = build();
    EXPECT_EQ(sys->vertexCoordinates(), (std::vector<double>{0, -100, 50, -10}));
    expectNear(received(*sys->cables()[0], 1).r, {0, -100}, 1e-9, "start");
    expectNear(received(*sys->cables()[0], 2).r, {50, -10}, 1e-9, "end");
}

TEST_F(systemReload, olderCablePrefixIsUsedOnlyWhenTheNewerFindsNothing) {
    // Cables are written under both names, yet only cableObject2 is built. Because the newer
    // prefix finds a cable, the cable1 entry under the older prefix is not read.
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0), test::cableBetween("cableObject2", 1, 2, 100.0)};
    folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 2\n";
    const auto sys = build();
    ASSERT_EQ(sys->cables().size(), 1u);
    EXPECT_EQ(sys->cables()[0]->keyName(), "cableObject2");
    EXPECT_EQ(sys->cableCount(), 1);
}

class systemKeys : public test::systemTest {};

// With no key the order is 12; numSet.pMax alone gives 8; with both keys, numLib.pMax wins with 6.
// In each case the basis holds pMax + 1 functions.
TEST_F(systemKeys, basisSetTakesTheNewerKeyThenTheOlderThenTwelve) {
    struct caseRow {
        std::string keys;
        int pMax;
    };
    const caseRow rows[] = {{"", 12}, {"numSet.pMax = 8\n", 8}, {"numSet.pMax = 8\nnumLib.pMax = 6\n", 6}};
    for (const auto& row : rows) {
        folder.extraKeys = row.keys;
        const auto sys = build();
        EXPECT_EQ(sys->lib().pMax(), row.pMax) << row.keys;
        EXPECT_EQ(sys->lib().size(), row.pMax + 1) << row.keys;
    }
}

// caseText replaces the whole case file, so each row tests one bad key on its own. build runs in a
// forked child because the fatal report ends the process, with exit code 1 and the exact framed
// message on standard output.
TEST_F(systemKeys, invalidCaseKeysEndTheRunNamingTheKey) {
    struct caseRow {
        std::string keys;
        std::string message;
    };
    const caseRow rows[] = {
        {"numLib.pMax = 3\n", "The input numLib.pMax must be between 4 and 30 (cable elements use order 4). Found 3."},
        {"numSet.pMax = 31\n",
         "The input numSet.pMax must be between 4 and 30 (cable elements use order 4). Found 31."},
        {"numLib.pType = 2\n", "The input numLib.pType must be 0 (Legendre) or 1 (boundary-interior). Found 2."},
        {"numSet.qPointsAdded = 0\n", "The input numSet.qPointsAdded must be at least 1. Found 0."},
        {"vertexLocations = [1 0 0 0 2 5 0]\n",
         "The input vertexLocations must hold four numbers per vertex (number x y z). Found 7 numbers."},
        {"vertexLocations = [1 0 0 0 2.5 5 0 0]\n",
         "The input vertexLocations lists the vertex number 2.5, which is not a whole number."},
        {"vertexLocations = [3 0 0 0 4 1 1 1 3 5 0 0]\n", "The input vertexLocations lists vertex 3 more than once."},
        {"vertexLocations = [1 0 0 0 2 5 0 0]\nbc1.mode = fixed\nbc1.vertex = 7\n",
         "Boundary condition bc1 acts on vertex 7, which is not listed in vertexLocations."},
    };
    for (const auto& row : rows) {
        folder.caseText = "dimensionNumber = 3\n" + row.keys;
        const auto result = test::runInChild([&] { build(); });
        EXPECT_EQ(result.exitCode, 1) << row.keys;
        EXPECT_EQ(result.output, test::fatalFrame(row.message)) << row.keys;
    }
}

// One cable from a fixed anchor to a point body; record k of the cable carries
// the momentum (k, 0, 0) and record k of the body the position (k, 0, -10), so
// that every kept record can be recognised after a repair.
class systemCleaning : public test::systemTest {
protected:
    void SetUp() override {
        test::systemTest::SetUp();
        folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
        folder.bodies = {test::storedBody{}};
        folder.vertexLocations = {1, 0, 0, -50, 2, 100, 0, -10};
        folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\n";
        // Record k stores the momentum (k, 0, 0) on the line, and cableRecords reads it back as
        // the record's tag.
        folder.modal = [f = folder](int cable, int record, double time) {
            return test::straightLines(f, {lineFrom({0, 0, -50}, {1, 0, 0}, 0.01, 100.0, {double(record), 0, 0})})(
                cable, record, time);
        };
        folder.body = [](int, int k, double) {
            return std::vector<double>{double(k), 0, -10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        };
    }

    // The stored time and tag of every record of a binary file.
    static std::vector<std::pair<double, double>> recordsOf(const std::string& path, std::size_t size,
                                                            std::size_t tagAt) {
        // Each record holds size doubles with its time first. A trailing partial record is dropped
        // by the bound at + size <= values.size().
        const std::vector<double> values = test::readBinaryFile(path);
        std::vector<std::pair<double, double>> records;
        for (std::size_t at = 0; at + size <= values.size(); at += size)
            records.emplace_back(values[at], values[at + tagAt]);
        return records;
    }

    // The tag is read at 1 + 2 * 3 * nModes, past the time and two blocks of three components by
    // nModes values. This is where the first stored momentum value, k, lies.
    std::vector<std::pair<double, double>> cableRecords() const {
        const int nModes = folder.cables[0].nModes();
        return recordsOf(dir.file("cable1.dat"), test::modalRecordSize(3, nModes), 1 + 2 * 3 * nModes);
    }
    // A body record's tag is its x position at index 1, which equals k.
    std::vector<std::pair<double, double>> bodyRecords() const {
        return recordsOf(dir.file("rigidBody1.dat"), test::bodyRecordSize, 1);
    }
};

// The times 0, 1 and 2 only increase, so cleaning leaves all three files byte for byte as they
// were. It closes every file and still writes the cable's sPlot file.
TEST_F(systemCleaning, causalResultsAreLeftAsTheyAreButGetTheirSPlot) {
    const auto sys = build();
    const std::string time = test::readText(dir.file("time.dat"));
    const std::string modes = test::readText(dir.file("cable1.dat"));
    const std::string body = test::readText(dir.file("rigidBody1.dat"));

    EXPECT_TRUE(sys->printCloseAndClean(dir.str()));
    EXPECT_FALSE(sys->timesOpen());
    EXPECT_EQ(test::readText(dir.file("time.dat")), time);
    EXPECT_EQ(test::readText(dir.file("cable1.dat")), modes);
    EXPECT_EQ(test::readText(dir.file("rigidBody1.dat")), body);
    EXPECT_TRUE(std::filesystem::exists(dir.file("cable1_sPlot.dat")));
}

// Once cleaning has closed every file, the walk finds no further time and
// reads no record file.
TEST_F(systemCleaning, closedSystemWalksOnToNoFurtherTime) {
    const auto sys = build();
    sys->reload(0.0);
    ASSERT_TRUE(sys->printCloseAndClean(dir.str()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(sys->reloadNext(), -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Records 1 to 5 carry the times 0, 1, 2, 1, 2. Keeping the last record of each time leaves record
// 1 for time 0, record 4 for time 1 and record 5 for time 2, in both the cable file and the body
// file, and the time file becomes 0, 1, 2.
TEST_F(systemCleaning, restartedRunKeepsTheLastRecordOfEveryTime) {
    folder.times = {0.0, 1.0, 2.0, 1.0, 2.0};
    const auto sys = build();
    testing::internal::CaptureStdout();
    const bool ok = sys->printCloseAndClean(dir.str());
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(ok);
    // rfind from position 0 matches only when the output starts with the message.
    EXPECT_EQ(output.rfind("time file was not causal, cleaning all output files...\n", 0), 0u) << output;
    EXPECT_EQ(test::readLines(dir.file("time.dat")), (std::vector<std::string>{"0", "1", "2"}));
    const std::vector<std::pair<double, double>> kept = {{0, 1}, {1, 4}, {2, 5}};
    EXPECT_EQ(cableRecords(), kept);
    EXPECT_EQ(bodyRecords(), kept);
}

// Only cable1.dat is blocked, yet all five records and times stay in every file, the body file
// included, and cleaning returns false.
TEST_F(systemCleaning, failedRepairIsReportedAndLeavesEveryFileAsItWas) {
    folder.times = {0.0, 1.0, 2.0, 1.0, 2.0};
    const auto sys = build();
    // A folder in the place of its copy blocks the repair of cable1.dat.
    std::filesystem::create_directory(dir.file("tmp_cable1.dat"));
    testing::internal::CaptureStdout();
    const bool ok = sys->printCloseAndClean(dir.str());
    testing::internal::GetCapturedStdout();

    EXPECT_FALSE(ok);
    EXPECT_EQ(cableRecords().size(), 5u);
    EXPECT_EQ(test::readLines(dir.file("time.dat")), (std::vector<std::string>{"0", "1", "2", "1", "2"}));
    EXPECT_EQ(bodyRecords().size(), 5u);
}

}  // namespace
}  // namespace kelva
