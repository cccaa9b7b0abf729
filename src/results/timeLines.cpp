#include "results/timeLines.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

namespace kelva {

bool timeLines::isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

timeLines timeLines::read(std::istream& in) {
    timeLines t;
    in.clear();
    in.seekg(0, std::ios::beg);
    std::string line;
    std::streamoff at = 0;
    while (std::getline(in, line)) {
        const bool ended = !in.eof();
        at += static_cast<std::streamoff>(line.size()) + (ended ? 1 : 0);
        ++t.lines;
        if (isBlank(line)) continue;
        // Read as the stream conversion reads it, so that every reader agrees on the number.
        std::istringstream values(line);
        double time = 0.0;
        t.times.push_back(values >> time ? time : std::numeric_limits<double>::infinity());
        t.ends.push_back(ended ? at : -1);
        t.lineOf.push_back(t.lines - 1);
    }
    in.clear();
    in.seekg(0, std::ios::end);
    return t;
}

std::vector<bool> timeLines::lineKeep(const std::vector<bool>& recordKeep) const {
    std::vector<bool> keep(lines, false);
    for (std::size_t k = 0; k < lineOf.size() && k < recordKeep.size(); ++k) keep[lineOf[k]] = recordKeep[k];
    return keep;
}

}  // namespace kelva
