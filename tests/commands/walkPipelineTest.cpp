// The statistics walk on two threads gives what it gives on one: every
// sample handled once, in order, with the values it was filled with; the
// console in the order of a walk on one thread; the tables byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/walkPipeline.h"
#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

// Standard output held in a string while a pipeline wraps it.
struct capturedOutput {
    std::ostringstream text;
    std::streambuf* console = std::cout.rdbuf(text.rdbuf());
    ~capturedOutput() { std::cout.rdbuf(console); }
};

// 1000 samples through a ring of a few: the handler sees each time once, in
// order, with its values, and says something for every 50th; the walk's
// thread prints for every 70th after handing it on. Returns the console and
// the times the handler saw.
std::pair<std::string, std::vector<double>> walkThrough(int threads) {
    capturedOutput out;
    std::vector<double> seen;
    walkSample shape;
    shape.tensions.assign(2, std::vector<double>(100000));  // 1.6 MB: a ring of 2 samples
    shape.strains.assign(2, std::vector<double>(3));
    {
        walkPipeline pipeline(shape, [&](const walkSample& s) {
            for (const auto& t : s.tensions)
                if (t.front() != s.time || t.back() != -s.time) throw std::logic_error("sample not as filled");
            seen.push_back(s.time);
            return static_cast<int>(s.time) % 50 == 0 ? "handled " + std::to_string(s.time) + "\n" : std::string();
        }, threads);
        if (threads > 1) {
            EXPECT_EQ(pipeline.depth(), 2u);
        }
        for (int k = 0; k < 1000; ++k) {
            walkSample& s = pipeline.next();
            s.time = k;
            for (auto& t : s.tensions) {
                t.front() = k;
                t.back() = -k;
            }
            pipeline.push();
            if (k % 70 == 0) std::cout << "walked to " << k << std::endl;
        }
        pipeline.finish();
        std::cout << "done\n";
    }
    return {out.text.str(), seen};
}

TEST(walkPipeline, twoThreadsHandleAndPrintAsOneDoes) {
    const auto [oneText, oneSeen] = walkThrough(1);
    const auto [twoText, twoSeen] = walkThrough(2);
    EXPECT_EQ(twoText, oneText);
    EXPECT_EQ(twoSeen, oneSeen);
    ASSERT_EQ(oneSeen.size(), 1000u);
    for (std::size_t k = 0; k < oneSeen.size(); ++k) EXPECT_EQ(oneSeen[k], static_cast<double>(k));
    // On one thread each sample is handled as it is handed on.
    EXPECT_TRUE(oneText.starts_with("handled 0.000000\nwalked to 0\nhandled 50.000000\n")) << oneText;
}

TEST(walkPipeline, whatTheHandlerThrowsReachesTheWalk) {
    for (const int threads : {1, 2}) {
        capturedOutput out;
        walkSample shape;
        shape.tensions.assign(1, std::vector<double>(4));
        walkPipeline pipeline(shape, [](const walkSample& s) -> std::string {
            if (s.time == 3) throw std::runtime_error("fault at 3");
            return "";
        }, threads);
        const auto walk = [&] {
            for (int k = 0; k < 100; ++k) {
                pipeline.next().time = k;
                pipeline.push();
            }
            pipeline.finish();
        };
        EXPECT_THROW(walk(), std::runtime_error) << threads << " threads";
    }
}

// A folder whose record 2 holds NaN and whose last record was cut off: the
// NaN warning comes before the warning about the cut record, as on one
// thread, and every table is the same whatever the threads.
TEST(walkPipeline, aRunOnTwoThreadsWritesWhatARunOnOneWrites) {
    resultsFolder f;
    const int records = 300;
    f.times.clear();
    std::vector<double> strains;
    for (int k = 0; k < records; ++k) {
        f.times.push_back(0.5 * k);
        strains.push_back(0.01 + 0.005 * std::sin(0.3 * k));
    }
    const modalRecordFn straight = strainPerRecord(f, strains);
    const int nModes = f.cables[0].nModes();
    f.modal = [=](int k, int record, double time) {
        std::vector<double> values = straight(k, record, time);
        if (record == 2) values[3 * nModes + 1] = std::numeric_limits<double>::quiet_NaN();
        return values;
    };
    const std::vector<std::string> options = {"-range", "-fatigue", "-stats", "-spectral", "-segment", "64", "-area",
                                              "1e-4"};
    std::map<int, std::pair<std::string, std::map<std::string, std::string>>> runs;
    for (const int threads : {1, 2}) {
        commandCase c(f);
        const std::string modal = c.file("cable1.dat");
        std::filesystem::resize_file(modal, std::filesystem::file_size(modal) - 8);
        const runResult result = runPrepared(c.dir.str(), options, [threads] {
            ::setenv(walkPipeline::threadsVariable, std::to_string(threads).c_str(), 1);
        });
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::string output = result.output;
        for (std::size_t at = output.find(c.dir.str()); at != std::string::npos; at = output.find(c.dir.str()))
            output.replace(at, c.dir.str().size(), "<folder>");
        std::map<std::string, std::string> tables = outputsOf(c.file("processed"));
        tables.erase("report.html");  // it names the folder, which differs from run to run
        runs[threads] = {output, tables};
    }
    const std::string& console = runs[1].first;
    const std::size_t nan = console.find("WARNING: NaN values in the state of cable cable1 at t=0.5");
    const std::size_t cut = console.find("ends before");
    EXPECT_NE(nan, std::string::npos) << console;
    EXPECT_NE(cut, std::string::npos) << console;
    EXPECT_LT(nan, cut) << console;
    EXPECT_EQ(runs[2].first, console);
    EXPECT_GT(runs[1].second.size(), 10u);
    EXPECT_TRUE(runs[2].second == runs[1].second);
}

}  // namespace
}  // namespace kelva
