// Arbitrary setup.txt bytes: the reader is built on them and asked the kinds
// of lookups the case objects make. Besides surviving, every lookup must leave
// the case stream good and rewound (the only state lookups share, so none
// depends on what was asked before), the lookup kinds must agree on whether a
// key is present, a case written with CRLF line ends must read like the same
// case with LF ones, and fatal reports must end with exit code 0 or 1.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzSupport.h"
#include "input/kelvaIO.h"
#include "input/reader.h"

namespace kelva::fuzz {
namespace {

constexpr std::size_t maxHarvestedKeys = 8;
constexpr std::size_t maxObjectNames = 4;
constexpr std::size_t maxKeyLength = 64;

const std::vector<std::string> fixedKeys = {
    "print.format", "outputFormat", "dimensionNumber", "gravity", "cable1.length", "cable1.mesh.N",
    "cableType1.materialModel.EA", "vertexLocations", "bc1.value", "", ".", "cable1.",
};
const std::vector<std::string> objectPrefixes = {"cable", "bc", "rigidBody", ""};

template <class T>
std::string show(const std::vector<T>& values) {
    std::ostringstream s;
    s.precision(17);
    for (const T& v : values) s << v << ",";
    return s.str();
}

// Keys the case itself names: the first word before the '=' of its first lines.
std::vector<std::string> harvestKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream lines(text);
    std::string line;
    while (keys.size() < maxHarvestedKeys && std::getline(lines, line)) {
        std::istringstream head(line.substr(0, line.find('=')));
        std::string word;
        if (head >> word && word.size() <= maxKeyLength) keys.push_back(word);
    }
    return keys;
}

void requireRewound(std::istringstream& in, const std::string& key) {
    require(in.good() && in.tellg() == 0, "the case stream is not good and rewound after looking up '" + key + "'");
}

// Every kind of lookup of one key, as text.
std::string lookUpAll(reader& r, const std::string& key) {
    std::istringstream& in = r.m_input;
    std::ostringstream s;
    s.precision(17);
    s << key << ": [" << kelvaIO::findKey(in, key) << "]";
    requireRewound(in, key);
    s << " [" << kelvaIO::alternativeKey(in, key) << "]";
    requireRewound(in, key);
    int i = -7;
    const bool foundInt = reader::read(in, key, i);
    double d = -7.5;
    const bool foundDouble = reader::read(in, key, d);
    std::string word = "unset";
    const bool foundWord = reader::read(in, key, word);
    std::vector<int> ints = {-1};
    const bool foundInts = reader::read(in, key, ints);
    std::vector<double> doubles;
    const bool foundDoubles = reader::read(in, key, doubles, std::vector<double>{4.5});
    requireRewound(in, key);
    s << " " << foundInt << " " << i << " " << d << " " << word << " " << show(ints) << " " << show(doubles) << "\n";
    require(foundInt == foundDouble && foundDouble == foundWord && foundWord == foundInts && foundInts == foundDoubles &&
                foundDoubles == r.has(key),
            "lookups of '" + key + "' disagree on whether it is present");
    return s.str();
}

std::vector<std::string> keysFor(reader& r, const std::string& text) {
    std::vector<std::string> keys = fixedKeys;
    for (const std::string& key : harvestKeys(text)) keys.push_back(key);
    for (const std::string& prefix : objectPrefixes) {
        const std::vector<std::string> names = r.getKeys(prefix);
        requireRewound(r.m_input, "getKeys(" + prefix + ")");
        for (std::size_t i = 0; i < names.size() && i < maxObjectNames; ++i) {
            const std::string& name = names[i];
            require(name.compare(0, prefix.size(), prefix) == 0, "getKeys(" + prefix + ") gave " + name);
            keys.push_back(name);
            keys.push_back(name + ".length");
        }
    }
    return keys;
}

// What a run asking for every key would see, up to the fatal report that ends it.
std::string transcript(const std::string& folder, const std::string& text) {
    reader::binaryOutput = true;
    std::string out;
    try {
        reader r(folder);
        out += "binary " + std::to_string(reader::binaryOutput) + "\n";
        const std::vector<std::string> keys = keysFor(r, text);
        for (const std::string& key : keys) out += lookUpAll(r, key);
        out += "required " + std::to_string(r.mustRead<double>(keys.back(), keys.front())) + "\n";
    } catch (const processEnd& end) {
        require(end.code == 0 || end.code == 1, "a fatal report ended with exit code " + std::to_string(end.code));
        out += "exit " + std::to_string(end.code) + "\n";
    }
    return out;
}

void checkCleaning(const std::string& text) {
    std::string cleaned = text;
    kelvaIO::stripFromUnwanted(cleaned);
    for (char c : cleaned) require(!kelvaIO::checkUnwanted(static_cast<unsigned char>(c)) && c != '%',
                                   "a cleaned value still holds a separator or comment character");
    require(cleaned.find("//") == std::string::npos, "a cleaned value still holds //");
    require(cleaned.empty() || (cleaned.front() != ' ' && cleaned.back() != ' '), "a cleaned value is not stripped");
    std::string again = cleaned;
    kelvaIO::stripFromUnwanted(again);
    require(again == cleaned, "cleaning a cleaned value changes it");

    const std::string key = text.substr(0, std::min<std::size_t>(text.find('\n'), maxKeyLength));
    std::string joined;
    const std::vector<std::string> parts = kelvaIO::splitKey(key);
    for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "." : "") + parts[i];
    if (!key.empty() && key.back() == '.') joined += ".";
    require(joined == key, "the parts of a key do not join back to it");
}

}  // namespace
}  // namespace kelva::fuzz

KELVA_FUZZ_SURVIVE_FATAL_REPORTS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = scratchFolder();
    checkCleaning(text);

    writeFile(folder + "/setup.txt", text);
    const std::string lf = transcript(folder, text);

    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        writeFile(folder + "/setup.txt", crlf);
        require(transcript(folder, text) == lf, "the case reads differently with CRLF line ends");
    }
    return 0;
}
