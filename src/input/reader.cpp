/*
 * Loads the case text once into m_input and answers every keyed lookup against it through kelvaIO.
 * The constructor also sets the process-wide binaryOutput flag from the case. The typed read
 * overloads come in two shapes: those that return a value starting from the caller's default, and
 * those that return whether the key was found. getKeys scans the text line by line and rewinds it
 * afterwards, so later lookups still see the case from its start.
 */
#include "input/reader.h"

#include <cctype>
#include <iterator>

#include "input/kelvaIO.h"
#include "input/printer.h"
#include "results/storedFile.h"

namespace kelva {

// Shared by every reader; only a reader whose case names a format changes it.
bool reader::binaryOutput = true;

namespace {

// The whole case text with CRLF line ends turned into LF, so that a case
// written on either convention is read the same.
bool loadCase(const std::string& path, std::string& text) {
    storedFile::requireRegularOrMissing(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text.clear();
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Only a CR followed by LF, or a CR ending the text, is dropped: "a\r\nb\r" becomes
        // "a\nb", while a lone CR inside a line stays.
        if (raw[i] == '\r' && (i + 1 == raw.size() || raw[i + 1] == '\n')) continue;
        text += raw[i];
    }
    return true;
}

// Any other word, such as "binary" or "1", selects binary records.
bool isTextFormat(const std::string& word) { return word == "ascii" || word == "txt" || word == "0"; }

}  // namespace

reader::reader(const std::string& folder)
    : m_inputName(folder + "/setup.txt"), m_outputName(folder), m_sourceName(folder), m_oldResults(true) {
    std::string text;
    if (loadCase(m_inputName, text))
        m_input.str(text);
    else
        m_input.setstate(std::ios::failbit);

    std::string format;
    // print.format is tried first; with neither key present binaryOutput keeps its earlier value.
    if (read(m_input, "print.format", format) || read(m_input, "outputFormat", format))
        binaryOutput = !isTextFormat(format);
}

reader::~reader() = default;

// argv[0] is compared too; the first match wins, and index is left unchanged on a miss.
bool reader::findFlag(const std::string& flag, int argc, char** argv, int& index) {
    for (int i = 0; i < argc; ++i) {
        if (flag == argv[i]) {
            index = i;
            return true;
        }
    }
    return false;
}

int reader::read(std::istream& in, const std::string& key, const int& defaultValue) {
    int value = defaultValue;
    kelvaIO::read(in, key, value);
    return value;
}

bool reader::read(std::istream& in, const std::string& key, int& out) { return kelvaIO::read(in, key, out); }

double reader::read(std::istream& in, const std::string& key, const double& defaultValue) {
    double value = defaultValue;
    kelvaIO::read(in, key, value);
    return value;
}

bool reader::read(std::istream& in, const std::string& key, double& out) { return kelvaIO::read(in, key, out); }

bool reader::read(std::istream& in, const std::string& key, std::string& out) { return kelvaIO::read(in, key, out); }

std::string reader::read(std::istream& in, const std::string& key, const std::string& defaultValue) {
    std::string value = defaultValue;
    kelvaIO::read(in, key, value);
    return value;
}

std::string reader::read(std::istream& in, const std::string& key, const char* defaultValue) {
    return read(in, key, std::string(defaultValue));
}

bool reader::read(std::istream& in, const std::string& key, std::vector<int>& out) {
    return kelvaIO::read(in, key, out);
}

bool reader::read(std::istream& in, const std::string& key, std::vector<double>& out) {
    return kelvaIO::read(in, key, out);
}

std::vector<double> reader::read(std::istream& in, const std::string& key, const std::vector<double>& defaultValue) {
    std::vector<double> values;
    if (kelvaIO::read(in, key, values)) return values;
    return defaultValue;
}

// On a miss out is overwritten with the default, and false still tells the caller the key was
// absent.
bool reader::read(std::istream& in, const std::string& key, std::vector<double>& out,
                  const std::vector<double>& defaultValue) {
    if (kelvaIO::read(in, key, out)) return true;
    out = defaultValue;
    return false;
}

std::vector<std::string> reader::getKeys(const std::string& prefix) {
    std::vector<std::string> names;
    std::string line;
    while (m_input.good() && std::getline(m_input, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        const auto equals = line.find('=');
        std::istringstream rest(line.substr(prefix.size(), equals == std::string::npos ? equals : equals - prefix.size()));
        std::string word;
        rest >> word;
        // Only words starting with a digit count: for prefix "cable", the line "cable2.EA = 1"
        // gives the word "2.EA", while "cableType = x" gives "Type" and is skipped.
        if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) continue;
        const std::string name = kelvaIO::splitKey(prefix + word).front();
        bool known = false;
        // Duplicates are dropped and first-seen order is kept.
        for (const auto& n : names) known = known || n == name;
        if (!known) names.push_back(name);
    }
    // The loop leaves eofbit and failbit set; clearing them and rewinding lets later lookups read
    // the case again.
    m_input.clear();
    m_input.seekg(0, std::ios::beg);
    return names;
}

template <>
double reader::mustRead<double>(const std::string& key, std::string alternative) {
    double value = 0.0;
    if (kelvaIO::read(m_input, key, value) || kelvaIO::read(m_input, alternative, value)) return value;
    printer::fatalNotFound(key, "");
}

bool reader::has(const std::string& key) {
    return kelvaIO::findKey(m_input, key) != kelvaIO::keyNotFound ||
           kelvaIO::alternativeKey(m_input, key) != kelvaIO::keyNotFound;
}

}  // namespace kelva
