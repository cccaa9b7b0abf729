// The number reader of text records against the stream extraction it
// replaces: for every text, the same sequence of extractions gives the same
// bits, the same success or failure, and leaves a value untouched exactly
// where the stream leaves it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "results/textNumbers.h"

namespace kelva {
namespace {

// What one extraction left: the bits of the target (preset to a marker) and
// whether it succeeded.
struct extraction {
    std::uint64_t bits;
    bool ok;
    bool operator==(const extraction&) const = default;
};

constexpr double marker = -7.25;
constexpr int mostReads = 64;

std::vector<extraction> byStream(const std::string& text) {
    std::istringstream in(text);
    std::vector<extraction> out;
    for (int i = 0; i < mostReads; ++i) {
        double x = marker;
        const bool ok = static_cast<bool>(in >> x);
        out.push_back({std::bit_cast<std::uint64_t>(x), ok});
        if (!ok) break;
    }
    return out;
}

std::vector<extraction> byReader(const std::string& text, bool& lookaheadAgrees) {
    textNumbers numbers(text);
    std::vector<extraction> out;
    lookaheadAgrees = true;
    for (int i = 0; i < mostReads; ++i) {
        const bool another = numbers.holdsAnother();
        double x = marker;
        const bool ok = numbers.read(x);
        lookaheadAgrees = lookaheadAgrees && another == ok;
        out.push_back({std::bit_cast<std::uint64_t>(x), ok});
        if (!ok) break;
    }
    // Nothing is read after a failure, as from a failed stream.
    double x = marker;
    lookaheadAgrees = lookaheadAgrees && numbers.failed() && !numbers.read(x) && x == marker;
    return out;
}

std::string shown(const std::vector<extraction>& e) {
    std::ostringstream s;
    for (const extraction& x : e) s << std::hexfloat << std::bit_cast<double>(x.bits) << (x.ok ? " ok, " : " FAIL, ");
    return s.str();
}

void expectSameAsStream(const std::string& text) {
    bool lookaheadAgrees = false;
    const std::vector<extraction> expected = byStream(text);
    const std::vector<extraction> got = byReader(text, lookaheadAgrees);
    EXPECT_EQ(got, expected) << "text \"" << text << "\"\n stream: " << shown(expected) << "\n reader: " << shown(got);
    EXPECT_TRUE(lookaheadAgrees) << "holdsAnother differs from the next read on \"" << text << "\"";
}

TEST(textNumbersTest, awkwardTextsReadAsTheStreamReadsThem) {
    const std::vector<std::string> texts = {
        // signs, zeros, points
        "0", "-0", "+0", "-0.0", "+5", "-5", "+-5", "-+5", "--5", "++5", "+", "-", ".", "+.", "-.5", "+.5", "5.",
        "5.e3", ".e3", "0.e1", "00012", "000", "-000.000e000", "1.2.3", "1..2", "1-2", "1+2", "3e5e3", "1e5.5",
        // exponents
        "1e", "1e+", "1E-", "-0e", "1e+5", "1E+05", "1e-5-3", "e5", "E", "1e308", "1e309", "-1e309", "1e400",
        "1e-400", "-1e-400", "1e99999999999999999999", "1e-99999999999999999999", "0e99999999999999999999",
        "0.0000000000000000000000000000000000000001e-300", "100000000000000000000000000000000000000000e290",
        "0.00000000000000000000000000000001e340", "0." + std::string(400, '0') + "1e10",
        "-1" + std::string(400, '0') + "e-10", "0" + std::string(400, '0') + ".5",
        // the edges of the range: largest, overflow, smallest normal, denormals, underflow
        "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
        "1.7976931348623159e308", "-1.7976931348623159e308", "2.2250738585072014e-308",
        "2.2250738585072011e-308", "2.2250738585072009e-308", "4.9406564584124654e-324", "5e-324", "-5e-324",
        "3e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "2.4e-324", "1e-323",
        // 17 and more digits, ties and near-ties
        "0.1", "0.30000000000000004", "9007199254740993", "9007199254740992.5", "9007199254740993.0000000000000001",
        "2.22044604925031308084726333618164062e-16", "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203126",
        "123456789012345678901234567890123456789012345678901234567890e-40",
        // spellings the stream does not take
        "inf", "-inf", "+inf", "infinity", "INF", "nan", "-nan", "NaN", "nan(0x1)", "0x10", "0x1p3", "1,5", "1_000",
        "\x01", std::string("1\0" "2", 3), "1d5", "1f",
        // blanks, line ends, separators
        "", " ", "\t\t", "\r", "\r\n", " 1 \t2\r", "1\r\n", "1\t\v\f2", "  -3.5e-2\t+4  ", "1\t2\t3\r\n", "1 x",
        "1\t2\tend", "7 1e999 8", "7 inf 8", "7 -1e-999 8"};
    for (const std::string& text : texts) expectSameAsStream(text);
}

TEST(textNumbersTest, randomDoublesPrintedAt16And17DigitsReadAsTheStreamReadsThem) {
    std::mt19937_64 random(20);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> ordinary(-1e4, 1e4);
    for (int precision : {16, 17}) {
        std::ostringstream text;
        text.precision(precision);
        for (int i = 0; i < 20000; ++i) {
            // Any bit pattern (denormals and extremes included), and values of
            // the size cable records hold.
            double x = std::bit_cast<double>(bits(random));
            if (!std::isfinite(x) || i % 2 == 0) x = ordinary(random);
            text << x << (i % 7 == 0 ? " \r\n" : "\t");
        }
        const std::string all = text.str();
        std::istringstream in(all);
        textNumbers numbers(all);
        int count = 0;
        for (double expected = 0.0; in >> expected; ++count) {
            double got = marker;
            ASSERT_TRUE(numbers.read(got)) << "number " << count << " at precision " << precision;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << std::hexfloat << got << " against " << expected << ", number " << count;
        }
        EXPECT_EQ(count, 20000);
        EXPECT_FALSE(numbers.holdsAnother());
    }
}

// Short texts of the characters that decide where a number ends, so that
// every way the two readers could part is met many times.
TEST(textNumbersTest, randomTextsOfNumberCharactersReadAsTheStreamReadsThem) {
    const std::string alphabet = "0123456789..eE+- \t\r\nxi";
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        // Huge and tiny exponents now and then, so out-of-range numbers occur.
        if (i % 10 == 0) text += (i % 20 == 0 ? "e-400" : "e400");
        expectSameAsStream(text);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace kelva
