/*
 * Tests the text lookup under every setup file read. findKey cuts the value of a key out of a
 * stream, alternativeKey redirects a dotted key through one template name, and read converts found
 * values to numbers, words and lists. strip, stripFromUnwanted, splitKey and checkUnwanted clean
 * and split the text. Each lookup scans from the start of the stream and leaves it rewound, so one
 * stream serves many keys in any order. A missing key gives the KEY_NOT_FOUND sentinel; only a key
 * left without a value ends the process, and that case is tested in a child.
 */
#include "input/kelvaIO.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/paramName.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::runInChild;

struct keyCase {
    const char* text;
    const char* key;
    const char* value;
};

class findKeyTest : public ::testing::TestWithParam<keyCase> {};

TEST_P(findKeyTest, cutsOutTheValueOfTheFirstKeyLine) {
    std::istringstream in(GetParam().text);
    EXPECT_EQ(kelvaIO::findKey(in, GetParam().key), GetParam().value);
}

// Lines starting with % or // are skipped and only the first matching line counts. A key must
// match whole (cable1X is not cable1) and be followed by =, and its value may begin on a later
// line. Commas in the value become blanks, but an outer bracket or quote pair is removed and its
// contents kept as written. An unclosed bracket takes the rest of the file.
INSTANTIATE_TEST_SUITE_P(
    lines, findKeyTest,
    ::testing::Values(
        keyCase{"gravity=9.81\n", "gravity", "9.81"},
        keyCase{"gravity = 9.81\n", "gravity", "9.81"},
        keyCase{"  \tgravity = 9.81 % turned on\n", "gravity", "9.81"},
        keyCase{"gravity = 9.81 // turned on\n", "gravity", "9.81"},
        keyCase{"gravity = 9.81", "gravity", "9.81"},  // no line end at the end of the file
        keyCase{"% gravity = 1\ngravity = 2\n", "gravity", "2"},
        keyCase{"// gravity = 1\ngravity = 2\n", "gravity", "2"},
        keyCase{"gravity = 1\ngravity = 2\n", "gravity", "1"},
        keyCase{"diameter = 0.1\n", "diam", "KEY_NOT_FOUND"},
        keyCase{"cable1X = 2\ncable1 = 3\n", "cable1", "3"},
        keyCase{"x 5 6\nx = 7\n", "x", "7"},  // a key line needs its =
        keyCase{"other = 1\n", "gravity", "KEY_NOT_FOUND"},
        keyCase{"", "gravity", "KEY_NOT_FOUND"},
        keyCase{"depth =\n\n   5\n", "depth", "5"},
        keyCase{"name = my cable, chain\n", "name", "my cable  chain"},
        keyCase{"list = (1, 2, (3))\n", "list", "1, 2, (3)"},
        keyCase{"list = {1,\n2,\n3}\nnext = 4\n", "list", "1,\n2,\n3"},
        keyCase{"list = <a [b] c>\n", "list", "a [b] c"},
        keyCase{"name = 'my cable'\n", "name", "my cable"},
        keyCase{"name = \"a (b\" c\n", "name", "a (b"},
        keyCase{"list = (1, 2\n3\n", "list", "1, 2\n3\n"}),  // never closed: the rest of the file
    [](const ::testing::TestParamInfo<keyCase>& info) {
        // Key and text together name each case after its input.
        return test::paramName(info.index, std::string(info.param.key) + " in " + info.param.text);
    });

// After every lookup the stream is back at position 0 with no error flags, even after a miss that
// read to the end, so the next lookup, a multi-line bracketed value included, sees the whole text.
TEST(findKey, leavesTheStreamRewoundAndGoodAfterEveryLookup) {
    std::istringstream in("a = 1\nb = (2\n3)\n");
    const std::vector<std::pair<std::string, std::string>> lookups = {
        {"b", "2\n3"}, {"a", "1"}, {"missing", "KEY_NOT_FOUND"}, {"a", "1"}, {"b", "2\n3"}};
    for (const auto& [key, value] : lookups) {
        EXPECT_EQ(kelvaIO::findKey(in, key), value) << key;
        EXPECT_TRUE(in.good()) << key;
        EXPECT_EQ(in.tellg(), 0) << key;
    }
}

// A semicolon right after = marks the key as given without a value; findKey prints its report and
// the process ends with code 0.
TEST(findKey, semicolonAfterEqualsEndsTheRunWithExitCodeZero) {
    const auto result = runInChild([] {
        std::istringstream in("other = 1\nlength = ; not given\n");
        kelvaIO::findKey(in, "length");
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "FATAL ERROR in kelvaIO::findKey: \n Key length has no value in the input file!\n");
}

// A key line cut off right after its '=' (nothing but white space up to the
// end of the file) is reported with the same text, as a failure.
TEST(findKey, equalsAtTheEndOfTheFileIsReportedAsFailure) {
    // Both inputs reach the end of the file after = without finding any value.
    for (const char* text : {"length =", "length =  \n\n"}) {
        const auto result = runInChild([text] {
            std::istringstream in(text);
            kelvaIO::findKey(in, "length");
        });
        EXPECT_EQ(result.exitCode, 1) << text;
        EXPECT_EQ(result.output, "FATAL ERROR in kelvaIO::findKey: \n Key length has no value in the input file!\n")
            << text;
    }
}

TEST(alternativeKey, followsOneTemplateLevel) {
    std::istringstream in("cable1 = chainA\nchainA.EA = 1e9\nchainA.mesh.N = 4\ncable2 = chainB\nchainB = chainA\n");
    EXPECT_EQ(kelvaIO::alternativeKey(in, "cable1.EA"), "1e9");
    EXPECT_EQ(kelvaIO::alternativeKey(in, "cable1.mesh.N"), "4");
    EXPECT_EQ(kelvaIO::alternativeKey(in, "cable1.diameter"), "KEY_NOT_FOUND");
    EXPECT_EQ(kelvaIO::alternativeKey(in, "cable3.EA"), "KEY_NOT_FOUND");
    EXPECT_EQ(kelvaIO::alternativeKey(in, "cable2.EA"), "KEY_NOT_FOUND");  // chainB.EA is not followed further

    // read falls back on the template, so cable1.EA is found through chainA, while the plain key
    // cable1 gives the template name itself.
    double ea = 0.0;
    EXPECT_TRUE(kelvaIO::read(in, "cable1.EA", ea));
    EXPECT_DOUBLE_EQ(ea, 1e9);
    std::string name;
    EXPECT_TRUE(kelvaIO::read(in, "cable1", name));
    EXPECT_EQ(name, "chainA");
}

// An int read stops at the first non-digit, so 3.5 gives 3 and 7abc gives 7. A double from text
// that is no number becomes 0 while read still returns true. A string takes only the first word
// once the quotes are removed.
TEST(read, convertsNumbersAndWords) {
    std::istringstream in(
        "n = 3.5\nx = -2.5e-1 % note\nbad = abc\nname = 'my cable'\nmissing = KEY_NOT_FOUND\nlead = 7abc\n");
    int n = -1;
    EXPECT_TRUE(kelvaIO::read(in, "n", n));
    EXPECT_EQ(n, 3);  // an int read stops at the first non-digit
    double x = 0.0;
    EXPECT_TRUE(kelvaIO::read(in, "x", x));
    EXPECT_DOUBLE_EQ(x, -0.25);
    double bad = 9.0;
    EXPECT_TRUE(kelvaIO::read(in, "bad", bad));
    EXPECT_EQ(bad, 0.0);
    int lead = 0;
    EXPECT_TRUE(kelvaIO::read(in, "lead", lead));
    EXPECT_EQ(lead, 7);
    std::string name;
    EXPECT_TRUE(kelvaIO::read(in, "name", name));
    EXPECT_EQ(name, "my");

    // A value that is the sentinel itself counts as missing; outputs stay untouched.
    std::string word = "kept";
    EXPECT_FALSE(kelvaIO::read(in, "missing", word));
    EXPECT_EQ(word, "kept");
    double untouched = 4.0;
    EXPECT_FALSE(kelvaIO::read(in, "absent", untouched));
    EXPECT_EQ(untouched, 4.0);
}

// List reads append to what the vector already holds, flatten nested brackets and stop at the
// first element that does not convert, so 1 2 x 4 keeps 1 and 2. A % comment inside a multi-line
// block is dropped before the numbers are read.
TEST(read, listsHoldExactlyTheElementsReadAndAreAppended) {
    std::istringstream in(
        "nested = (1, 2, (3))\nempty = []\npartial = 1 2 x 4\nblock = {1,\n 2, % two\n 3}\nints = [1, 2.5, 3]\n");
    std::vector<double> nested = {-1.0};
    EXPECT_TRUE(kelvaIO::read(in, "nested", nested));
    EXPECT_EQ(nested, (std::vector<double>{-1.0, 1.0, 2.0, 3.0}));

    std::vector<double> empty;
    EXPECT_TRUE(kelvaIO::read(in, "empty", empty));
    EXPECT_TRUE(empty.empty());

    std::vector<double> partial;
    EXPECT_TRUE(kelvaIO::read(in, "partial", partial));
    EXPECT_EQ(partial, (std::vector<double>{1.0, 2.0}));

    std::vector<int> block;
    EXPECT_TRUE(kelvaIO::read(in, "block", block));
    EXPECT_EQ(block, (std::vector<int>{1, 2, 3}));

    std::vector<int> ints;
    EXPECT_TRUE(kelvaIO::read(in, "ints", ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));  // 2.5 stops an integer list after the 2

    std::vector<double> untouched = {5.0};
    EXPECT_FALSE(kelvaIO::read(in, "absent", untouched));
    EXPECT_EQ(untouched, (std::vector<double>{5.0}));
}

// strip removes only spaces from both ends and leaves tabs. stripFromUnwanted turns each separator
// into a space, removes % and // comments up to but not including the line end, then strips the
// ends; a single / stays.
TEST(stripping, blanksSeparatorsAndComments) {
    const std::vector<std::pair<std::string, std::string>> stripCases = {
        {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}};
    for (auto [in, expected] : stripCases) {
        kelvaIO::strip(in);
        EXPECT_EQ(in, expected);
    }
    const std::vector<std::pair<std::string, std::string>> cleanCases = {
        {"[0, 0, -9.81]", "0  0  -9.81"},
        {"0, 0, -9.81 % gravity", "0  0  -9.81"},
        {"1 % one\n2", "1 \n2"},
        {"a//b\nc", "a\nc"},
        {"a/b", "a/b"},
        {"(a;b:c)", "a b c"},
        {"'x'\"y\"", "x  y"},
        {";", ""}};
    for (auto [in, expected] : cleanCases) {
        const std::string original = in;
        kelvaIO::stripFromUnwanted(in);
        EXPECT_EQ(in, expected) << original;
    }
}

// Empty parts between two dots are kept, a trailing empty part is dropped, and an empty key gives
// no parts.
TEST(splitKey, keepsInnerEmptyPartsOnly) {
    EXPECT_EQ(kelvaIO::splitKey("cable1.mesh.N"), (std::vector<std::string>{"cable1", "mesh", "N"}));
    EXPECT_EQ(kelvaIO::splitKey("a..b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(kelvaIO::splitKey("a."), (std::vector<std::string>{"a"}));
    EXPECT_EQ(kelvaIO::splitKey("gravity"), (std::vector<std::string>{"gravity"}));
    EXPECT_TRUE(kelvaIO::splitKey("").empty());
}

TEST(checkUnwanted, exactlyTheThirteenSeparators) {
    const std::string separators = "(){}[]<>,;:\"'";
    // -1 is included so that EOF is shown not to count as a separator.
    for (int c = -1; c < 256; ++c) {
        const bool expected = c >= 0 && separators.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(kelvaIO::checkUnwanted(c), expected) << c;
    }
}

}  // namespace
}  // namespace kelva
