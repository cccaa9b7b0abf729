// The console's warnings kept for the record, the console itself unchanged.
#include <gtest/gtest.h>

#include <sstream>

#include "record/consoleWarnings.h"

namespace kelva {
namespace {

// One scenario: the pieces are inserted in order into the watched stream, and the warnings are the
// complete lines expected to be kept.
struct consoleCase {
    const char* name;
    std::vector<std::string> pieces;  // written one after the other
    std::vector<std::string> warnings;
};

// A line is kept only when "WARNING: " begins it and a newline ends it. A prefix split across
// writes still counts, a lookalike such as "WARNED" does not, and text left without a newline is
// not kept.
const consoleCase cases[] = {
    {"oneLine", {"WARNING: a\n"}, {"WARNING: a"}},
    {"inPieces", {"WAR", "NING: No output", " times ", "selected", "\n"}, {"WARNING: No output times selected"}},
    {"amongOtherLines", {"Printed x\nWARNING: b\nWrote y\n"}, {"WARNING: b"}},
    {"notAtTheStart", {"Note: WARNING: c\n", " WARNING: d\n"}, {}},
    {"likeAWarningAtFirst", {"WARN", "ED\n", "WAR", "Ning\n"}, {}},
    {"twoInOneWrite", {"WARNING: e\nWARNING: f\n"}, {"WARNING: e", "WARNING: f"}},
    {"unfinishedLine", {"WARNING: g"}, {}},
};

TEST(consoleWarnings, keepsTheWarningLinesAndPassesEverythingOn) {
    for (const consoleCase& c : cases) {
        std::ostringstream console;
        std::string written;
        {
            // The watcher lives only inside this block. After the block ends, the write of "after"
            // must still land in the same stream's text.
            consoleWarnings watch(console);
            for (const std::string& piece : c.pieces) {
                console << piece;
                written += piece;
            }
            console << std::flush;
            EXPECT_EQ(watch.lines(), c.warnings) << c.name;
            EXPECT_EQ(console.str(), written) << c.name;
        }
        console << "after";
        EXPECT_EQ(console.str(), written + "after") << c.name << ": the stream writes where it did before";
    }
}

TEST(consoleWarnings, singleCharactersAndEndlAreSeenToo) {
    std::ostringstream console;
    consoleWarnings watch(console);
    // put writes a single character and endl adds the newline and flushes; the warning line must
    // be assembled from these too.
    for (const char ch : std::string("WARNING: h")) console.put(ch);
    console << std::endl;
    EXPECT_EQ(watch.lines(), std::vector<std::string>{"WARNING: h"});
    EXPECT_EQ(console.str(), "WARNING: h\n");
}

}  // namespace
}  // namespace kelva
