// Names for the cases of parameterised tests, so that every test name reads
// the same in every build (the printed parameter bytes would not).
#pragma once

#include <cctype>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kelva::test {

// A name gtest accepts: the case's position, then its describing text with
// each run of characters other than letters and digits turned into one
// underscore, cut at 48 characters.
inline std::string paramName(std::size_t index, const std::string& text) {
    std::string name = std::to_string(index) + "_";
    for (const char ch : text) {
        if (name.size() >= 48) break;
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
        else if (name.back() != '_')
            name += '_';
    }
    if (name.back() == '_') name.pop_back();
    return name;
}

// The elements one after the other, separated by blanks.
template <class T>
std::ostream& operator<<(std::ostream& out, const std::vector<T>& values) {
    for (const T& v : values) out << v << ' ';
    return out;
}

// Values one after the other, separated by blanks, as a stream writes them:
// the describing text of a case, for paramName.
template <class... T>
std::string describe(const T&... values) {
    std::ostringstream out;
    ((out << values << ' '), ...);
    return out.str();
}

}  // namespace kelva::test
