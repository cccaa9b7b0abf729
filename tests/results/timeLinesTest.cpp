// The one reading of time.dat: for ordinary and odd files, the records and
// their lines, each record's time as the search takes it, the time the record
// check takes, the numbers a reader taking number after number gets, and the
// text kept of every line that is not one plain time.
#include "results/timeLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kelva {
namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Values as text, so that infinities and missing values compare too.
std::vector<std::string> shown(const std::vector<double>& values) {
    std::vector<std::string> out;
    for (const double x : values) {
        std::ostringstream s;
        s.precision(17);
        if (std::isnan(x))
            s << "none";
        else
            s << x;
        out.push_back(s.str());
    }
    return out;
}

struct linesCase {
    const char* name;
    std::string content;
    std::vector<double> times;         // first number per record; inf without one
    std::vector<std::size_t> lineOf;   // from 0
    std::vector<double> checked;       // as the record check takes it; none without a finite time
    std::vector<double> numbers;       // number after number from the start
    std::vector<std::string> texts;    // kept per record; empty for a plain line
};

const std::vector<linesCase> cases = {
    {"empty file", "", {}, {}, {}, {}, {}},
    {"blank lines", "\n0\n \t\n1\n\n", {0, 1}, {1, 3}, {0, 1}, {0, 1}, {"", ""}},
    {"carriage returns", "0\r\n1.5\r\n", {0, 1.5}, {0, 1}, {0, 1.5}, {0, 1.5}, {"", ""}},
    {"no final line end", "0\n1", {0, 1}, {0, 1}, {0, 1}, {0, 1}, {"", ""}},
    {"text after the last time", "0\n1\nend\n", {0, 1, inf}, {0, 1, 2}, {0, 1, none}, {0, 1}, {"", "", "end"}},
    {"text after a time", "0\n1 restart\n2\n", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1}, {"", "1 restart", ""}},
    {"several numbers on a line", "0 5\n1\t7\r\n", {0, 1}, {0, 1}, {0, 1}, {0, 5, 1, 7}, {"0 5", "1\t7\r"}},
    {"numbers run together", "1-2 3\n", {1}, {0}, {1}, {1, -2, 3}, {"1-2 3"}},
    {"times that are not finite", "0\ninf\nnan\n1e999\n", {0, inf, inf, inf}, {0, 1, 2, 3}, {0, none, none, none},
     {0}, {"", "inf", "nan", "1e999"}},
    {"bytes that are no text", std::string("0\n\0\0\n1\n", 7), {0, inf, 1}, {0, 1, 2}, {0, none, 1}, {0},
     {"", std::string("\0\0", 2), ""}},
    // The strict reading and the stream conversion part on these: an
    // exponent without digits, a sign after the plus, a time below the
    // smallest double.
    {"readings that differ", "0\n1e\n+-1\n1e-400\n", {0, inf, inf, 0}, {0, 1, 2, 3}, {0, 1, -1, none}, {0},
     {"", "1e", "+-1", "1e-400"}},
};

TEST(timeLines, readEveryRecordAsEachReaderTakesIt) {
    for (const linesCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.content);
        const timeLines lines = timeLines::read(in);
        EXPECT_EQ(shown(lines.times), shown(c.times));
        std::vector<std::size_t> lineOf;
        for (std::size_t k = 0; k < lines.records(); ++k) lineOf.push_back(lines.lineOf(k));
        EXPECT_EQ(lineOf, c.lineOf);
        std::vector<double> checked;
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < lines.records(); ++k) {
            double time = 0.0;
            checked.push_back(lines.checkedTime(k, time) ? time : none);
            texts.push_back(lines.textOf(k));
        }
        EXPECT_EQ(shown(checked), shown(c.checked));
        EXPECT_EQ(texts, c.texts);
        std::vector<double> numbers;
        timeLines::cursor at;
        for (double x = 0.0; lines.nextNumber(at, x);) numbers.push_back(x);
        EXPECT_EQ(shown(numbers), shown(c.numbers));
        // A reader that has stopped reads nothing more.
        double x = 0.0;
        EXPECT_FALSE(lines.nextNumber(at, x));
        // Read whole: the stream stands cleared at its end.
        EXPECT_TRUE(in.good());
        EXPECT_EQ(static_cast<std::size_t>(in.tellg()), c.content.size());
    }
}

TEST(timeLines, readsAsFewRecordsAsAskedAndNoneOfAMissingFile) {
    std::istringstream in("\n \n0\n1\n");
    const timeLines first = timeLines::read(in, 1);
    EXPECT_EQ(first.records(), 1u);
    EXPECT_EQ(first.lineOf(0), 2u);
    EXPECT_EQ(timeLines::read("/nonexistent/kelva/time.dat").records(), 0u);
}

}  // namespace
}  // namespace kelva
