/*
 * Inspects SVG graphs through python3 helper scripts. readSvg runs an XML-parser script and turns
 * its printed lines into an svgContent holding paths by id, the frame rectangle and the texts;
 * subpathsOf splits path data into point lists; insideFrame and hasText check that content.
 * browserCounts has a headless browser screenshot the SVG, then a second script decodes the PNG
 * and counts pixels by colour. Every script is written to check.py in the test folder, so each run
 * replaces the last one.
 */
#include "support/svgCheck.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kelva::test {

namespace {

// Reads the SVG with a real XML parser and lists what the checks need.
const char* const svgReader = R"(import sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
print('root', root.tag == ns + 'svg')
for el in root.iter():
    if el.get('id') and el.get('d') is not None:
        print('path', el.get('id'), el.get('d'))
    if el.get('id') == 'frame':
        print('frame', el.get('x'), el.get('y'), el.get('width'), el.get('height'))
    if el.tag == ns + 'text':
        print('text', ''.join(el.itertext()))
)";

// Decodes a PNG (8-bit RGB or RGBA, as browsers write screenshots) and counts
// the pixels that are not white, that have the band's colour and that have
// the mean line's colour and the marking red.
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
counts = {'pixels': w * h, 'ink': 0, 'band': 0, 'mean': 0, 'mark': 0}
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
        if abs(r - 203) < 30 and abs(g - 24) < 30 and abs(bl - 29) < 30: counts['mark'] += 1
    prev = line
for k, v in counts.items(): print(k, v)
)";

}  // namespace

std::vector<std::string> runPython(const tempFolder& dir, const std::string& script, const std::string& argument) {
    // Each script overwrites the same check.py, so runs in one folder must not overlap.
    writeText(dir.file("check.py"), script);
    test::runOptions options;
    options.errToo = true;
    // The exit status is not checked; callers see only the lines, so a failing script shows up as
    // missing or unparsed lines.
    const test::runResult run = test::runArgs({"timeout", "60", "python3", dir.file("check.py"), argument}, options);
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}


// Each command letter is followed by x and y; Z and blanks are skipped, M opens a new subpath and
// other letters append. "M1 2L3 4Z" gives one subpath, (1, 2) and (3, 4).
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
        // Points before the first M are dropped.
        if (!paths.empty()) paths.back().emplace_back(x, y);
    }
    return paths;
}

svgContent readSvg(const tempFolder& dir, const std::string& path) {
    svgContent c;
    for (const std::string& line : runPython(dir, svgReader, path)) {
        // The first word is the key and the rest follows the first blank; a line without a blank
        // gets an empty rest.
        const std::string key = line.substr(0, line.find(' '));
        const std::string rest = line.substr(key.size() + 1 <= line.size() ? key.size() + 1 : line.size());
        if (key == "root") c.isSvg = rest == "True";
        // Path data contains blanks, so only the first blank separates the id from d.
        if (key == "path") c.paths[rest.substr(0, rest.find(' '))] = subpathsOf(rest.substr(rest.find(' ') + 1));
        if (key == "text") c.texts.push_back(rest);
        if (key == "frame") {
            std::istringstream in(rest);
            in >> c.frame[0] >> c.frame[1] >> c.frame[2] >> c.frame[3];
        }
    }
    // operator[] yields empty lists when "band" or "mean" is absent, so tests see an empty path
    // instead of an error.
    c.band = c.paths["band"];
    c.mean = c.paths["mean"];
    return c;
}

::testing::AssertionResult insideFrame(const svgContent& c, const point& p) {
    // The slack absorbs rounding of the printed coordinates; bounds are inclusive, so a frame at x
    // 50 with width 900 accepts x from 49.99 to 950.01.
    const double slack = 0.01;
    if (p.first >= c.frame[0] - slack && p.first <= c.frame[0] + c.frame[2] + slack &&
        p.second >= c.frame[1] - slack && p.second <= c.frame[1] + c.frame[3] + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point (" << p.first << ", " << p.second << ") outside frame x " << c.frame[0]
                                         << " y " << c.frame[1] << " width " << c.frame[2] << " height " << c.frame[3];
}

bool hasText(const svgContent& c, const std::string& text) {
    // Whole-string match against the element's joined text.
    for (const auto& t : c.texts)
        if (t == text) return true;
    return false;
}

std::map<std::string, double> browserCounts(const std::string& browser, const tempFolder& dir,
                                            const std::string& svgPath) {
    // create_directory does not fail when the profile folder already exists.
    std::filesystem::create_directory(dir.file("profile"));
    // Paths are single-quoted for the shell, and the browser's own output is discarded.
    const std::string command = "timeout 120 " + browser +
                                " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                                " --disable-background-networking --disable-component-update --disable-sync"
                                " --user-data-dir='" +
                                dir.file("profile") + "' --screenshot='" + dir.file("graph.png") +
                                "' --window-size=1000,700 'file://" + svgPath + "' >/dev/null 2>&1";
    std::map<std::string, double> counts;
    // A nonzero exit (including the timeout's) or a missing screenshot returns an empty map.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir.file("graph.png"))) return counts;
    for (const std::string& line : runPython(dir, pngCounter, dir.file("graph.png"))) {
        std::istringstream in(line);
        std::string key;
        double value = 0.0;
        // Only "key value" lines are kept; error text from the script is skipped.
        if (in >> key >> value) counts[key] = value;
    }
    return counts;
}

}  // namespace kelva::test
