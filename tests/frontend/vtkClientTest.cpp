// The VTK files of written results folders, in every dimension and walk,
// opened with VTK's own legacy polydata reader (tests/frontend/vtkReaderTest.py)
// and compared with the -print tables of the same run. Skipped where VTK's
// Python modules are not installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/clientSkip.h"

namespace kelva {
namespace {

using namespace test;

constexpr int skipped = 77;  // the script's exit code when VTK is missing

// The Debian Python (the one VTK's modules install into) running the script.
runResult runReaderScript(const std::string& folder, const std::vector<std::string>& options) {
    std::vector<std::string> args = {
        "/usr/bin/python3", std::string(KELVA_SOURCE_DIR) + "/tests/frontend/vtkReaderTest.py", KELVA_EXE, folder};
    args.insert(args.end(), options.begin(), options.end());
    runOptions run;
    run.errToo = true;
    run.execFailed = skipped;  // no Debian Python, so no VTK either
    return runArgs(args, run);
}

struct clientCase {
    const char* name;
    int dim;
    int qPointsAdded;
    std::vector<std::vector<storedElement>> meshes;  // one per cable
    std::vector<std::string> options;                // the walk
};

class vtkClientTest : public ::testing::TestWithParam<clientCase> {};

TEST_P(vtkClientTest, legacyReaderSeesWhatTheTablesHold) {
    const clientCase& k = GetParam();
    resultsFolder f;
    f.dim = k.dim;
    f.qPointsAdded = k.qPointsAdded;
    f.times = {0.0, 0.5, 1.0, 1.5};
    f.cables.clear();
    for (std::size_t i = 0; i < k.meshes.size(); ++i)
        f.cables.push_back(cableNamed("cable" + std::to_string(i + 1), k.meshes[i]));
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.015, 0.03});
    const commandCase c(f);
    const runResult run = runReaderScript(c.dir.str(), k.options);
    if (run.exitCode == skipped) KELVA_SKIP_WITHOUT_CLIENT("VTK's Python modules for /usr/bin/python3", "python3-paraview");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

const std::vector<storedElement> twoCubics(2, storedElement{3, 0, 0});
const std::vector<storedElement> fourQuartics(4, storedElement{4, 0, 0});

INSTANTIATE_TEST_SUITE_P(
    folders, vtkClientTest,
    ::testing::Values(clientCase{"threeDimensionsEveryStoredTime", 3, 2, {twoCubics, fourQuartics}, {}},
                      clientCase{
                          "twoDimensionsListedTimes", 2, 2, {fourQuartics, twoCubics}, {"-times", "(1.5,0.2,1)"}},
                      clientCase{"oneDimensionFixedStep", 1, 3, {twoCubics}, {"-dt", "0.25"}},
                      clientCase{"onePointCable", 3, 1, {{storedElement{0, 0, 0}}}, {}}),
    [](const ::testing::TestParamInfo<clientCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelva
