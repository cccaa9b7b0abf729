// The walks of -print and -vtk, which find each record through the indexes of
// the stored files, against a plain sequential walk: for every output time the
// record is found by the line-by-line search of time.dat and reached by
// reading every record from the first one on. Every table, VTK file and index
// line must be the same bytes, and the same not-found warnings must be
// printed, on a restarted folder asked for repeated, unstored, unordered and
// out-of-range times, in binary and in text form.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cable/cable.h"
#include "support/commandCase.h"
#include "frontend/kelvaPost.h"
#include "frontend/postProcessingFunctions.h"
#include "input/globals.h"
#include "input/reader.h"
#include "system/mooringSystem.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A run restarted twice: 1 and 1.5 are stored twice, 2.5 three times.
const std::vector<double> storedTimes = {0, 0.5, 1, 1.5, 1, 1.5, 2, 2.5, 2.5, 3, 2.5, 3.5};

resultsFolder restartedFolder(bool binary) {
    resultsFolder f;
    f.binary = binary;
    f.times = storedTimes;
    f.cables = {cableNamed("cable1", std::vector<storedElement>(3)),
                cableNamed("cable2", {storedElement{2, 0, 0}, storedElement{4, 0, 0}})};
    f.cables[1].startVertex = 3;
    f.cables[1].endVertex = 4;
    std::vector<double> strains;
    for (std::size_t k = 0; k < storedTimes.size(); ++k) strains.push_back(0.001 * static_cast<double>(k + 1));
    f.modal = strainPerRecord(f, strains);
    return f;
}

// The output times of a walk and the stored line each one is read from.
struct output {
    double time;
    int line;
};

// The line-by-line search of time.dat for every time, with its warnings.
std::vector<output> searched(const std::string& folder, const std::vector<double>& times, std::string& warnings) {
    std::ifstream timeFile(folder + "/time.dat", std::ios::binary);
    std::ostringstream printed;
    std::streambuf* old = std::cout.rdbuf(printed.rdbuf());
    std::vector<output> outputs;
    for (const double t : times) outputs.push_back({t, reader::findStartTimeLine(timeFile, t, 1e-8)});
    std::cout.rdbuf(old);
    warnings = printed.str();
    return outputs;
}

// Writes what -print and -vtk write for the outputs into folder/processed and
// folder/VTK, reaching each record by reading all records before it.
void plainWalk(const std::string& folder, const std::vector<output>& outputs) {
    globals::reset();
    std::ostringstream ignored;
    std::streambuf* old = std::cout.rdbuf(ignored.rdbuf());
    {
        reader r(folder);
        mooringSystem system(r, storedTimes.front());
        fs::create_directories(folder + "/processed");
        std::vector<std::ofstream> tables;
        for (const cable* c : system.cables())
            for (const std::string& name : printVariableNames)
                tables.emplace_back(folder + "/processed/" + c->outputName() + "_" + name + ".dat", std::ios::binary);
        std::vector<std::ostream*> streams;
        for (std::ofstream& t : tables) streams.push_back(&t);
        std::ofstream outputTime(folder + "/processed/outputTime.dat", std::ios::binary);
        fs::create_directories(folder + "/VTK");
        std::ofstream timeOfIndex(folder + "/VTK/timeOfIndex.txt", std::ios::binary);
        timeOfIndex << "time\tindex\n";
        int index = 0;
        for (const output& o : outputs) {
            system.reload(storedTimes.front());
            for (int k = 1; k < o.line; ++k) system.reloadNext();
            system.updateBoundaryConditions(o.time);
            system.updateTensionValues(o.time);
            outputTime << o.time << "\n";
            printNodalCableValues(system, system.lib(), o.time, static_cast<int>(printVariableNames.size()),
                                  streams.data());
            printVTKtimeIndex(timeOfIndex, o.time, index);
            printCables2VTK(folder, system, index);
            ++index;
        }
    }
    std::cout.rdbuf(old);
    globals::reset();
}

// Lines of program output that report a time not found.
std::string warningLines(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::string warnings;
    while (std::getline(in, line))
        if (line.rfind("WARNING: Time t=", 0) == 0) warnings += line + "\n";
    return warnings;
}

struct walkCase {
    const char* name;
    std::vector<std::string> options;  // time selection after -print / -vtk; "list" for the list file
    std::vector<double> times;         // the listed times these options select
    double dt = 0.0;                   // or the step from the first to the last stored time
};

void PrintTo(const walkCase& walk, std::ostream* os) { *os << walk.name; }

// Every step from the first stored time while below the last one, summed as the walk sums it.
std::vector<double> fixedSteps(double dt) {
    std::vector<double> times;
    for (double t = storedTimes.front(); t < storedTimes.back(); t += dt) times.push_back(t);
    return times;
}

class indexedWalkTest : public ::testing::TestWithParam<std::tuple<bool, walkCase>> {};

TEST_P(indexedWalkTest, writesTheFilesOfThePlainSequentialWalk) {
    const auto& [binary, walk] = GetParam();
    commandCase program(restartedFolder(binary));
    tempFolder plain("kelva_plainwalk");
    resultsFolder copy = restartedFolder(binary);
    copy.folder = plain.str();
    writeResults(copy);

    const std::vector<std::string> listFile = {"-timeList", program.file("times.txt")};
    writeText(program.file("times.txt"), "2.5\n1\n0.75\n7\n1.5\n1e-9\n-2\n1.25\n3.5\n0\n");
    std::vector<std::string> options = walk.options.empty() || walk.options[0] != "list" ? walk.options : listFile;
    std::string printedByProgram;
    for (const char* command : {"-print", "-vtk"}) {
        std::vector<std::string> args{command};
        args.insert(args.end(), options.begin(), options.end());
        const runResult result = program.run(args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        printedByProgram += result.output;
    }

    std::string warnings;
    std::vector<output> outputs;
    if (walk.dt > 0.0) {
        outputs = searched(plain.str(), fixedSteps(walk.dt), warnings);
    } else if (!walk.times.empty()) {
        outputs = searched(plain.str(), walk.times, warnings);
    } else {
        for (std::size_t k = 0; k < storedTimes.size(); ++k)
            outputs.push_back({storedTimes[k], static_cast<int>(k) + 1});
    }
    plainWalk(plain.str(), outputs);
    EXPECT_EQ(warningLines(printedByProgram), warnings + warnings);  // once per command

    int compared = 0;
    for (const char* sub : {"processed", "VTK"}) {
        for (const auto& entry : fs::directory_iterator(plain.path() / sub)) {
            const std::string name = std::string(sub) + "/" + entry.path().filename().string();
            EXPECT_EQ(readText(program.file(name)), readText(entry.path().string())) << name;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2 * 8 + 1 + 1 + 2 * static_cast<int>(outputs.size()));
}

INSTANTIATE_TEST_SUITE_P(
    walks, indexedWalkTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(walkCase{"every stored record", {}, {}},
                          walkCase{"listed on the command line",
                                   {"-times", "(1.5,0.5,2.5,1,0.25,4,3,1.5,0.75)"},
                                   {1.5, 0.5, 2.5, 1, 0.25, 4, 3, 1.5, 0.75}},
                          walkCase{"listed in a file", {"list"}, {2.5, 1, 0.75, 7, 1.5, 1e-9, -2, 1.25, 3.5, 0}},
                          walkCase{"fixed step", {"-dt", "0.3"}, {}, 0.3})),
    [](const ::testing::TestParamInfo<std::tuple<bool, walkCase>>& info) {
        std::string name = std::string(std::get<0>(info.param) ? "binary_" : "text_") + std::get<1>(info.param).name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace kelva
