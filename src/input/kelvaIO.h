// The case input language: finding a key in a case file, cutting out its value
// (a rest-of-line value or a bracketed block) and converting it. Every lookup
// leaves the stream rewound and good, so lookups are independent of each other.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kelva::kelvaIO {

// Value returned by findKey and alternativeKey for a key that is not in the file.
inline const std::string keyNotFound = "KEY_NOT_FOUND";

void strip(std::string& s);
bool checkUnwanted(int c);
void stripFromUnwanted(std::string& s);
std::vector<std::string> splitKey(const std::string& key);
std::string extractBlock(std::istream& in);
std::string findKey(std::istream& in, const std::string& key);
std::string alternativeKey(std::istream& in, const std::string& key);

// Found: writes the converted value into out and returns true; missing: false,
// out untouched. Defined for int, double, std::string, std::vector<int> and
// std::vector<double> (lists are appended to).
template <class T>
bool read(std::istream& in, const std::string& key, T& out);

template <> bool read<int>(std::istream&, const std::string&, int&);
template <> bool read<double>(std::istream&, const std::string&, double&);
template <> bool read<std::string>(std::istream&, const std::string&, std::string&);
template <> bool read<std::vector<int>>(std::istream&, const std::string&, std::vector<int>&);
template <> bool read<std::vector<double>>(std::istream&, const std::string&, std::vector<double>&);

}  // namespace kelva::kelvaIO
