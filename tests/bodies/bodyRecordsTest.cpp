// Reloading a body's stored states from <body>.dat and repairing that file.
#include <gtest/gtest.h>

#include <fstream>

#include "bodies/bodyCase.h"
#include "bodies/rigidBodyFactory.h"
#include "support/resultsWriter.h"

namespace kelva {
namespace {

// The body's 13 state entries, as a vector for comparison.
std::vector<double> stateOf(const dynamicRigidBody& body) { return {body.state(), body.state() + 13}; }

// A folder with one point body and four stored records; record k holds k*100 + i at entry i.
class bodyRecords : public test::bodyTest {
protected:
    test::tempFolder dir{"kelva_body_records"};
    test::resultsFolder folder;
    std::unique_ptr<reader> r;
    std::unique_ptr<dynamicRigidBody> body;

    // Writes one stored body with records 1 to 4 at times 0, 0.5, 1 and 1.5, then builds
    // rigidBody1 from a reader on that folder.
    void SetUp() override {
        test::bodyTest::SetUp();
        folder.folder = dir.str();
        folder.cables.clear();
        folder.bodies = {test::storedBody{}};
        folder.times = {0.0, 0.5, 1.0, 1.5};
        folder.body = [](int, int record, double) { return recordOf(record); };
        test::writeResults(folder);
        r = std::make_unique<reader>(dir.str());
        body = rigidBodyFactory::create(*r, "rigidBody1");
    }

    static std::vector<double> recordOf(int k) {
        std::vector<double> s(13);
        for (int i = 0; i < 13; ++i) s[i] = k * 100 + i;
        return s;
    }
};

// reload returns the time of the record it loads; after reload(1), reloadNext moves on to record 2
// at time 0.5.
TEST_F(bodyRecords, openLoadsTheStartRecordAndReloadsFollowTheIndex) {
    body->printOpen(*r, 2, 'a');
    EXPECT_EQ(stateOf(*body), recordOf(2));
    EXPECT_EQ(body->reload(4), 1.5);
    EXPECT_EQ(stateOf(*body), recordOf(4));
    EXPECT_EQ(body->reload(1), 0.0);
    EXPECT_EQ(body->reloadNext(), 0.5);
    EXPECT_EQ(stateOf(*body), recordOf(2));
}

// Past the last record, reloadNext and reload return -1 and keep the state of record 4; a valid
// index afterwards still loads.
TEST_F(bodyRecords, aMissingRecordLeavesTheStateAndLaterReloadsStillWork) {
    body->printOpen(*r, 4, 'a');
    EXPECT_EQ(body->reloadNext(), -1.0);
    EXPECT_EQ(body->reload(9), -1.0);
    EXPECT_EQ(stateOf(*body), recordOf(4));
    EXPECT_EQ(body->reload(3), 1.0);
    EXPECT_EQ(stateOf(*body), recordOf(3));
}

// Appends a partial record 5: a time and only 4 of its 13 entries.
TEST_F(bodyRecords, aTruncatedRecordIsNotLoaded) {
    {
        std::ofstream out(dir.file("rigidBody1.dat"), std::ios::binary | std::ios::app);
        const double partial[5] = {2.0, 1, 2, 3, 4};
        out.write(reinterpret_cast<const char*>(partial), sizeof(partial));
    }
    body->printOpen(*r, 4, 'a');
    EXPECT_EQ(body->reloadNext(), -1.0);
    EXPECT_EQ(stateOf(*body), recordOf(4));
}

// On disk each record is its time followed by its 13 entries. The flags keep records 1 and 4,
// giving 0.0, record 1, 1.5, record 4.
TEST_F(bodyRecords, cleaningKeepsTheMarkedRecords) {
    body->printOpen(*r, 1, 'a');
    EXPECT_TRUE(body->printCloseAndClean(dir.str(), {true, false, false, true}));
    const std::vector<double> stored = test::readBinaryFile(dir.file("rigidBody1.dat"));
    std::vector<double> expected{0.0};
    for (double v : recordOf(1)) expected.push_back(v);
    expected.push_back(1.5);
    for (double v : recordOf(4)) expected.push_back(v);
    EXPECT_EQ(stored, expected);
}

}  // namespace
}  // namespace kelva
