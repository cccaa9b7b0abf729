// Lists given as one argument, such as (0,0.1,0.2) or '1,4,7'.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "input/kelvaIO.h"

namespace kelva {

// The numbers of a list argument. Separator characters of the input language
// (brackets, comma, semicolon, colon, quotes) and white space separate them, in
// any mix, so "0 , 0.5" keeps both times; the list ends at the first text that
// is not a number of type T.
template <class T>
std::vector<T> parseList(const std::string& text) {
    std::vector<T> values;
    std::istringstream in(text);
    while (in.peek() != std::char_traits<char>::eof()) {
        const int next = in.peek();
        if (kelvaIO::checkUnwanted(next) || std::isspace(next)) {
            in.get();
            continue;
        }
        T value{};
        if (!(in >> value)) break;
        values.push_back(value);
    }
    return values;
}

}  // namespace kelva
