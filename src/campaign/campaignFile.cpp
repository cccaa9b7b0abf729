/*
 * Reads a campaign file line by line into campaignCase records, checking each field as it goes.
 * lineChecker ends the run at the first fault, reporting file:line:column. Words are split on
 * spaces and tabs, and their 1-based columns are kept for those messages. Names are checked
 * against the longest output name made from them. Folders are resolved against the campaign file's
 * own folder and must pass the results-folder check. Afterwards warnOfTotals only warns, and the
 * remaining methods derive groups and output folders from the cases read.
 */
#include "campaign/campaignFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "input/printer.h"
#include "options/numberText.h"
#include "results/resultsFolder.h"
#include "results/storedFile.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

const std::string byteOrderMark = "\xEF\xBB\xBF";

struct word {
    std::string text;
    int column;  // from 1
};

// "  a1\tdir 3" gives {"a1",3}, {"dir",6}, {"3",10}: each column is the start index plus one.
std::vector<word> splitBlanks(const std::string& line) {
    std::vector<word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return words;
}

// Names become folder and file names of the outputs, so they stay portable
// and cannot climb out of the output folder.
bool isSafeName(const std::string& name) {
    // As path components these two names would mean the output folder itself or its parent. Other
    // dotted names such as "a..b" stay a single component.
    if (name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

class lineChecker {
public:
    lineChecker(const std::string& path, int line) : m_path(path), m_line(line) {}

    [[noreturn]] void fail(int column, const std::string& what) const {
        printer::fatalMessage("FATAL ERROR: " + m_path + ":" + std::to_string(m_line) + ":" +
                              std::to_string(column) + ": " + what + ". Exiting kelvaPost.x");
    }

    // Accepts 0 up to hoursPerYear inclusive. numberText::decimal yields no value for any text it
    // does not accept.
    double hours(const word& w) const {
        // Plain decimal only: no hexadecimal, no "inf", nothing that overflows when converted.
        const std::optional<double> value = numberText::decimal(w.text);
        if (!value) fail(w.column, "the hours per year \"" + w.text + "\" are not a decimal number");
        if (*value < 0.0) fail(w.column, "the hours per year " + w.text + " are negative");
        if (*value > campaignFile::hoursPerYear)
            fail(w.column, "the hours per year " + w.text + " are more than a year (8766 h)");
        return *value;
    }

    // longestMade: the longest output name made of the name, as a stand-in of the same length.
    void name(const word& w, const char* what, const std::string& longestMade) const {
        if (!isSafeName(w.text))
            fail(w.column, std::string("the ") + what + " \"" + w.text +
                               "\" may hold only letters, digits, '_', '-' and '.'");
        // With nameLimit 255 and temporaryExtra 18, a made name may take at most 237 bytes. That
        // leaves room for the temporary file written beside it.
        if (longestMade.size() + campaignFile::temporaryExtra > campaignFile::nameLimit)
            fail(w.column, std::string("the ") + what + " of " + std::to_string(w.text.size()) +
                               " bytes makes the output name " + longestMade + ", longer than the " +
                               std::to_string(campaignFile::nameLimit - campaignFile::temporaryExtra) +
                               " bytes a file name can take here");
    }

private:
    // Refers to the caller's path string, so that string must outlive the checker. In read and
    // checkGroupNames the checker lives only within one loop pass.
    const std::string& m_path;
    int m_line;
};

const char* columnNames[] = {"name", "folder", "hours", "group"};

// The longest name a group makes beside the cable's name.
std::string groupOutputName(const std::string& cable, const std::string& group) {
    // This is the longest name a group contributes to, so checking it covers the shorter output
    // names.
    return cable + "_extremes_" + group + ".dat";
}

// A case's partial results folder is cases/<name>; its files have short fixed names.
std::string caseOutputName(const std::string& name) { return name; }

void warnOfTotals(const campaignFile& file) {
    // Duplicate folders are compared after lexical normalisation, so "a/./b" and "a/b" match. Both
    // this test and the hours total only warn.
    double total = 0.0;
    std::map<std::string, int> lineOfFolder;
    for (const campaignCase& c : file.cases()) {
        total += c.hours;
        const auto [first, isNew] = lineOfFolder.emplace(c.folder, c.line);
        if (!isNew)
            std::cout << "WARNING: " << file.path() << ": lines " << first->second << " and " << c.line
                      << " both list the results folder " << c.folder << "." << std::endl;
    }
    if (total > campaignFile::hoursPerYear)
        std::cout << "WARNING: " << file.path() << ": the hours per year of all cases add up to " << total
                  << ", more than a year (8766 h)." << std::endl;
}

}  // namespace

campaignFile campaignFile::read(const std::string& path) {
    // Only a regular file is opened: a FIFO would wait for a writer that never comes.
    const std::string problem = storedFile::problem(path);
    if (!problem.empty())
        printer::fatalMessage("FATAL ERROR: Could not read the campaign file " + path + ": " + problem + ".");
    std::ifstream in(path, std::ios::binary);
    if (!in) printer::fatalMessage("FATAL ERROR: Could not read the campaign file " + path);
    campaignFile file;
    file.m_path = path;
    const fs::path base = fs::path(path).parent_path();
    std::set<std::string> names;
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        // The file is opened in binary mode, so CRLF line ends leave a '\r' that would otherwise
        // stick to the group name.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (lineNumber == 1 && text.rfind(byteOrderMark, 0) == 0) text.erase(0, byteOrderMark.size());
        const std::vector<word> words = splitBlanks(text);
        // Comments are recognised only when the first word starts with % or #, so a mark later on
        // the line is an ordinary word.
        if (words.empty() || words[0].text[0] == '%' || words[0].text[0] == '#') continue;
        const lineChecker check(path, lineNumber);
        // Here words.size() is 1 to 3, so columnNames names the first missing column. Three words
        // report "missing column group" at the column just past the line's end.
        if (words.size() < 4)
            check.fail(static_cast<int>(text.size()) + 1,
                       std::string("missing column ") + columnNames[words.size()] + " (expected: name folder hours group)");
        if (words.size() > 4) check.fail(words[4].column, "unexpected fifth column \"" + words[4].text + "\"");
        // The name is checked before its uniqueness. Repeats are exact byte matches, so "A1" and
        // "a1" are different cases.
        check.name(words[0], "case name", caseOutputName(words[0].text));
        if (!names.insert(words[0].text).second)
            check.fail(words[0].column, "the case name " + words[0].text + " is repeated");
        // A relative folder is resolved against the campaign file's folder: "runs/storm.txt" with
        // "seed1" gives "runs/seed1".
        const fs::path folder = fs::path(words[1].text).is_absolute() ? fs::path(words[1].text) : base / words[1].text;
        const std::string why = resultsFolder::problem(folder.string());
        // The folder check's text is quoted without its last character.
        if (!why.empty()) check.fail(words[1].column, folder.string() + " is not a results folder: " + why.substr(0, why.size() - 1));
        campaignCase c;
        c.name = words[0].text;
        // Stored in lexically normal form, so "runs/./seed1" becomes "runs/seed1". warnOfTotals
        // compares this form.
        c.folder = folder.lexically_normal().string();
        c.hours = check.hours(words[2]);
        // The shortest cable name is one byte; the merge checks again with the cables' own names.
        check.name(words[3], "group name", groupOutputName("c", words[3].text));
        c.group = words[3].text;
        c.line = lineNumber;
        c.groupColumn = words[3].column;
        file.m_cases.push_back(c);
    }
    // A file of only blank or comment lines holds no case.
    if (file.m_cases.empty()) printer::fatalMessage("FATAL ERROR: The campaign file " + path + " holds no case");
    warnOfTotals(file);
    return file;
}

void campaignFile::checkGroupNames(const std::vector<std::string>& cableNames) const {
    // Every case is checked against every cable, and the first name that is too long ends the run
    // at that case's line and group column.
    for (const campaignCase& c : m_cases)
        for (const std::string& cable : cableNames)
            lineChecker(m_path, c.line).name({c.group, c.groupColumn}, "group name", groupOutputName(cable, c.group));
}

std::vector<std::string> campaignFile::groups() const {
    // Groups come in first-seen order by linear search: cases in groups B, A, B give B, A.
    // campaignMerge::addIntervals takes group indices from this order.
    std::vector<std::string> groups;
    for (const campaignCase& c : m_cases)
        if (std::find(groups.begin(), groups.end(), c.group) == groups.end()) groups.push_back(c.group);
    return groups;
}

std::string campaignFile::outputFolder() const {
    // "runs/storm.txt" gives "runs/storm_campaign".
    const fs::path p(m_path);
    return (p.parent_path() / (p.stem().string() + "_campaign")).string();
}

std::string campaignFile::caseFolder(int k) const {
    // at throws std::out_of_range for a k outside the cases. "runs/storm_campaign/cases/A1" is a
    // typical result.
    return (fs::path(outputFolder()) / "cases" / m_cases.at(k).name).string();
}

}  // namespace kelva
