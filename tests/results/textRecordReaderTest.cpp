// The buffered line reader of text record files against std::getline on the
// same stream: the same lines, the same end, from any line start it is put
// on, whatever the stream's own position in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "results/textNumbers.h"
#include "results/textRecordReader.h"

namespace kelva {
namespace {

struct lineAt {
    std::streamoff start;
    std::string text;
};

// The lines as std::getline reads them, with the position each starts at.
std::vector<lineAt> getlineLines(const std::string& content) {
    std::istringstream in(content);
    std::vector<lineAt> lines;
    for (std::streamoff at = 0;; at = in.tellg()) {
        std::string line;
        if (!std::getline(in, line)) break;
        lines.push_back({at, line});
        if (in.eof()) break;
    }
    return lines;
}

// Lines shorter and far longer than the reader's buffer, empty ones, CRLF
// ends, and a last line with or without its line feed.
std::string mixedContent(bool lastLineFeed) {
    std::mt19937 random(7);
    std::string content;
    const std::vector<std::size_t> lengths = {0, 1, 17, 0, 70000, 3, 65535, 65536, 200000, 12, 1, 0, 40000, 40000,
                                              40000, 5};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        std::string line(lengths[i], ' ');
        for (char& c : line) c = static_cast<char>('0' + random() % 10);
        if (i % 3 == 1 && !line.empty()) line.back() = '\r';
        content += line + "\n";
    }
    return content + (lastLineFeed ? "9 last\n" : "9 last");
}

TEST(textRecordReaderTest, readsTheLinesGetlineReads) {
    for (bool lastLineFeed : {true, false}) {
        const std::string content = mixedContent(lastLineFeed);
        const std::vector<lineAt> expected = getlineLines(content);
        std::stringstream file(content);
        textRecordReader reader(file);
        std::string_view line;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Others may move the stream between reads.
            file.seekg(static_cast<std::streamoff>(i), std::ios::beg);
            ASSERT_TRUE(reader.nextLine(line)) << "line " << i;
            ASSERT_EQ(line, expected[i].text) << "line " << i;
            const bool last = i + 1 == expected.size();
            EXPECT_EQ(reader.atEnd(), last) << "line " << i;
            EXPECT_EQ(reader.position(), last ? static_cast<std::streamoff>(content.size()) : expected[i + 1].start);
        }
        EXPECT_FALSE(reader.nextLine(line));
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(textRecordReaderTest, readsTheLineOfAnyLineStartItIsPutOn) {
    const std::string content = mixedContent(false);
    const std::vector<lineAt> lines = getlineLines(content);
    std::vector<std::size_t> order;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < lines.size(); ++i) order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    std::stringstream file(content);
    textRecordReader reader(file);
    std::string_view line;
    for (std::size_t i : order) {
        reader.seek(lines[i].start);
        ASSERT_TRUE(reader.nextLine(line)) << "line " << i;
        EXPECT_EQ(line, lines[i].text) << "line " << i;
        // The next line follows without a seek.
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(reader.nextLine(line));
            EXPECT_EQ(line, lines[i + 1].text) << "line " << i + 1;
        }
    }
    ASSERT_TRUE(reader.skipLines(3));
    reader.seek(0);
    EXPECT_TRUE(reader.skipLines(static_cast<int>(lines.size())));
    EXPECT_FALSE(reader.skipLines(1));
    reader.seek(lines[4].start);
    ASSERT_TRUE(reader.nextLine(line));
    EXPECT_EQ(line, lines[4].text);
    reader.seekEnd();
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.nextLine(line));
}

TEST(textRecordReaderTest, emptyOrUnopenedFileHoldsNoLine) {
    std::stringstream empty("");
    std::ifstream unopened;
    for (std::istream* file : {static_cast<std::istream*>(&empty), static_cast<std::istream*>(&unopened)}) {
        textRecordReader reader(*file);
        std::string_view line;
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.nextLine(line));
        reader.seekEnd();
        EXPECT_FALSE(reader.nextLine(line));
    }
    std::stringstream oneEmptyLine("\n");
    textRecordReader reader(oneEmptyLine);
    std::string_view line = "x";
    ASSERT_TRUE(reader.nextLine(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(reader.atEnd());
}

// Lines of numbersPerLine numbers at 17 digits, some far longer than the
// reader's buffer, and lines a record walk must not take as whole: one number
// short, one too many, "nan" among them; CRLF ends are whole.
constexpr int numbersPerLine = 3000;

std::string numberLines(std::vector<bool>& whole) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> value(-1e4, 1e4);
    std::string content;
    for (int i = 0; i < 120; ++i) {
        const int kind = i % 7;
        const int count = numbersPerLine + (kind == 3 ? -1 : kind == 5 ? 1 : 0);
        std::ostringstream line;
        line.precision(17);
        for (int j = 0; j < count; ++j) {
            if (kind == 6 && j == 100)
                line << "nan";
            else
                line << value(random);
            line << (j + 1 < count ? " " : "");
        }
        content += line.str() + (kind == 2 ? " \r\n" : "\n");
        whole.push_back(kind != 3 && kind != 5 && kind != 6);
    }
    return content;
}

// What the record walk reads from the line itself.
bool readsWhole(std::string_view line, std::vector<double>& out) {
    textNumbers numbers(line);
    out.assign(numbersPerLine, 0.0);
    return numbers.read(numbersPerLine, out.data()) && !numbers.holdsAnother();
}

TEST(textRecordReaderTest, numbersConvertedAheadAreTheLineItsOwnReadingGives) {
    std::vector<bool> whole;
    const std::string content = numberLines(whole);
    const std::vector<lineAt> lines = getlineLines(content);
    std::stringstream file(content);
    textRecordReader reader(file);
    std::string_view line;
    std::vector<double> expected;
    // In order: from the third line on, every whole line comes converted.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double* ahead = reader.aheadNumbers(numbersPerLine);
        file.seekg(static_cast<std::streamoff>(i), std::ios::beg);
        ASSERT_TRUE(reader.nextLine(line));
        ASSERT_EQ(readsWhole(line, expected), static_cast<bool>(whole[i])) << "line " << i;
        ASSERT_EQ(ahead != nullptr, i >= 2 && whole[i]) << "line " << i;
        if (ahead != nullptr) {
            ASSERT_EQ(std::memcmp(expected.data(), ahead, expected.size() * sizeof(double)), 0) << "line " << i;
        }
        reader.convertAhead(numbersPerLine);
    }
    // Jumps, in-order stretches and a count the line does not hold: what is
    // taken is always the line read, and nothing is taken after a jump.
    std::mt19937 random(3);
    std::size_t i = lines.size();
    int taken = 0;
    for (int step = 0; step < 400; ++step) {
        const bool jump = i >= lines.size() || random() % 4 == 0;
        if (jump) {
            i = random() % lines.size();
            reader.seek(lines[i].start);
        }
        const bool otherCount = random() % 8 == 0;
        const double* ahead = reader.aheadNumbers(otherCount ? numbersPerLine + 1 : numbersPerLine);
        ASSERT_TRUE(reader.nextLine(line));
        ASSERT_EQ(line, lines[i].text);
        if (jump || otherCount) {
            ASSERT_EQ(ahead, nullptr) << "step " << step;
        }
        if (ahead != nullptr) {
            ASSERT_TRUE(readsWhole(line, expected));
            ASSERT_EQ(std::memcmp(expected.data(), ahead, expected.size() * sizeof(double)), 0) << "step " << step;
            ++taken;
        }
        reader.convertAhead(numbersPerLine);
        ++i;
    }
    EXPECT_GT(taken, 100);
}

}  // namespace
}  // namespace kelva
