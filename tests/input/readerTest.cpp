/*
 * Tests reader, which reads setup.txt from a results folder and offers static lookups on its input
 * stream. The lookups return a value or a default, fill an output and report a hit, try a second
 * key in mustRead, and list numbered object names through getKeys. Building a reader also sets the
 * output format flag binaryOutput, which is shared by all readers, so the fixtures set it back to
 * true after each test. Every case file sits in a temporary folder written before the reader is
 * built; a folder without setup.txt behaves as if no key were given.
 */
#include "input/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/paramName.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;
using test::writeText;

// A results folder holding the given setup.txt.
class caseFolder {
public:
    // Writes setup.txt at once, so a reader built later on path() finds it.
    explicit caseFolder(const std::string& setup) { writeText(m_folder.file("setup.txt"), setup); }
    std::string path() const { return m_folder.str(); }

private:
    tempFolder m_folder{"kelva_reader"};
};

// Keeps the class-wide format flag of one test from leaking into the next.
class readerTest : public ::testing::Test {
protected:
    // binaryOutput is static, so it is set back to true after every test.
    void TearDown() override { reader::binaryOutput = true; }
};

// A read with a default returns the value or the default and writes nothing. A read into an output
// returns whether the key was found and leaves the output alone on a miss. Vectors get the found
// elements appended, so {1} and [3 4] give {1, 3, 4]. The overload that takes a default replaces
// the vector by the default on a miss but appends on a hit.
TEST_F(readerTest, readOverloadsGiveValueOrDefault) {
    caseFolder folder("n = 4\nx = 2.5\nname = chain A\nlist = (1, 2)\nints = [3 4]\n");
    reader r(folder.path());
    std::istream& in = r.m_input;

    EXPECT_EQ(reader::read(in, "n", 7), 4);
    EXPECT_EQ(reader::read(in, "absent", 7), 7);
    EXPECT_DOUBLE_EQ(reader::read(in, "x", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(reader::read(in, "absent", 1.0), 1.0);
    // A string value gives its first word only.
    EXPECT_EQ(reader::read(in, "name", std::string("none")), "chain");
    EXPECT_EQ(reader::read(in, "absent", std::string("none")), "none");
    EXPECT_EQ(reader::read(in, "absent", "literal"), "literal");
    EXPECT_EQ(reader::read(in, "list", std::vector<double>{9.0}), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(reader::read(in, "absent", std::vector<double>{9.0}), (std::vector<double>{9.0}));

    int n = -1;
    EXPECT_TRUE(reader::read(in, "n", n));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(reader::read(in, "absent", n));
    EXPECT_EQ(n, 4);
    double x = -1.0;
    EXPECT_TRUE(reader::read(in, "x", x));
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_FALSE(reader::read(in, "absent", x));
    EXPECT_DOUBLE_EQ(x, 2.5);
    std::string word = "kept";
    EXPECT_FALSE(reader::read(in, "absent", word));
    EXPECT_EQ(word, "kept");
    EXPECT_TRUE(reader::read(in, "name", word));
    EXPECT_EQ(word, "chain");

    std::vector<int> ints = {1};
    EXPECT_TRUE(reader::read(in, "ints", ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(reader::read(in, "absent", ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 3, 4}));
    std::vector<double> list = {0.5};
    EXPECT_TRUE(reader::read(in, "list", list));
    EXPECT_EQ(list, (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_FALSE(reader::read(in, "absent", list));
    EXPECT_EQ(list, (std::vector<double>{0.5, 1.0, 2.0}));

    std::vector<double> withDefault = {0.5};
    EXPECT_TRUE(reader::read(in, "list", withDefault, {9.0}));
    EXPECT_EQ(withDefault, (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_FALSE(reader::read(in, "absent", withDefault, {9.0}));
    EXPECT_EQ(withDefault, (std::vector<double>{9.0}));
}

// The trailing slash is kept as given in both names, and the doubled slash in the setup path still
// opens the same file.
TEST_F(readerTest, folderNamesAreKeptAsGiven) {
    caseFolder folder("x = 1\n");
    reader r(folder.path() + "/");
    EXPECT_EQ(r.outputname(), folder.path() + "/");
    EXPECT_EQ(r.sourcename(), folder.path() + "/");
    EXPECT_TRUE(r.oldResults());
    EXPECT_EQ(reader::read(r.m_input, "x", 0), 1);  // <folder>//setup.txt opens the same file
}

// Without setup.txt every lookup misses and getKeys finds nothing; a second lookup still gets the
// default, so the stream stays usable.
TEST_F(readerTest, missingSetupFindsNothing) {
    tempFolder empty("kelva_reader");
    reader::binaryOutput = false;
    reader r(empty.str());
    EXPECT_FALSE(reader::binaryOutput);  // no format key: the flag keeps its value
    EXPECT_EQ(reader::read(r.m_input, "x", 3), 3);
    EXPECT_TRUE(r.getKeys("cable").empty());
    EXPECT_EQ(reader::read(r.m_input, "x", 3), 3);
}

TEST_F(readerTest, crlfCaseReadsLikeLfCase) {
    const std::string lf =
        "% comment\ncable1.length = 50\ncable2.length = 60\nname = 'my cable'\nlist = {1,\n2,\n3}\n"
        "depth =\n7\nlast = 8";
    std::string crlf;
    // Turns each \n into \r\n, so every lookup below must read the same as from the LF file, with
    // no \r left in any value.
    for (char c : lf) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
    caseFolder lfFolder(lf);
    caseFolder crlfFolder(crlf);
    reader a(lfFolder.path());
    reader b(crlfFolder.path());

    EXPECT_EQ(b.getKeys("cable"), a.getKeys("cable"));
    EXPECT_EQ(reader::read(b.m_input, "list", std::vector<double>{}), (std::vector<double>{1.0, 2.0, 3.0}));
    for (const char* key : {"cable1.length", "name", "depth", "last"}) {
        std::string fromLf, fromCrlf;
        EXPECT_TRUE(reader::read(a.m_input, key, fromLf)) << key;
        EXPECT_TRUE(reader::read(b.m_input, key, fromCrlf)) << key;
        EXPECT_EQ(fromCrlf, fromLf) << key;
    }
    EXPECT_DOUBLE_EQ(reader::read(b.m_input, "depth", 0.0), 7.0);
    EXPECT_EQ(reader::read(b.m_input, "name", std::string()), "my");
}

struct formatCase {
    const char* setup;
    bool before;
    bool after;
};

class outputFormatTest : public ::testing::TestWithParam<formatCase> {
protected:
    void TearDown() override { reader::binaryOutput = true; }
};

TEST_P(outputFormatTest, setsBinaryOutput) {
    caseFolder folder(GetParam().setup);
    reader::binaryOutput = GetParam().before;
    reader r(folder.path());
    EXPECT_EQ(reader::binaryOutput, GetParam().after);
}

// ascii, txt and 0 select text; binary, bin and 1 select binary. When both keys are present
// print.format decides, and without either the flag keeps the value it had.
INSTANTIATE_TEST_SUITE_P(
    keys, outputFormatTest,
    ::testing::Values(formatCase{"print.format = ascii\n", true, false}, formatCase{"print.format = txt\n", true, false},
                      formatCase{"print.format = 0\n", true, false}, formatCase{"print.format = binary\n", false, true},
                      formatCase{"print.format = 1\n", false, true}, formatCase{"print.format = bin\n", false, true},
                      formatCase{"outputFormat = txt\n", true, false},
                      formatCase{"outputFormat = binary\nprint.format = ascii\n", true, false},
                      formatCase{"print.format = binary\noutputFormat = ascii\n", false, true},
                      formatCase{"x = 1\n", true, true}, formatCase{"x = 1\n", false, false}),
    [](const ::testing::TestParamInfo<formatCase>& info) {
        // The starting value is part of the name so that the two x = 1 cases differ.
        return test::paramName(info.index, std::string(info.param.setup) + (info.param.before ? " wasBinary" : " wasText"));
    });

// Names are the prefix directly followed by digits, listed once in order of first appearance.
// cableTypes and cableType1 do not count, nor do the commented cable5 or the bare cable line. Only
// keys at the very start of a line are found, so the indented cable3 is left out although findKey
// accepts leading blanks.
TEST_F(readerTest, getKeysFindsNumberedObjectsInOrderOfFirstAppearance) {
    caseFolder folder(
        "cable2.length = 2\ncable1.length = 1\ncable2.EA = 3\ncableTypes = 2\n  cable3.length = 1\n"
        "cableType1.EA = 5\ncable4 = chainA\ncable12=7\n% cable5.length = 1\ncable\nbody1.mass = 2\n");
    reader r(folder.path());
    EXPECT_EQ(r.getKeys("cable"), (std::vector<std::string>{"cable2", "cable1", "cable4", "cable12"}));
    EXPECT_EQ(r.getKeys("body"), (std::vector<std::string>{"body1"}));
    EXPECT_TRUE(r.getKeys("bc").empty());
    EXPECT_DOUBLE_EQ(reader::read(r.m_input, "body1.mass", 0.0), 2.0);  // rewound afterwards
}

// mustRead tries the first key, then the second, and each lookup also goes through the template.
// body3.mass is found as heavy.mass because body3 = heavy, and body2 shows that the first key wins
// when both are present.
TEST_F(readerTest, mustReadTakesKeyThenAlternative) {
    caseFolder folder("body1.m = 5\nbody2.mass = 6\nbody2.m = 1\nbody3 = heavy\nheavy.mass = 7\n");
    reader r(folder.path());
    EXPECT_DOUBLE_EQ(r.mustRead<double>("body1.mass", "body1.m"), 5.0);
    EXPECT_DOUBLE_EQ(r.mustRead<double>("body2.mass", "body2.m"), 6.0);
    EXPECT_DOUBLE_EQ(r.mustRead<double>("body3.mass", "body3.m"), 7.0);
}

// When neither key is found, the first key is reported through fatalNotFound without an example,
// and the process ends with code 1.
TEST_F(readerTest, mustReadWithoutEitherKeyNamesTheFirst) {
    caseFolder folder("body1.volume = 2\n");
    const auto result = test::runInChild([&folder] {
        reader r(folder.path());
        r.mustRead<double>("body1.mass", "body1.m");
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "* * * FATAL ERROR * * * \n\tCannot find value of body1.mass in input file. \n\n"
              "* * * Terminating kelva simulation * * * \n\n\n");
}

// Whole arguments are compared from argv[0] onwards. A match sets index to the first occurrence (2
// for the repeated -vtk) and returns true; a miss returns false with index still argc, so prefixes
// and other cases of letters never match.
TEST(findFlag, exactMatchFromIndexZero) {
    std::vector<std::string> args = {"kelvaPost.x", "results", "-vtk", "-p", "-vtk"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    const int argc = static_cast<int>(argv.size());

    const std::vector<std::pair<std::string, int>> cases = {
        {"-vtk", 2}, {"-p", 3}, {"results", 1}, {"kelvaPost.x", 0}, {"-print", argc}, {"-P", argc}, {"-vt", argc}};
    for (const auto& [flag, expected] : cases) {
        int index = argc;
        EXPECT_EQ(reader::findFlag(flag, argc, argv.data(), index), expected != argc) << flag;
        EXPECT_EQ(index, expected) << flag;
    }
}

}  // namespace
}  // namespace kelva
