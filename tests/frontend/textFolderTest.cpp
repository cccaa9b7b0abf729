// A results folder in text form whose numbers keep every bit (17 significant
// digits) gives exactly the outputs of the same folder in binary form: every
// VTK file, table and range file the same bytes, the same messages, whether
// the walk reads the records one after the other or jumps between them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/addressSanitizer.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Two cables and a body at eight stored times; every modal value is off any
// round number, so that a value read one bit away shows in the outputs.
resultsFolder rippledFolder(bool binary) {
    resultsFolder f;
    f.binary = binary;
    f.textDigits = 17;
    f.times = {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(3)),
                cableNamed("cable2", {storedElement{2, 0, 0}, storedElement{5, 0, 0}})};
    f.cables[1].startVertex = 3;
    f.cables[1].endVertex = 4;
    f.bodies = {storedBody{}};
    const modalRecordFn straight =
        straightLines(f, std::vector<straightLine>(f.cables.size(), lineIn(f.dim, 0.004)));
    f.modal = [straight](int cable, int record, double time) {
        std::vector<double> values = straight(cable, record, time);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += 1e-3 * std::sin(0.7 * static_cast<double>(i) + 1.3 * record + cable) / 3.0;
        return values;
    };
    return f;
}

// Every file under the folder's VTK and processed folders with its bytes,
// but the run's record and report, which say when and where it ran.
std::map<std::string, std::string> outputsOf(const commandCase& c) {
    std::map<std::string, std::string> files;
    for (const char* dir : {"VTK", "processed"}) {
        if (!fs::exists(c.file(dir))) continue;
        for (const auto& entry : fs::directory_iterator(c.file(dir))) {
            const std::string name = entry.path().filename().string();
            if (name != "run.json" && name != "report.html") files[std::string(dir) + "/" + name] = readText(entry.path());
        }
    }
    return files;
}

std::string withoutFolder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "{F}");
    return text;
}

void expectSameOutputs(const commandCase& text, const runResult& fromText, const commandCase& binary,
                       const runResult& fromBinary) {
    ASSERT_EQ(fromBinary.exitCode, 0) << fromBinary.output;
    EXPECT_EQ(fromText.exitCode, 0);
    EXPECT_EQ(withoutFolder(fromText.output, text.dir.str()), withoutFolder(fromBinary.output, binary.dir.str()));
    const std::map<std::string, std::string> expected = outputsOf(binary);
    const std::map<std::string, std::string> got = outputsOf(text);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        const auto it = got.find(name);
        ASSERT_NE(it, got.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs";
    }
}

TEST(textFolderTest, givesTheOutputsOfTheBinaryFolderByteForByte) {
    const std::vector<std::vector<std::string>> runs = {
        {"-vtk", "-print", "-range"},
        {"-print", "-vtk", "-times", "(1.5,0.25,1,1.25,0,1.75,0.75)"},
        {"-range", "-dt", "0.5"},
    };
    for (const std::vector<std::string>& options : runs) {
        SCOPED_TRACE(options[0] + " " + options.back());
        commandCase binary(rippledFolder(true));
        commandCase text(rippledFolder(false));
        const runResult fromBinary = binary.run(options);
        const runResult fromText = text.run(options);
        expectSameOutputs(text, fromText, binary, fromBinary);
    }
}

// The numbers of the next records are converted on a second thread; where no
// thread can be started, the walk converts them itself and nothing changes.
TEST(textFolderTest, withoutASecondThreadTheOutputsAreTheSame) {
#ifdef KELVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
#endif
    const std::vector<std::string> options = {"-vtk", "-print", "-range"};
    commandCase binary(rippledFolder(true));
    commandCase text(rippledFolder(false));
    const runResult fromBinary = binary.run(options);
    const runResult fromText = runPrepared(text.dir.str(), options, forbidNewThreads);
    expectSameOutputs(text, fromText, binary, fromBinary);
}

}  // namespace
}  // namespace kelva
