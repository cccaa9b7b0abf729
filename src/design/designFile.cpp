/*
 * Reads a design file into the strengths, partial factors, capacity, fatigue figures and group
 * states that a design check uses. read splits each line into words that keep their 1-based
 * columns and passes each statement to take, which sends it to a parser that checks it and stores
 * it. Any error goes through fail, which never returns, so the parsers can use a value right after
 * checking it. Once every line has been read, requireStrengths runs, because a capacity statement
 * may come after the lines it scales. The require and warn methods check the stored file against
 * the cables and groups of the results and are called after read.
 */
#include "design/designFile.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "input/printer.h"
#include "options/numberText.h"
#include "output/escapedText.h"
#include "results/storedFile.h"

namespace kelva {

namespace {

// Statements a file may hold once each; a line per cable and a state per group.
const std::set<std::string> onceOnly = {"uls", "als", "capacity", "fls"};

}  // namespace

// The table is a function-local static, so it is built on the first call. Its order is the order
// in which an unknown-grade error lists the grades.
const std::vector<std::pair<std::string, double>>& designFile::chainGrades() {
    static const std::vector<std::pair<std::string, double>> grades = {
        {"R3", 0.0223}, {"R3S", 0.0249}, {"R4", 0.0274}, {"R4S", 0.0304}, {"R5", 0.0320}};
    return grades;
}

// The formula works with d in mm and gives kN, hence both factors of 1000. For R4 (0.0274) at
// 0.084 m: d = 84, 0.0274 * 7056 * (44 - 6.72) ≈ 7207.5 kN, so about 7.21e6 N. The bracket reaches
// 0 at d = 550 mm.
double designFile::chainMBS(double gradeFactor, double diameterMetres) {
    const double d = 1000.0 * diameterMetres;  // mm
    return 1000.0 * gradeFactor * d * d * (44.0 - 0.08 * d);
}

// Errors are reported as path:line:column. Callers count on this not returning.
void designFile::fail(const where& at, const std::string& what) const {
    printer::fatalMessage("FATAL ERROR: " + escapedText::of(m_path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                          ": " + what + ". Exiting kelvaPost.x");
}

// A word that is not a number, or is 0 or negative, ends the run. Only a positive value reaches
// the dereference.
double designFile::positive(const word& w, int line, const std::string& what) const {
    const std::optional<double> x = numberText::decimal(w.text);
    if (!x || *x <= 0.0) fail({line, w.column}, what + " must be a finite number above 0, not " + escapedText::quoted(w.text));
    return *x;
}

// With too few words, the error points just past the last word. For example, "capacity" at column
// 1 gives column 9, where the missing word would start. With too many, it points at the first
// extra word. The caller always passes at least one word.
void designFile::expectWords(const std::vector<word>& words, std::size_t count, int line,
                             const std::string& form) const {
    if (words.size() < count)
        fail({line, words.back().column + static_cast<int>(words.back().text.size())}, "expected " + form);
    if (words.size() > count) fail({line, words[count].column}, "unexpected " + escapedText::quoted(words[count].text) + " after " + form);
}

// The form takes the statement's own name, so the message says uls or als to match the line.
designFile::factors designFile::takeFactors(const std::vector<word>& words, int line) const {
    const std::string form = words[0].text + " <gammaMean> <gammaDyn>";
    expectWords(words, 3, line, form);
    return {positive(words[1], line, "gammaMean"), positive(words[2], line, "gammaDyn")};
}

// A chain line of five words has no corrosion. A sixth word other than "corrosion" is reported as
// unexpected after the five-word form. If it is "corrosion", exactly seven words are required. The
// negated comparison also rejects NaN, and c must stay below d so that d - c remains a positive
// diameter.
double designFile::takeCorrosion(const std::vector<word>& words, int line, double diameter) const {
    if (words.size() <= 5) return 0.0;
    if (words[5].text != "corrosion") expectWords(words, 5, line, "line <cable> chain <grade> <d>");
    expectWords(words, 7, line, "line <cable> chain <grade> <d> corrosion <c>");
    const std::optional<double> c = numberText::decimal(words[6].text);
    if (!c || !(*c >= 0.0 && *c < diameter))
        fail({line, words[6].column}, "the corrosion (m) must be a number of at least 0 and below the chain diameter " +
                                          escapedText::prefix(words[4].text) + " m, not " + escapedText::quoted(words[6].text));
    return *c;
}

designFile::lineStrength designFile::takeChain(const std::vector<word>& words, int line) const {
    // Only a short line is rejected here. Extra words are left to takeCorrosion.
    if (words.size() < 5) expectWords(words, 5, line, "line <cable> chain <grade> <d>");
    double factor = 0.0;
    std::string known;
    // Every factor in the table is non-zero, so a factor still 0 after the scan means the grade is
    // not in the table.
    for (const auto& [grade, c] : chainGrades()) {
        if (grade == words[3].text) factor = c;
        known += (known.empty() ? "" : ", ") + grade;
    }
    if (factor == 0.0) fail({line, words[3].column}, "unknown chain grade " + escapedText::quoted(words[3].text) + " (known: " + known + ")");
    const double d = positive(words[4], line, "the chain diameter (m)");
    // At 550 mm or more, 44 - 0.08 d is 0 or negative, so the MBS would not be positive.
    if (d >= 0.55) fail({line, words[4].column}, "a chain diameter of " + escapedText::prefix(words[4].text) + " m leaves no strength (the formula needs d below 550 mm)");
    const double c = takeCorrosion(words, line, d);
    // The strength at the end of the service life: the formula at the diameter left.
    return {words[3].text, d, c, chainMBS(factor, d - c)};
}

// Each branch records the column of the number that sets the strength: the chain diameter or the
// MBS. requireStrengths later points its error there.
void designFile::takeLine(const std::vector<word>& words, int line) {
    if (words.size() >= 3 && words[2].text == "chain") {
        m_lines[words[1].text] = takeChain(words, line);
        m_strengthWhere[words[1].text] = {line, words[4].column};
    } else if (words.size() >= 3 && words[2].text == "mbs") {
        // The fifth word is checked before the word count, so corrosion on an mbs line gets its
        // own message rather than a generic "unexpected".
        if (words.size() > 4 && words[4].text == "corrosion")
            fail({line, words[4].column}, "corrosion applies to a chain line; an mbs line gives the corroded MBS itself");
        expectWords(words, 4, line, "line <cable> mbs <N>");
        m_lines[words[1].text] = {"", 0.0, 0.0, positive(words[3], line, "the breaking strength (N)")};
        m_strengthWhere[words[1].text] = {line, words[3].column};
    } else {
        fail({line, words.size() >= 3 ? words[2].column : words[0].column}, "expected line <cable> chain <grade> <d> or line <cable> mbs <N>");
    }
}

// A line statement for a cable that already has one fails at the cable word. The cable's position
// is recorded only after takeLine succeeds, and that requires at least three words.
void designFile::take(const std::vector<word>& words, int line) {
    const std::string& what = words[0].text;
    if (what == "line") {
        if (words.size() >= 2 && m_lineWhere.count(words[1].text))
            fail({line, words[1].column}, "cable " + escapedText::prefix(words[1].text) + " has a line already (line " +
                                              std::to_string(m_lineWhere.at(words[1].text).line) + ")");
        takeLine(words, line);
        m_lineWhere[words[1].text] = {line, words[1].column};
    } else if (what == "uls" || what == "als") {
        if ((what == "uls" ? m_uls : m_als)) fail({line, words[0].column}, "the statement " + what + " is repeated");
        (what == "uls" ? m_uls : m_als) = takeFactors(words, line);
    } else if (what == "capacity") {
        expectWords(words, 2, line, "capacity <k>");
        m_capacity = positive(words[1], line, "the capacity factor");
    } else if (what == "fls") {
        if (m_fls) fail({line, words[0].column}, "the statement fls is repeated");
        expectWords(words, 3, line, "fls <dff> <years>");
        m_fls = fatigue{positive(words[1], line, "the design fatigue factor"), positive(words[2], line, "the service life (years)")};
    } else if (what == "state") {
        // state is not in onceOnly because each group may have one state. A second state for the
        // same group is caught here instead.
        expectWords(words, 3, line, "state <group> uls|als");
        if (words[2].text != "uls" && words[2].text != "als")
            fail({line, words[2].column}, "the limit state must be uls or als, not " + escapedText::quoted(words[2].text));
        if (m_stateWhere.count(words[1].text)) fail({line, words[1].column}, "group " + escapedText::prefix(words[1].text) + " has a state already");
        m_states[words[1].text] = words[2].text;
        m_stateWhere[words[1].text] = {line, words[1].column};
    } else {
        fail({line, words[0].column}, "unknown statement " + escapedText::quoted(what) + " (expected line, uls, als, capacity, fls or state)");
    }
}

// The file is opened in binary mode, so a carriage return stays in each line. The tokenizer treats
// it as a blank.
designFile designFile::read(const std::string& path) {
    designFile d;
    d.m_path = path;
    storedFile::require(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) printer::fatalMessage("FATAL ERROR: Could not read the design file " + escapedText::of(path) + ". Exiting kelvaPost.x");
    std::set<std::string> seen;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.replace(0, 3, "   ");
        std::vector<word> words;
        for (std::size_t i = 0; i < text.size();) {
            if (std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            // A % or # at the start of a word ends the line. Because find_first_of also stops at
            // them, "uls 1.1 1.3#x" gives words at columns 1, 5 and 9 and then stops.
            if (text[i] == '%' || text[i] == '#') break;
            const std::size_t end = text.find_first_of(" \t\r\v\f%#", i);
            words.push_back({text.substr(i, end == std::string::npos ? std::string::npos : end - i), static_cast<int>(i) + 1});
            i = end == std::string::npos ? text.size() : end;
        }
        if (words.empty()) continue;
        // A repeated uls, als, capacity or fls is rejected at the second statement's first word
        // before it is parsed.
        if (onceOnly.count(words[0].text) && !seen.insert(words[0].text).second)
            d.fail({line, words[0].column}, "the statement " + words[0].text + " is repeated");
        d.take(words, line);
    }
    d.requireStrengths();
    return d;
}

// A strength that a double cannot hold (1e308 N times a capacity of 10, a
// chain so thin that its MBS is 0 N) would give a utilisation of 0 or
// infinity instead of a verdict.
void designFile::requireStrengths() const {
    for (const auto& [cable, strength] : m_lines) {
        const double mbs = strength.mbs;
        const double sc = m_capacity * mbs;
        if (std::isfinite(sc) && sc > 0.0) continue;
        std::ostringstream what;
        what << "the characteristic strength of cable " << escapedText::prefix(cable) << " (capacity " << m_capacity
             << " x MBS " << mbs << " N = " << sc << " N) must be a finite number above 0";
        fail(m_strengthWhere.at(cable), what.str());
    }
}

// Each line must name a cable in the results, and the error points at that line. Each result cable
// must also have a line. A missing line has no position in the file, so that error gives only the
// path.
void designFile::requireCables(const std::vector<std::string>& cables) const {
    for (const auto& [cable, at] : m_lineWhere) {
        bool known = false;
        for (const std::string& c : cables) known = known || c == cable;
        if (!known) fail(at, "there is no cable " + escapedText::prefix(cable) + " in the results");
    }
    for (const std::string& c : cables)
        if (!m_lines.count(c))
            printer::fatalMessage("FATAL ERROR: " + escapedText::of(m_path) + ": no line statement for cable " + c +
                                  " (line " + c + " chain <grade> <d>, or line " + c + " mbs <N>). Exiting kelvaPost.x");
}

// Only unknown groups are rejected. A campaign group without a state statement is checked in uls
// by stateOf.
void designFile::requireGroups(const std::vector<std::string>& groups) const {
    for (const auto& [group, at] : m_stateWhere) {
        bool known = false;
        for (const std::string& g : groups) known = known || g == group;
        if (!known) fail(at, "there is no group " + escapedText::prefix(group) + " in the campaign");
    }
}

void designFile::requireStatements(bool withFatigue) const {
    if (!m_uls && !m_als)
        printer::fatalMessage("FATAL ERROR: " + escapedText::of(m_path) +
                              ": no uls or als statement; a design check needs the partial factors of a limit state. "
                              "Exiting kelvaPost.x");
    if (withFatigue && !m_fls)
        printer::fatalMessage("FATAL ERROR: " + escapedText::of(m_path) +
                              ": no fls statement; the fatigue check needs fls <dff> <years>. Exiting kelvaPost.x");
}

// A file with only an als statement still fails here for any group without a state, because that
// group defaults to uls.
void designFile::requireStates(const std::vector<std::string>& groups) const {
    for (const std::string& g : groups) {
        const std::string state = stateOf(g);
        if (state == "uls" ? m_uls.has_value() : m_als.has_value()) continue;
        printer::fatalMessage("FATAL ERROR: " + escapedText::of(m_path) + ": no " + state + " statement, but group " + g +
                              " is checked in " + state + " (" + state + " <gammaMean> <gammaDyn>). Exiting kelvaPost.x");
    }
}

// This only warns and does not end the run. Warnings come in group-name order because the map is
// ordered.
void designFile::warnStatesIgnored() const {
    for (const auto& [group, at] : m_stateWhere)
        std::cout << "WARNING: " << escapedText::of(m_path) << ":" << at.line << ":" << at.column << ": the state of group "
                  << escapedText::prefix(group)
                  << " is ignored: a results folder has no groups and is checked in every limit state the file gives."
                  << std::endl;
}

// The chain part is written only when a grade is present, that is, for chain lines. Numbers use
// the stream's default formatting.
std::string designFile::describe(const lineStrength& line) {
    std::ostringstream out;
    if (!line.grade.empty())
        out << "chain " << line.grade << " d " << line.diameter << " m corrosion " << line.corrosion << " m ";
    out << "MBS " << line.mbs << " N";
    return out.str();
}

// For example, with gammaMean 1.1, gammaDyn 1.5, a mean of 2e6 N and a maximum of 3e6 N: 2.2e6 +
// 1.5e6 = 3.7e6 N.
double designFile::designTension(const factors& f, double mean, double characteristicMax) {
    return f.mean * mean + f.dynamic * (characteristicMax - mean);
}

// Any group without a state statement, including a folder's "-", is checked in uls.
std::string designFile::stateOf(const std::string& group) const {
    const auto s = m_states.find(group);
    return s == m_states.end() ? "uls" : s->second;
}

}  // namespace kelva
