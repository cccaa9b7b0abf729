/*
 * Collects rows for each line: per limit state the worst row over the candidate points, and for
 * fatigue the row of the shortest life. Alongside the rows it keeps counts of NaN values left out
 * and the largest miss of each line's tail fit. addState and addFatigue fill the shared row list
 * and these maps. addFatigue reads the left-out counts the limit states already noted, so for a
 * given line it belongs after them. The same rows are then written as a tab-separated table, as
 * console text and as an HTML table, and they also decide the exit status.
 */
#include "design/designCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "output/escapedText.h"
#include "output/markupText.h"

namespace kelva {

namespace {

constexpr double notANumber = designCheck::notANumber;

// NaN ranks above every number: an undetermined utilisation governs.
bool above(double a, double b) { return std::isnan(a) ? !std::isnan(b) : !std::isnan(b) && a > b; }

// A line that broke in the simulation governs whatever the fits say; then a
// row that does not pass; then the larger utilisation.
bool worse(const designCheck::row& a, const designCheck::row& b) {
    if (a.broken() != b.broken()) return a.broken();
    if (a.passes() != b.passes()) return !a.passes();
    return above(a.utilisation, b.utilisation);
}

std::string factorText(const char* state, const std::optional<designFile::factors>& f) {
    // A state without factors adds nothing to the header line.
    if (!f) return "";
    std::ostringstream out;
    out << "; " << state << " gammaMean " << f->mean << " gammaDyn " << f->dynamic;
    return out.str();
}

const char* noteOf(const designCheck::row& r) { return r.weak() ? "weak" : "-"; }

// The cells of a row, as check.dat and the report write them.
std::vector<std::string> cellsOf(const designCheck::row& r) {
    using n = designCheck;
    return {r.line, r.limitState, r.group, r.method, n::number(r.s), n::number(r.mean), n::number(r.max),
            n::number(r.observed), n::number(r.dynamic), n::number(r.design), n::number(r.strength),
            n::number(r.utilisation), r.result(), noteOf(r)};
}

constexpr const char* fatigueSkipped = "FLS not checked: -fatigue was not given";

constexpr const char* columnNames[] = {"line", "limitState", "group", "method", "s[m]", "Tmean[N]", "Tmax[N]",
                                       "Tobs[N]", "Tdyn[N]", "Td[N]", "Sc[N]", "utilisation", "result", "note"};
// The cells the report colours.
constexpr std::size_t utilisationColumn = 11;
constexpr std::size_t noteColumn = 13;

// A cell coloured from green (u = 0) through amber (u = 1) to red above 1.
std::string utilisationCell(double u) {
    // NaN and anything above 1 take the failing colour, 0.8 < u <= 1 the amber one, and the rest
    // the passing colour; u = 0.9 is amber.
    const char* colour = std::isnan(u) || u > 1.0 ? "#f4b6b0" : u > 0.8 ? "#fbe3a6" : "#c8e6c2";
    return "<td class=\"utilisation\" style=\"background:" + std::string(colour) + "\">" + designCheck::number(u) +
           "</td>";
}

}  // namespace

const char* designCheck::row::result() const {
    // Written as !(u <= 1) so that a NaN utilisation fails; u = 1 still passes when the row is
    // complete and not broken.
    if (!(utilisation <= 1.0) || broken()) return "FAIL";
    return incomplete() ? "incomplete" : "pass";
}

std::string designCheck::number(double x) {
    if (std::isnan(x)) return "nan";
    std::ostringstream out;
    // Default stream formatting uses six significant digits, so 1234567.8 prints as 1.23457e+06.
    out << x;
    return out.str();
}

designCheck::row designCheck::stateRow(const std::string& line, const std::string& state, const candidate& c,
                                       const point& p) const {
    // Any state other than als uses the uls factors; the chosen factors must exist in the design
    // file, since the optional is dereferenced.
    const designFile::factors& f = state == "als" ? *m_design.als() : *m_design.uls();
    row r;
    r.line = line;
    r.limitState = state;
    r.group = c.group;
    r.method = c.method;
    r.s = p.s;
    r.mean = p.mean;
    r.max = p.max;
    // The dynamic part is the maximum above the mean: a mean of 400 and a max of 700 give 300.
    r.dynamic = p.max - p.mean;
    r.strength = m_design.strength(line);
    r.design = designFile::designTension(f, p.mean, p.max);
    // Td 800 N against Sc 1000 N gives a utilisation of 0.8.
    r.utilisation = r.design / r.strength;
    r.observed = p.observed;
    r.peaks = p.peaks;
    return r;
}

void designCheck::noteTail(const std::string& line, const candidate& c, const point& p) {
    // Only a recorded maximum strictly above the fitted tail counts; a NaN on either side is
    // skipped.
    if (!(p.recorded > p.tail)) return;
    const auto known = m_tailMisses.find(line);
    // Per line only the largest excess is kept: excesses of 50 N and then 30 N leave the 50 N
    // entry.
    if (known != m_tailMisses.end() && !(p.recorded - p.tail > known->second.recorded - known->second.tail)) return;
    m_tailMisses[line] = {c.group, p.s, p.recorded, p.tail};
}

void designCheck::noteLeftOut(const std::string& line, const std::string& group, std::size_t point, long count) {
    // Keyed by line, group and point index; a repeated key overwrites the count instead of adding
    // to it.
    if (count > 0) m_leftOut[{line, group, point}] = count;
}

void designCheck::addState(const std::string& line, const std::string& state,
                           const std::vector<candidate>& candidates) {
    std::optional<row> worst;
    long leftOut = 0;
    for (const candidate& c : candidates)
        for (std::size_t j = 0; j < c.points.size(); ++j) {
            const point& p = c.points[j];
            row r = stateRow(line, state, c, p);
            // Every point of every candidate competes, so one row per state survives; leftOut sums
            // the losses of all points, not just those of the kept row.
            if (!worst || worse(r, *worst)) worst = r;
            leftOut += p.leftOut;
            noteLeftOut(line, c.group, j, p.leftOut);
            noteTail(line, c, p);
        }
    // No candidates, or no points, leave the state without a row.
    if (!worst) return;
    worst->leftOut = leftOut;
    m_rows.push_back(*worst);
}

void designCheck::addFatigue(const std::string& line, const std::vector<double>& s,
                             const std::vector<double>& lifeYears, const std::string& group,
                             const std::vector<long>& leftOut) {
    const designFile::fatigue& f = *m_design.fls();
    // The limit states judged the same values of the line and have counted
    // what was left out of them (in a campaign, group by group).
    const bool counted = leftOutOf(line) > 0;
    int j = -1;
    long lost = 0;
    for (int i = 0; i < static_cast<int>(lifeYears.size()); ++i) {
        // The governing life has the largest dff*years/life: dff 3, years 20 and lives 100 and 30
        // give 0.6 and 2, so j is 1.
        if (j < 0 || above(f.dff * f.years / lifeYears[i], f.dff * f.years / lifeYears[j])) j = i;
        // leftOut may be shorter than lifeYears; the entries it lacks count as none.
        if (i < static_cast<int>(leftOut.size())) {
            lost += leftOut[i];
            if (!counted) noteLeftOut(line, group, static_cast<std::size_t>(i), leftOut[i]);
        }
    }
    if (j < 0) return;
    row r;
    r.line = line;
    r.limitState = "fls";
    r.group = group;
    r.method = "rainflow";
    // s must hold an entry for every life index.
    r.s = s[j];
    // Fatigue rows carry no tensions, so these cells read nan in every output.
    r.mean = r.max = r.dynamic = r.design = r.strength = notANumber;
    r.utilisation = f.dff * f.years / lifeYears[j];
    r.leftOut = lost;
    m_rows.push_back(r);
}

std::vector<std::string> designCheck::lines() const {
    std::vector<std::string> names;
    for (const row& r : m_rows)
        if (std::find(names.begin(), names.end(), r.line) == names.end()) names.push_back(r.line);
    return names;
}

std::vector<std::string> designCheck::failingLines() const {
    std::vector<std::string> failing;
    for (const std::string& line : lines())
        if (!governing(line).passes()) failing.push_back(line);
    return failing;
}

const designCheck::row& designCheck::governing(const std::string& line) const {
    const row* worst = nullptr;
    for (const row& r : m_rows)
        if (r.line == line && (!worst || worse(r, *worst))) worst = &r;
    // Callers pass names taken from lines(), so a matching row exists.
    return *worst;
}

long designCheck::leftOutOf(const std::string& line) const {
    long count = 0;
    for (const auto& [where, n] : m_leftOut)
        if (std::get<0>(where) == line) count += n;
    return count;
}

std::string designCheck::leftOutText() const {
    std::ostringstream out;
    long total = 0;
    for (const auto& [where, n] : m_leftOut) total += n;
    out << "NaN values left out: " << total;
    std::string by;
    for (const std::string& line : lines())
        if (const long n = leftOutOf(line); n > 0) by += (by.empty() ? "" : ", ") + line + " " + std::to_string(n);
    if (!by.empty()) out << " (" << by << ")";
    out << "; a row judged on points that lost values is incomplete, which does not pass";
    return out.str();
}

std::string designCheck::table(const std::string& checked) const {
    std::ostringstream out;
    out << "% Design check of " << escapedText::of(checked) << " against " << escapedText::of(m_design.path()) << "\n";
    out << "% factors: capacity " << m_design.capacity() << factorText("uls", m_design.uls())
        << factorText("als", m_design.als());
    if (m_design.fls()) out << "; fls dff " << m_design.fls()->dff << " years " << m_design.fls()->years;
    out << "\n% lines:";
    const char* separator = " ";
    for (const auto& [cable, strength] : m_design.lines()) {
        out << separator << escapedText::of(cable) << " " << designFile::describe(strength);
        separator = "; ";
    }
    out << "\n% characteristic maxima for a duration of " << m_duration
        << " s; utilisation = (gammaMean*Tmean + gammaDyn*Tdyn) / Sc, Sc = capacity*MBS; fls: dff*years/life; "
           "Tobs: the largest recorded tension, which fails the row above Sc\n";
    out << "% " << leftOutText() << "; note weak: the characteristic maximum rests on fewer than " << fewPeaks
        << " peaks\n";
    if (m_fatigueSkipped) out << "% " << fatigueSkipped << "\n";
    out << "%";
    // Iterating the array itself lets the pointer comparison find the first name; it is preceded
    // by a space after the %, and every later name by a tab.
    for (const char* name : columnNames) out << (name == columnNames[0] ? " " : "\t") << name;
    out << "\n";
    for (const row& r : m_rows) {
        const std::vector<std::string> cells = cellsOf(r);
        for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "\t" : "") << cells[i];
        out << "\n";
    }
    return out.str();
}

// The warnings on one row: a broken line, values left out, a weak maximum.
std::string designCheck::warnings(const row& r) const {
    std::ostringstream out;
    const std::string what = "The " + r.limitState + " row of " + r.line;
    // The three warnings are independent, so one row can print all of them.
    if (r.broken())
        out << "WARNING: The largest recorded tension of " << r.line << " at s = " << number(r.s) << " m, "
            << number(r.observed) << " N, exceeds Sc " << number(r.strength)
            << " N: the line broke in the simulation, so it fails whatever the fit says.\n";
    if (r.incomplete())
        out << "WARNING: " << what << " was judged on points that lost " << r.leftOut
            << " NaN values, so it is incomplete and does not pass.\n";
    if (r.weak())
        out << "WARNING: " << what << " rests on only " << r.peaks << " peaks at s = " << number(r.s)
            << " m (fewer than " << fewPeaks << "): its characteristic maximum is weak.\n";
    return out.str();
}

std::string designCheck::console() const {
    std::ostringstream out;
    for (const std::string& line : lines()) {
        const row& r = governing(line);
        out << "Design check of " << line << ": " << r.limitState << " utilisation " << number(r.utilisation)
            << " at s = " << number(r.s) << " m (group " << r.group << ", " << r.method << ")";
        // Fatigue rows carry NaN tensions, so Td and Sc are left off for them.
        if (r.limitState != "fls") out << ", Td " << number(r.design) << " N of Sc " << number(r.strength) << " N";
        out << ": " << r.result() << "\n";
        if (std::isnan(r.utilisation))
            out << "WARNING: The utilisation of " << line << " could not be worked out at s = " << number(r.s)
                << " m (no characteristic maximum or life there, see the statistics tables), so it does not pass.\n";
        // Every row of the line is warned about, not only the governing one.
        for (const row& each : m_rows)
            if (each.line == line) out << warnings(each);
        if (const auto miss = m_tailMisses.find(line); miss != m_tailMisses.end())
            out << "WARNING: The largest recorded tension of " << line << " at s = " << number(miss->second.s)
                << " m" << (miss->second.group == "-" ? "" : " (group " + miss->second.group + ")") << ", "
                << number(miss->second.recorded) << " N, lies above " << number(miss->second.tail)
                << " N, the 0.99 quantile of the largest peak its fit gives for the record's own duration: the fit "
                   "misses the tail (a snatch, or a broken seed); see docs/check.md.\n";
    }
    if (m_fatigueSkipped) out << fatigueSkipped << "\n";
    const std::vector<std::string> failing = failingLines();
    const std::size_t count = lines().size();
    out << "Design check: " << count << (count == 1 ? " line, " : " lines, ");
    // With no failing lines the summary ends in "all pass"; otherwise the failing lines follow the
    // count, comma-separated, as in "2 lines, 1 fail: lineB".
    if (failing.empty()) return out.str() + "all pass\n";
    out << failing.size() << " fail:";
    for (std::size_t i = 0; i < failing.size(); ++i) out << (i ? ", " : " ") << failing[i];
    return out.str() + "\n";
}

std::string designCheck::html() const {
    std::string out = "<h2>Design check</h2>\n<p>Utilisation of every line in each limit state against " +
                      markupText::xml(m_design.path()) + "; above 1 the line fails. " +
                      markupText::xml(leftOutText()) + ".</p>\n" +
                      (m_fatigueSkipped ? std::string("<p id=\"flsSkipped\">") + fatigueSkipped + ".</p>\n" : "") +
                      "<table id=\"checkTable\">\n<tr>";
    for (const char* h : columnNames) out += std::string("<th>") + h + "</th>";
    out += "</tr>\n";
    for (const row& r : m_rows) {
        const std::vector<std::string> cells = cellsOf(r);
        out += r.weak() ? "<tr class=\"weak\">" : "<tr>";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Only the utilisation and note cells are coloured; every other cell is escaped for
            // markup.
            if (i == utilisationColumn)
                out += utilisationCell(r.utilisation);
            else if (i == noteColumn && r.weak())
                out += "<td class=\"note\" style=\"background:#fbe3a6\">weak</td>";
            else
                out += "<td>" + markupText::xml(cells[i]) + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

int designCheck::exitStatus(bool strict) const {
    // Without strict the status is always 0; with it, any failing row of any state, not only a
    // governing one, gives 3.
    if (!strict) return 0;
    for (const row& r : m_rows)
        if (!r.passes()) return 3;
    return 0;
}

}  // namespace kelva
