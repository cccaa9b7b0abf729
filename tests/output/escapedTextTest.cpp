// Names written into a table's `%` lines and into messages: control bytes
// escaped and long words cut; and end to end, a folder, design file or
// campaign whose name holds a newline leaves every header line of every
// table starting with `%`, so that readers never take a piece of a name for data.
#include "output/escapedText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/campaignCase.h"
#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

TEST(escapedText, escapesEveryControlByteAndCutsLongWordsBetweenCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain name-1.txt", "plain name-1.txt"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {std::string("\0\x1B[2J\x7F", 6), "\\x00\\x1B[2J\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 stays as it is
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(escapedText::of(text), escaped) << escaped;
    EXPECT_EQ(escapedText::prefix(std::string(100, 'w'), 40), std::string(40, 'w') + "...");
    EXPECT_EQ(escapedText::prefix("short", 40), "short");
    // "é" is two bytes: a cut between them would leave half a character.
    EXPECT_EQ(escapedText::prefix("abc\xC3\xA9xyz", 4), "abc...");
    EXPECT_EQ(escapedText::quoted("a\nb"), "\"a\\nb\"");
}

std::size_t fields(const std::string& line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1; }

// Every line of a table is a `%` line or a row with as many cells as the
// column line above it names (a header line cut by a newline leaves a short
// row); rows other than check.dat's (which start with the line's name) start
// with a number.
void expectHeadersIntact(const std::string& folder) {
    int tables = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".dat") continue;
        ++tables;
        std::string columns;
        for (const std::string& line : readLines(e.path().string())) {
            if (line.rfind("%", 0) == 0) {
                columns = line;
                continue;
            }
            if (columns.find('\t') != std::string::npos) {
                EXPECT_EQ(fields(line.substr(0, line.find("\t%"))), fields(columns.substr(0, columns.find("\t%"))))
                    << e.path() << ": " << line;
            }
            if (e.path().filename() == "check.dat") continue;
            std::istringstream cell(line.substr(0, line.find('\t')));
            double x = 0.0;
            EXPECT_TRUE(cell >> x && cell.eof()) << e.path() << ": " << line;
        }
    }
    EXPECT_GE(tables, 4) << folder;
}

TEST(escapedText, aNewlineInAFolderOrDesignFileNameLeavesEveryHeaderLineAComment) {
    const commandCase c(linearStrainCase(crestFactors()));
    const std::string folder = c.dir.str() + "/res\nults\x1B[1m";  // a link to the folder
    fs::create_directory_symlink(c.dir.path(), folder);
    const std::string design = c.file("design\n.txt");
    writeText(design, "line cable1 mbs 1e9\nuls 1 1\nfls 1 1\n");
    const runResult r = runProgram({folder, "-range", "-fatigue", "-stats", "-spectral", "-check", design, "-area",
                                    "1e-4"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectHeadersIntact(c.file("processed"));
    EXPECT_EQ(readLines(c.file("processed/check.dat")).front(),
              "% Design check of the results in " + c.dir.str() + "/res\\nults\\x1B[1m against " + c.dir.str() +
                  "/design\\n.txt");
}

TEST(escapedText, aNewlineInACampaignFileNameLeavesEveryHeaderLineAComment) {
    campaignCase c;
    c.addFolder("A", {0, 1, 2, 3}, {1e-3, 3e-3, 1e-3, 2e-3});
    c.addFolder("B", {0, 1, 2, 3}, {2e-3, 5e-3, 2e-3, 1e-3});
    const std::string file = c.dir.file("ca\nmp.txt");
    writeText(file, "A A 10 g1\nB B 20 g1\n");
    const runResult r = runProgram({file, "-campaign", "-range", "-stats"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectHeadersIntact(c.dir.file("ca\nmp_campaign"));
}

}  // namespace
}  // namespace kelva
