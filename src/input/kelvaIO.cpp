/*
 * Looks up keys in a case-file stream. findKey scans the stream line by line for a line that
 * begins with the key followed by '='. readValue then cuts out either a bracketed block through
 * extractBlock or the rest of the line. Single-line values are cleaned by stripFromUnwanted before
 * the read specialisations convert them. A key that is not found is tried once more through
 * alternativeKey, and findKey rewinds the stream on each return path.
 */
#include "input/kelvaIO.h"

#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "input/printer.h"

namespace kelva::kelvaIO {

namespace {

// Closing character of a bracket pair that may open a block value; 0 if c opens none.
char closingOf(int c) {
    switch (c) {
        case '(': return ')';
        case '{': return '}';
        case '[': return ']';
        case '<': return '>';
        // Quotes open a block too, and the same character closes it.
        case '\'': return '\'';
        case '"': return '"';
        default: return 0;
    }
}

void rewind(std::istream& in) {
    // The flags are cleared first because a stream in a failed state ignores seekg.
    in.clear();
    in.seekg(0, std::ios::beg);
}

[[noreturn]] void reportNoValue(const std::string& key, int exitCode) {
    printer::fatal("FATAL ERROR in kelvaIO::findKey: \n Key " + key + " has no value in the input file!\n", exitCode);
}

// Reads the value that follows "key =" at the stream's position.
std::string readValue(std::istream& in, const std::string& key) {
    const int next = in.peek();
    // A ';' straight after '=' also counts as no value, but it ends the run with exit code 0.
    if (next == ';') reportNoValue(key, 0);
    // A key line cut off right after its '=' (a half-written case file) has no
    // value either; unlike the ';' form this is reported as a failure.
    if (next == std::char_traits<char>::eof()) reportNoValue(key, 1);
    if (closingOf(next) != 0) return extractBlock(in);
    std::string value;
    std::getline(in, value);
    stripFromUnwanted(value);
    return value;
}

// Parses every element of a cleaned value; a failed read ends the list.
template <class T>
void readList(const std::string& value, std::vector<T>& out) {
    std::istringstream ss(value);
    ss >> std::ws;
    // Reading stops at the first element that fails to convert: "1 2 x 3" read as ints gives 1 and
    // 2. Elements are appended to out.
    while (!ss.eof()) {
        T element;
        if (!(ss >> element)) break;
        out.push_back(element);
        ss >> std::ws;
    }
}

// The raw value of key, or of its template alternative; keyNotFound if neither.
std::string lookUp(std::istream& in, const std::string& key) {
    std::string value = findKey(in, key);
    if (value == keyNotFound) value = alternativeKey(in, key);
    return value;
}

template <class T>
bool readNumber(std::istream& in, const std::string& key, T& out) {
    std::string value = lookUp(in, key);
    if (value == keyNotFound) return false;
    stripFromUnwanted(value);
    std::istringstream ss(value);
    T number{};
    ss >> std::ws >> number;
    out = number;
    return true;
}

template <class T>
bool readListValue(std::istream& in, const std::string& key, std::vector<T>& out) {
    std::string value = lookUp(in, key);
    if (value == keyNotFound) return false;
    stripFromUnwanted(value);
    readList(value, out);
    return true;
}

}  // namespace

void strip(std::string& s) {
    // Only spaces are trimmed, not tabs; a string made only of spaces becomes empty.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, first);
}

bool checkUnwanted(int c) {
    switch (c) {
        case '(': case ')': case '{': case '}': case '[': case ']': case '<': case '>':
        case ',': case ';': case ':': case '"': case '\'':
            return true;
        default:
            return false;
    }
}

// One pass into a new string: erasing in place would move the rest of the
// value once per separator or comment, quadratic in their number.
void stripFromUnwanted(std::string& s) {
    std::string cleaned;
    cleaned.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // A comment runs from '%' or '//' to the end of its line.
        const bool comment = s[i] == '%' || (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/');
        if (comment) {
            // The line end itself stays.
            const auto lineEnd = s.find('\n', i);
            i = lineEnd == std::string::npos ? s.size() : lineEnd;
            continue;
        }
        // A separator becomes a blank, unless it ends the value.
        if (!checkUnwanted(static_cast<unsigned char>(s[i])))
            cleaned += s[i];
        else if (i + 1 < s.size())
            cleaned += ' ';
        ++i;
    }
    strip(cleaned);
    s = std::move(cleaned);
}

std::vector<std::string> splitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::istringstream ss(key);
    std::string part;
    while (std::getline(ss, part, '.')) parts.push_back(part);
    return parts;
}

std::string extractBlock(std::istream& in) {
    char open = 0;
    in >> std::ws;
    if (!in.get(open)) return "";
    const char close = closingOf(static_cast<unsigned char>(open));
    // depth counts open brackets: each piece read up to a closing character adds the openers
    // inside it and uses up one. For "{a {b} c}", the piece "a {b" keeps depth at 1 and " c"
    // brings it to 0, giving "a {b} c". Quotes do not nest, and a block cut off by the end of the
    // stream returns what was read.
    int depth = 1;
    std::string result;
    while (in.good()) {
        std::string piece;
        std::getline(in, piece, close);
        const bool closed = !in.eof();
        int opened = 0;
        if (open != close)
            for (char c : piece) opened += (c == open);
        result += piece;
        depth += opened - 1;
        if (depth == 0 || !closed) break;
        result += close;
    }
    return result;
}

std::string findKey(std::istream& in, const std::string& key) {
    while (true) {
        if (!in.good()) {
            rewind(in);
            return keyNotFound;
        }
        in >> std::ws;
        std::string head;
        // At most key.size() characters are taken, never past the line end. A longer key on the
        // line is rejected below, because the character after the match is not '='.
        while (head.size() < key.size()) {
            const int c = in.peek();
            if (c == std::char_traits<char>::eof() || c == '\n') break;
            head += static_cast<char>(in.get());
        }
        if (head == key) {
            char c = 0;
            in >> std::ws;
            in.get(c);
            in >> std::ws;
            if (c == '=') {
                std::string value = readValue(in, key);
                rewind(in);
                return value;
            }
            // A stream that failed here is rewound at the top of the loop, and the key is reported
            // missing.
            if (!in.good()) continue;
        }
        // Skip the rest of this line and try the next one.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

std::string alternativeKey(std::istream& in, const std::string& key) {
    const std::vector<std::string> parts = splitKey(key);
    if (parts.empty()) return keyNotFound;
    const std::string first = findKey(in, parts[0]);
    if (first == keyNotFound) return keyNotFound;
    std::string alternative = first;
    // For the key "line1.length" with "line1 = base" in the file, the lookup is repeated for
    // "base.length".
    for (std::size_t i = 1; i < parts.size(); ++i) alternative += "." + parts[i];
    return findKey(in, alternative);
}

template <>
bool read<int>(std::istream& in, const std::string& key, int& out) {
    return readNumber(in, key, out);
}

template <>
bool read<double>(std::istream& in, const std::string& key, double& out) {
    return readNumber(in, key, out);
}

template <>
bool read<std::string>(std::istream& in, const std::string& key, std::string& out) {
    std::string value = lookUp(in, key);
    if (value == keyNotFound) return false;
    stripFromUnwanted(value);
    std::istringstream ss(value);
    std::string word;
    // Only the first word is kept: "my cable" reads as "my".
    ss >> word;
    out = word;
    return true;
}

template <>
bool read<std::vector<int>>(std::istream& in, const std::string& key, std::vector<int>& out) {
    return readListValue(in, key, out);
}

template <>
bool read<std::vector<double>>(std::istream& in, const std::string& key, std::vector<double>& out) {
    return readListValue(in, key, out);
}

}  // namespace kelva::kelvaIO
