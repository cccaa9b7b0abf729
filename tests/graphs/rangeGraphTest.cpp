// The range graph: the SVG read back by an XML parser (band and
// mean paths placed by one affine map of arc length and tension, inside the
// plot frame, gaps where a point has no values), and the picture as a browser
// renders it, which must show the band and the mean line.
#include "graphs/rangeGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "statistics/rangeStatistics.h"
#include "support/clientSkip.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;
using test::writeText;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Arc lengths 0 to 100 m, three times; the tension grows along the cable and
// with the factor of the time; the point at 60 m never has a value.
const std::vector<double> arcLength = {0, 20, 40, 60, 80, 100};
const std::vector<double> factors = {1.0, 1.4, 0.7};
const int pointWithoutValues = 3;

rangeStatistics sampleRange(const std::string& name) {
    rangeStatistics r(name, arcLength, 1, 2);
    for (std::size_t k = 0; k < factors.size(); ++k) {
        std::vector<double> tensions, strains;
        for (std::size_t j = 0; j < arcLength.size(); ++j) {
            const bool missing = static_cast<int>(j) == pointWithoutValues;
            tensions.push_back(missing ? nan : (20.0 + 0.5 * arcLength[j]) * 1000.0 * factors[k]);
            strains.push_back(tensions.back() / 1e7);
        }
        r.add(static_cast<double>(k), tensions.data(), strains.data());
    }
    return r;
}

// Output of a python3 script run on one argument, line by line; a script
// that hangs is ended after a minute.
std::vector<std::string> runPython(const tempFolder& dir, const std::string& script, const std::string& argument) {
    writeText(dir.file("check.py"), script);
    test::runOptions options;
    options.errToo = true;
    const test::runResult run = test::runArgs({"timeout", "60", "python3", dir.file("check.py"), argument}, options);
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads the SVG with a real XML parser and lists what the checks need.
const char* const svgReader = R"(import sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
print('root', root.tag == ns + 'svg')
for el in root.iter():
    if el.get('id') in ('band', 'mean'):
        print(el.get('id'), el.get('d'))
    if el.get('id') == 'frame':
        print('frame', el.get('x'), el.get('y'), el.get('width'), el.get('height'))
    if el.tag == ns + 'text':
        print('text', ''.join(el.itertext()))
)";

using point = std::pair<double, double>;
using subpath = std::vector<point>;

// The subpaths of a path made of M, L and Z commands.
std::vector<subpath> subpathsOf(const std::string& d) {
    std::vector<subpath> paths;
    const char* p = d.c_str();
    while (*p) {
        const char command = *p++;
        if (command == 'Z' || command == ' ') continue;
        char* end = nullptr;
        const double x = std::strtod(p, &end);
        const double y = std::strtod(end, &end);
        p = end;
        if (command == 'M') paths.emplace_back();
        if (!paths.empty()) paths.back().emplace_back(x, y);
    }
    return paths;
}

struct svgContent {
    bool isSvg = false;
    std::vector<subpath> band, mean;
    double frame[4] = {0, 0, 0, 0};  // x, y, width, height
    std::vector<std::string> texts;
};

svgContent readSvg(const tempFolder& dir, const std::string& path) {
    svgContent c;
    for (const std::string& line : runPython(dir, svgReader, path)) {
        const std::string key = line.substr(0, line.find(' '));
        const std::string rest = line.substr(key.size() + 1 <= line.size() ? key.size() + 1 : line.size());
        if (key == "root") c.isSvg = rest == "True";
        if (key == "band") c.band = subpathsOf(rest);
        if (key == "mean") c.mean = subpathsOf(rest);
        if (key == "text") c.texts.push_back(rest);
        if (key == "frame") {
            std::istringstream in(rest);
            in >> c.frame[0] >> c.frame[1] >> c.frame[2] >> c.frame[3];
        }
    }
    return c;
}

::testing::AssertionResult insideFrame(const svgContent& c, const point& p) {
    const double slack = 0.01;
    if (p.first >= c.frame[0] - slack && p.first <= c.frame[0] + c.frame[2] + slack &&
        p.second >= c.frame[1] - slack && p.second <= c.frame[1] + c.frame[3] + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point (" << p.first << ", " << p.second << ") outside frame x " << c.frame[0]
                                         << " y " << c.frame[1] << " width " << c.frame[2] << " height " << c.frame[3];
}

bool hasText(const svgContent& c, const std::string& text) {
    for (const auto& t : c.texts)
        if (t == text) return true;
    return false;
}

// Every band corner and mean point is where one affine map of (s, tension)
// puts it: larger s to the right, larger tension higher up; the point without
// values splits both paths in two.
TEST(rangeGraph, bandAndMeanFollowTheStatisticsThroughOneAffineMap) {
    tempFolder dir("kelva_graph");
    const rangeStatistics range = sampleRange("a&b");
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg) << test::readText(dir.file("graph.svg"));
    ASSERT_EQ(c.band.size(), 2u);
    ASSERT_EQ(c.mean.size(), 2u);

    const auto& first = c.mean.front().front();  // s = 0
    const auto& last = c.mean.back().back();     // s = 100
    const double perMetre = (last.first - first.first) / 100.0;
    const auto mean = [&](int j) { return range.at(rangeStatistics::tension, j).mean; };
    const double perNewton = (last.second - first.second) / (mean(5) - mean(0));
    EXPECT_GT(perMetre, 0.0);
    EXPECT_LT(perNewton, 0.0);
    const auto expectAt = [&](const point& p, int j, double tension, const std::string& what) {
        EXPECT_NEAR(p.first, first.first + perMetre * arcLength[j], 0.02) << what << " " << j;
        EXPECT_NEAR(p.second, first.second + perNewton * (tension - mean(0)), 0.02) << what << " " << j;
        EXPECT_TRUE(insideFrame(c, p)) << what << " " << j;
    };
    const std::vector<std::vector<int>> runs = {{0, 1, 2}, {4, 5}};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::vector<int>& points = runs[r];
        const std::size_t n = points.size();
        ASSERT_EQ(c.mean[r].size(), n);
        ASSERT_EQ(c.band[r].size(), 2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            const int j = points[i];
            expectAt(c.mean[r][i], j, mean(j), "mean");
            expectAt(c.band[r][i], j, range.at(rangeStatistics::tension, j).maximum, "band top");
            expectAt(c.band[r][2 * n - 1 - i], j, range.at(rangeStatistics::tension, j).minimum, "band bottom");
        }
    }
    EXPECT_TRUE(hasText(c, "a&b: tension range over t = 0 to 2 s"));
    EXPECT_TRUE(hasText(c, "Tension (kN)"));
    EXPECT_TRUE(hasText(c, "Arc length s (m)"));
    EXPECT_TRUE(hasText(c, "3 output times, maximum 98 kN at s = 100 m, t = 1 s"));
}

// A lone point still shows: its band is a narrow bar around it and its mean a
// short mark across it.
TEST(rangeGraph, aSinglePointIsDrawnAsABarWithItsMean) {
    tempFolder dir("kelva_graph");
    rangeStatistics range("line", {50.0}, 1, 2);
    for (const double t : {0.0, 1.0}) {
        const double tension = 1000.0 + 500.0 * t;
        const double strain = 0.001;
        range.add(t, &tension, &strain);
    }
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg);
    ASSERT_EQ(c.band.size(), 1u);
    ASSERT_EQ(c.mean.size(), 1u);
    ASSERT_EQ(c.band[0].size(), 4u);
    ASSERT_EQ(c.mean[0].size(), 2u);
    const double top = c.band[0][0].second;
    const double bottom = c.band[0][2].second;
    EXPECT_LT(top, c.mean[0][0].second);
    EXPECT_GT(bottom, c.mean[0][0].second);
    EXPECT_LT(c.band[0][0].first, c.band[0][1].first);
    for (const auto& p : c.band[0]) EXPECT_TRUE(insideFrame(c, p));
    for (const auto& p : c.mean[0]) EXPECT_TRUE(insideFrame(c, p));
}

// A state gone infinite (a diverged run) still gives a well-formed picture
// with tick labels; no label or title is made by converting a non-finite
// value to an integer (the sanitizer run checks that the conversion is gone).
TEST(rangeGraph, infiniteTensionsStillGiveAPictureWithTicks) {
    tempFolder dir("kelva_graph");
    const double inf = std::numeric_limits<double>::infinity();
    rangeStatistics range("line", {0.0, 10.0, 20.0}, 1, 2);
    const std::vector<double> tensions = {1000.0, inf, 2000.0}, strains = {0.001, inf, 0.002};
    range.add(0.0, tensions.data(), strains.data());
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg);
    EXPECT_TRUE(hasText(c, "1 output times, maximum inf MN at s = 10 m, t = 0 s"));
    EXPECT_TRUE(hasText(c, "0")) << "no tick label at zero";
}

// Decodes a PNG (8-bit RGB or RGBA, as browsers write screenshots) and counts
// the pixels that are not white, that have the band's colour and that have
// the mean line's colour.
const char* const pngCounter = R"(import sys, struct, zlib
data = open(sys.argv[1], 'rb').read()
if data[:8] != b'\x89PNG\r\n\x1a\n': sys.exit('not a PNG')
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    pos += 12 + n
    if kind == b'IHDR':
        w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
    elif kind == b'IDAT':
        idat += body
if depth != 8 or colour not in (2, 6) or interlace != 0: sys.exit('unexpected PNG format')
raw, bpp = zlib.decompress(idat), 3 if colour == 2 else 4
stride, prev, i = w * bpp, bytearray(w * bpp), 0
counts = {'pixels': w * h, 'ink': 0, 'band': 0, 'mean': 0}
for y in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(0, stride, bpp):
        r, g, bl = line[x], line[x + 1], line[x + 2]
        if min(r, g, bl) < 245: counts['ink'] += 1
        if abs(r - 182) < 16 and abs(g - 215) < 16 and abs(bl - 232) < 16: counts['band'] += 1
        if abs(r - 8) < 40 and abs(g - 48) < 40 and abs(bl - 107) < 40: counts['mean'] += 1
    prev = line
for k, v in counts.items(): print(k, v)
)";

// Runs only where Debian's chromium is installed (CI installs it).
TEST(rangeGraph, rendersInABrowserWithBandAndMeanVisible) {
    const std::string browser = "/usr/bin/chromium";
    if (!std::filesystem::exists(browser)) KELVA_SKIP_WITHOUT_CLIENT(browser, "chromium fonts-dejavu-core");
    tempFolder dir("kelva_graph");
    rangeGraph(sampleRange("cable1")).write(dir.file("graph.svg"));
    std::filesystem::create_directory(dir.file("profile"));
    const std::string command = "timeout 120 " + browser +
                                " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                                " --disable-background-networking --disable-component-update --disable-sync"
                                " --user-data-dir='" +
                                dir.file("profile") + "' --screenshot='" + dir.file("graph.png") +
                                "' --window-size=1000,700 'file://" + dir.file("graph.svg") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(dir.file("graph.png")));

    std::map<std::string, double> counts;
    const std::vector<std::string> lines = runPython(dir, pngCounter, dir.file("graph.png"));
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string key;
        double value = 0.0;
        if (in >> key >> value) counts[key] = value;
    }
    ASSERT_EQ(counts["pixels"], 1000.0 * 700.0) << ::testing::PrintToString(lines);
    EXPECT_GT(counts["ink"], 0.05 * counts["pixels"]) << "nearly blank";
    EXPECT_LT(counts["ink"], 0.6 * counts["pixels"]) << "mostly filled";
    EXPECT_GT(counts["band"], 0.05 * counts["pixels"]) << "band not visible";
    EXPECT_GT(counts["mean"], 500.0) << "mean line not visible";
}

}  // namespace
}  // namespace kelva
