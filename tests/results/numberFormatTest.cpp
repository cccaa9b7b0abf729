// The fast number conversion against the stream conversion it replaces: the
// same bytes for awkward values at the precisions of tables (6) and text
// records (16), and the stream's own conversion whenever its settings are ones
// the fast path does not reproduce.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "input/printer.h"
#include "results/numberFormat.h"
#include "results/numberWriter.h"

namespace kelva {
namespace {

using limits = std::numeric_limits<double>;

const std::vector<double>& awkwardValues() {
    static const std::vector<double> values = {
        0.0, -0.0, limits::denorm_min(), -limits::denorm_min(), 2.2250738585072009e-308, limits::min(),
        -limits::min(), limits::max(), -limits::max(), 1e-5, 1e-4, 9.99999e-5, 0.0001234565, 123456.5, 1e16, -1e16,
        1e15, 1e17, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0, 100000.0, 999999.0, 1e6, 1234567.0,
        // values that round up a digit at 6 or at 16 significant digits
        999999.5, 9.9999995, 99999.95, 0.99999951, 9.9999999999999995, 0.99999999999999994, 99999999999999990.0,
        9999999999999999.0, 1e21, 5e-324 * 3, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0),
        limits::quiet_NaN(), -limits::quiet_NaN(), limits::infinity(), -limits::infinity()};
    return values;
}

std::string streamText(double value, int precision) {
    std::ostringstream s;
    s.precision(precision);
    s << value;
    return s.str();
}

TEST(numberFormat, writesTheStreamConversionAtTablePrecisionAndRecordPrecision) {
    for (const int precision : {6, 16, 1, numberFormat::maxPrecision}) {
        for (const double value : awkwardValues())
            EXPECT_EQ(numberFormat::text(value, precision), streamText(value, precision))
                << "value " << streamText(value, 17) << " at precision " << precision;
    }
}

TEST(numberFormat, writesIntegersAsTheStream) {
    for (const long long value : {0LL, 7LL, -7LL, 1000000LL, static_cast<long long>(INT_MIN),
                                  static_cast<long long>(INT_MAX), LLONG_MIN, LLONG_MAX}) {
        char buffer[numberFormat::maxChars];
        std::ostringstream s;
        s << value;
        EXPECT_EQ(std::string(buffer, numberFormat::write(buffer, value)), s.str());
    }
}

// A decimal comma and digit groups: a locale the fast path must leave to the stream.
struct commaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

struct streamSetting {
    const char* name;
    void (*apply)(std::ostream&);
    bool fast;  // whether numberFormat reproduces the stream under this setting
};

const streamSetting settings[] = {
    {"default", [](std::ostream&) {}, true},
    {"precision 16", [](std::ostream& s) { s.precision(16); }, true},
    {"precision 1", [](std::ostream& s) { s.precision(1); }, true},
    {"precision 0", [](std::ostream& s) { s.precision(0); }, false},
    {"precision 25", [](std::ostream& s) { s.precision(25); }, false},
    {"fixed", [](std::ostream& s) { s << std::fixed; }, false},
    {"scientific", [](std::ostream& s) { s << std::scientific; }, false},
    {"hexfloat", [](std::ostream& s) { s << std::hexfloat; }, false},
    {"showpos", [](std::ostream& s) { s << std::showpos; }, false},
    {"showpoint", [](std::ostream& s) { s << std::showpoint; }, false},
    {"uppercase", [](std::ostream& s) { s << std::uppercase; }, false},
    {"hex integers", [](std::ostream& s) { s << std::hex << std::showbase; }, false},
    {"width", [](std::ostream& s) { s.width(12); }, false},
    {"comma locale", [](std::ostream& s) { s.imbue(std::locale(std::locale::classic(), new commaPunct)); }, false},
};

// The same items written through a writer and straight to a stream of the same settings.
void writeItems(numberWriter& w, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) w << '\t' << values[i] << "\t" << static_cast<int>(i) - 3;
    w << '\n';
}
void writeItems(std::ostream& s, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) s << '\t' << values[i] << "\t" << static_cast<int>(i) - 3;
    s << '\n';
}

TEST(numberWriter, givesTheStreamBytesUnderEverySetting) {
    for (const streamSetting& setting : settings) {
        std::ostringstream viaWriter;
        std::ostringstream direct;
        setting.apply(viaWriter);
        setting.apply(direct);
        EXPECT_EQ(numberFormat::matches(viaWriter), setting.fast) << setting.name;
        {
            numberWriter w(viaWriter);
            writeItems(w, awkwardValues());
        }
        writeItems(direct, awkwardValues());
        EXPECT_EQ(viaWriter.str(), direct.str()) << setting.name;
    }
}

// Far more text than the writer's buffer holds, interleaved with text written
// to the stream between two writers.
TEST(numberWriter, keepsTheOrderOfLongTextAcrossFlushes) {
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) values.push_back(std::sin(i) * std::pow(10.0, i % 40 - 20));
    const std::string longText(40000, 'x');
    std::ostringstream viaWriter;
    std::ostringstream direct;
    {
        numberWriter w(viaWriter);
        writeItems(w, values);
        w << longText;
    }
    viaWriter << "between";
    {
        numberWriter w(viaWriter);
        writeItems(w, {values.begin(), values.begin() + 10});
    }
    writeItems(direct, values);
    direct << longText << "between";
    writeItems(direct, {values.begin(), values.begin() + 10});
    EXPECT_EQ(viaWriter.str(), direct.str());
}

// The table rows: the time, then each scaled value after a tab; a matrix row ends with an end of line.
TEST(numberWriter, tableRowsMatchTheStreamLoop) {
    const std::vector<double>& values = awkwardValues();
    const int n = static_cast<int>(values.size());
    for (const double scale : {1.0, -0.001, 1e300}) {
        std::ostringstream row;
        printer::printLine(row, n, 0.1 + 0.2, scale, values.data());
        std::ostringstream expected;
        expected << 0.1 + 0.2;
        for (const double v : values) expected << "\t" << v * scale;
        expected << "\n";
        EXPECT_EQ(row.str(), expected.str()) << "scale " << scale;
    }
    std::ostringstream matrix;
    printer::printMatrix(matrix, 2, n / 2, values.data());
    std::ostringstream expected;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < n / 2; ++j) expected << "\t" << values[i * (n / 2) + j];
        expected << std::endl;
    }
    EXPECT_EQ(matrix.str(), expected.str());
}

}  // namespace
}  // namespace kelva
