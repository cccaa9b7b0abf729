// Memory of the program against what a case promises and what a folder
// stores: the arrays follow the stored meshes, a system too large for the
// bound stops with a message naming the keys that drive it, and running out
// of memory below the bound is a fatal message, not an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/addressSanitizer.h"
#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::commandCase;
using test::resultsFolder;

// Two cables whose case asks for the largest element count and point count
// per element allowed, while their stored meshes have four elements each.
resultsFolder promisingLargeMeshes(int cables, int casedElements) {
    resultsFolder f;
    f.qPointsAdded = 30;
    f.extraKeys = "numLib.pMax = 30\n";
    f.cables.clear();
    for (int i = 1; i <= cables; ++i) {
        test::storedCable c;
        c.name = "cable" + std::to_string(i);
        c.startVertex = 2 * i - 1;
        c.endVertex = 2 * i;
        f.cables.push_back(c);
    }
    f.modal = test::straightLines(f, std::vector<test::straightLine>(f.cables.size(), test::lineIn(3, 0.01)));
    f.caseText = test::composeCase(f);
    for (const test::storedCable& c : f.cables) {
        const std::string key = c.name + ".mesh.N = 4\n";
        f.caseText.replace(f.caseText.find(key), key.size(), c.name + ".mesh.N = " + std::to_string(casedElements) + "\n");
    }
    return f;
}

// Without stored mesh lines the mesh built from the case is the one used.
void emptyMeshFiles(const commandCase& c) {
    for (const test::storedCable& cable : c.results.cables) test::writeText(c.file(cable.name + "_mesh.dat"), "");
}

// Today's figure for this case is about 2 GB (the arrays of two cables of
// 100000 elements of 34 points); the stored meshes need well under 1 MB.
constexpr long peakBoundKiB = 200 * 1024;

TEST(memory, followsTheStoredMeshesNotTheCase) {
    const commandCase c(promisingLargeMeshes(2, 100000));
    // peakKiB: the kernel's accounting of the program and of what it waited for.
    const test::runResult m = c.run({"-vtk", "-print", "-range"});
    ASSERT_EQ(m.exitCode, 0) << m.output;
    EXPECT_NE(m.output.find("Printed 3 VTK files"), std::string::npos) << m.output;
    EXPECT_GT(m.peakKiB, 0);
    EXPECT_LT(m.peakKiB, peakBoundKiB);
}

// Three cables of 100000 elements of order 4 with 30 added points need about
// 3 GiB: more than the bound, so the run stops before any array is made and
// names what drives the size.
TEST(memory, aSystemBeyondTheBoundStopsNamingItsKeys) {
    const commandCase c(promisingLargeMeshes(3, 100000));
    emptyMeshFiles(c);
    const test::runResult m = c.run({"-print"});
    EXPECT_EQ(m.exitCode, 1);
    const std::string& out = m.output;
    EXPECT_NE(out.find("FATAL ERROR: The cables need about "), std::string::npos) << out;
    EXPECT_NE(out.find(" MiB kelvaPost allows for a whole system:"), std::string::npos) << out;
    for (const std::string name : {"cable1", "cable2", "cable3"})
        EXPECT_NE(out.find(name + ": 100000 elements (from the case key " + name + ".mesh.N), 3400000 points"),
                  std::string::npos)
            << out;
    EXPECT_NE(out.find("numLib.qPointsAdded (here 30)"), std::string::npos) << out;
    EXPECT_NE(out.find("dimensionNumber 3"), std::string::npos) << out;
    EXPECT_LT(m.peakKiB, peakBoundKiB);
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

// One cable of 100000 elements with 30 added points is within the bound
// (about 1 GiB) but not within an address space of 400 MB: the allocation
// fails, and the run ends with a message saying which command ran out of
// memory, exit code 1, and no table started.
TEST(memory, runningOutOfMemoryIsAFatalMessageNotAnAbort) {
#ifdef KELVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
#endif
    const commandCase c(promisingLargeMeshes(1, 100000));
    emptyMeshFiles(c);
    const test::runResult run = test::runPrepared(c.dir.str(), {"-print"}, [] {
        const rlimit limit{400L << 20, 400L << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(120);
    });
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("FATAL ERROR: kelvaPost stopped while running -print on " + c.dir.str() +
                              ": it ran out of memory.\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

}  // namespace
}  // namespace kelva
