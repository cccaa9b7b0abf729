// The list of files put in place, which a run's record gives as its outputs.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/outputFile.h"
#include "output/writtenFiles.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;

// True only when the path occurs exactly once in the list, so a duplicate entry fails the check
// just as a missing one does.
bool listed(const std::string& path) {
    const std::vector<std::string> all = writtenFiles::all();
    return std::count(all.begin(), all.end(), path) == 1;
}

TEST(writtenFiles, listsEveryFilePutInPlaceOnceAndNoneThatWasNot) {
    tempFolder dir;
    // The same target is written twice, yet it must be listed once.
    outputFile::writeText(dir.file("single.dat"), "1");
    outputFile::writeText(dir.file("single.dat"), "2");
    { outputFile never(dir.file("discarded.dat")); }
    {
        // While a batch is alive, writeText leaves its files for the batch to put in place.
        // commitAll lists them, and a batch dropped without commitAll lists nothing.
        outputFile::batch outputs;
        outputFile::writeText(dir.file("first.dat"), "a");
        outputFile::writeText(dir.file("second.dat"), "b");
        EXPECT_FALSE(listed(dir.file("first.dat"))) << "a file of a batch is in place only once the batch is";
        outputs.commitAll();
    }
    {
        outputFile::batch abandoned;
        outputFile::writeText(dir.file("abandoned.dat"), "c");
    }
    for (const char* name : {"single.dat", "first.dat", "second.dat"}) EXPECT_TRUE(listed(dir.file(name))) << name;
    for (const char* name : {"discarded.dat", "abandoned.dat"}) EXPECT_FALSE(listed(dir.file(name))) << name;
}

}  // namespace
}  // namespace kelva
