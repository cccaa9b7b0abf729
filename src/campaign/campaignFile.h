// A campaign file: one load case per line, `name folder hours group`
// separated by blanks; blank lines and lines starting with % or # are
// ignored, and so is a UTF-8 byte-order mark before the first line. Every
// line is checked when the file is read, so that a bad line stops the run
// (naming the file, line and column, exit code 1) before any case is run:
// names must fit the output names made of them, hours are plain decimal
// numbers up to a year. Hours adding up to more than a year and a folder
// listed twice are warned about.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelva {

struct campaignCase {
    std::string name;    // also the name of its partial-results folder
    std::string folder;  // results folder, absolute or relative to the working folder
    double hours = 0.0;  // hours per year in which the case's condition occurs
    std::string group;   // the condition whose seeds the case belongs to
    int line = 0;        // in the campaign file, from 1
    int groupColumn = 0;  // of the group name on that line, from 1
};

class campaignFile {
public:
    // Hours in a year, the most a case can take.
    static constexpr double hoursPerYear = 8766.0;
    // The longest file name (one path component) in bytes; an output's name
    // must leave room for its temporary's, which adds this much.
    static constexpr std::size_t nameLimit = 255;
    static constexpr std::size_t temporaryExtra = 18;

    // Reads and checks the file; every fault ends the run with a message.
    static campaignFile read(const std::string& path);
    // Ends the run, naming the file, line and column, when a group's output
    // names (<cable>_extremes_<group>.dat, the longest) would be too long
    // for one of these cables.
    void checkGroupNames(const std::vector<std::string>& cableNames) const;

    const std::string& path() const { return m_path; }
    const std::vector<campaignCase>& cases() const { return m_cases; }
    // Groups in the order of their first case.
    std::vector<std::string> groups() const;
    // <stem>_campaign beside the campaign file.
    std::string outputFolder() const;
    // Folder of the partial results of case k.
    std::string caseFolder(int k) const;

private:
    std::string m_path;
    std::vector<campaignCase> m_cases;
};

}  // namespace kelva
