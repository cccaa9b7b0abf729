// Repairs staged in a batch: no original is replaced before the commit, and a
// batch that is not committed, or whose repairs did not all succeed, leaves
// every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "input/printer.h"
#include "results/repairBatch.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::tempFolder;
using test::writeText;

const std::string restarted = "0\n1\n2\n1\n2\n3\n";
const std::string cleaned = "0\n1\n2\n3\n";
const std::vector<bool> keep = {true, false, false, true, true, true};

std::vector<std::string> namesIn(const tempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(repairBatch, replacesTheOriginalsOnlyWhenEveryRepairSucceeded) {
    struct batchCase {
        std::string name;
        bool commit;         // commit is called at all
        bool allSucceeded;   // what commit is told
        bool replaced;
        std::string output;
    };
    const std::vector<batchCase> cases = {
        {"committed", true, true, true, ""},
        {"a repair failed", true, false, false,
         "FATAL ERROR: No result file was changed, since not every file could be repaired.\n"},
        {"never committed", false, false, false, ""},
    };
    for (const batchCase& c : cases) {
        SCOPED_TRACE(c.name);
        tempFolder folder;
        writeText(folder.file("a.dat"), restarted);
        writeText(folder.file("b.dat"), restarted);
        testing::internal::CaptureStdout();
        {
            repairBatch batch;
            EXPECT_EQ(repairBatch::current(), &batch);
            ASSERT_TRUE(printer::makeCausal("a.dat", folder.str(), keep));
            ASSERT_TRUE(printer::makeCausal("b.dat", folder.str(), keep));
            // Staged, not yet replaced.
            EXPECT_EQ(readText(folder.file("a.dat")), restarted);
            EXPECT_EQ(readText(folder.file("tmp_b.dat")), cleaned);
            if (c.commit) {
                EXPECT_EQ(batch.commit(c.allSucceeded), c.replaced);
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(repairBatch::current(), nullptr);
        EXPECT_EQ(readText(folder.file("a.dat")), c.replaced ? cleaned : restarted);
        EXPECT_EQ(readText(folder.file("b.dat")), c.replaced ? cleaned : restarted);
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.dat", "b.dat"}));
    }
}

// A copy whose original vanished before the commit cannot replace it: the
// commit reports it and stops, and the copies after it are removed.
TEST(repairBatch, failedReplacementIsReported) {
    tempFolder folder;
    writeText(folder.file("a.dat"), restarted);
    writeText(folder.file("b.dat"), restarted);
    testing::internal::CaptureStdout();
    {
        repairBatch batch;
        ASSERT_TRUE(printer::makeCausal("a.dat", folder.str(), keep));
        ASSERT_TRUE(printer::makeCausal("b.dat", folder.str(), keep));
        fs::remove(folder.file("tmp_a.dat"));
        EXPECT_FALSE(batch.commit(true));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("FATAL ERROR: Could not repair " + folder.file("a.dat") +
                                                               ": could not replace it: ",
                                                           0),
              0u);
    EXPECT_EQ(readText(folder.file("a.dat")), restarted);
    EXPECT_EQ(readText(folder.file("b.dat")), restarted);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.dat", "b.dat"}));
}

}  // namespace
}  // namespace kelva
