#include "design/designCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "output/markupText.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// NaN ranks above every number: an undetermined utilisation governs.
bool above(double a, double b) { return std::isnan(a) ? !std::isnan(b) : !std::isnan(b) && a > b; }

const char* resultOf(const designCheck::row& r) { return r.passes() ? "pass" : "FAIL"; }

std::string factorText(const char* state, const std::optional<designFile::factors>& f) {
    if (!f) return "";
    std::ostringstream out;
    out << "; " << state << " gammaMean " << f->mean << " gammaDyn " << f->dynamic;
    return out.str();
}

// A cell coloured from green (u = 0) through amber (u = 1) to red above 1.
std::string utilisationCell(double u) {
    const char* colour = std::isnan(u) || u > 1.0 ? "#f4b6b0" : u > 0.8 ? "#fbe3a6" : "#c8e6c2";
    return "<td class=\"utilisation\" style=\"background:" + std::string(colour) + "\">" + designCheck::number(u) +
           "</td>";
}

}  // namespace

std::string designCheck::number(double x) {
    if (std::isnan(x)) return "nan";
    std::ostringstream out;
    out << x;
    return out.str();
}

designCheck::row designCheck::stateRow(const std::string& line, const std::string& state, const candidate& c,
                                       const point& p) const {
    const designFile::factors& f = state == "als" ? *m_design.als() : *m_design.uls();
    row r{line, state, c.group, c.method, p.s, p.mean, p.max, p.max - p.mean, 0.0, m_design.strength(line), 0.0};
    r.design = designFile::designTension(f, p.mean, p.max);
    r.utilisation = r.design / r.strength;
    return r;
}

void designCheck::addState(const std::string& line, const std::string& state,
                           const std::vector<candidate>& candidates) {
    std::optional<row> worst;
    for (const candidate& c : candidates)
        for (const point& p : c.points) {
            row r = stateRow(line, state, c, p);
            if (!worst || above(r.utilisation, worst->utilisation)) worst = r;
        }
    if (worst) m_rows.push_back(*worst);
}

void designCheck::addFatigue(const std::string& line, const std::vector<double>& s,
                             const std::vector<double>& lifeYears, const std::string& group) {
    const designFile::fatigue& f = *m_design.fls();
    int j = -1;
    for (int i = 0; i < static_cast<int>(lifeYears.size()); ++i)
        if (j < 0 || above(f.dff * f.years / lifeYears[i], f.dff * f.years / lifeYears[j])) j = i;
    if (j < 0) return;
    m_rows.push_back({line, "fls", group, "rainflow", s[j], notANumber, notANumber, notANumber, notANumber,
                      notANumber, f.dff * f.years / lifeYears[j]});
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
        if (r.line == line && (!worst || above(r.utilisation, worst->utilisation))) worst = &r;
    return *worst;
}

std::string designCheck::table(const std::string& checked) const {
    std::ostringstream out;
    out << "% Design check of " << checked << " against " << m_design.path() << "\n";
    out << "% factors: capacity " << m_design.capacity() << factorText("uls", m_design.uls())
        << factorText("als", m_design.als());
    if (m_design.fls()) out << "; fls dff " << m_design.fls()->dff << " years " << m_design.fls()->years;
    out << "\n% lines:";
    const char* separator = " ";
    for (const auto& [cable, strength] : m_design.lines()) {
        out << separator << cable << " " << designFile::describe(strength);
        separator = "; ";
    }
    out << "\n% characteristic maxima for a duration of " << m_duration
        << " s; utilisation = (gammaMean*Tmean + gammaDyn*Tdyn) / Sc, Sc = capacity*MBS; fls: dff*years/life\n";
    out << "% line\tlimitState\tgroup\tmethod\ts[m]\tTmean[N]\tTmax[N]\tTdyn[N]\tTd[N]\tSc[N]\tutilisation\tresult\n";
    for (const row& r : m_rows)
        out << r.line << "\t" << r.limitState << "\t" << r.group << "\t" << r.method << "\t" << number(r.s) << "\t"
            << number(r.mean) << "\t" << number(r.max) << "\t" << number(r.dynamic) << "\t" << number(r.design)
            << "\t" << number(r.strength) << "\t" << number(r.utilisation) << "\t" << resultOf(r) << "\n";
    return out.str();
}

std::string designCheck::console() const {
    std::ostringstream out;
    for (const std::string& line : lines()) {
        const row& r = governing(line);
        out << "Design check of " << line << ": " << r.limitState << " utilisation " << number(r.utilisation)
            << " at s = " << number(r.s) << " m (group " << r.group << ", " << r.method << ")";
        if (r.limitState != "fls") out << ", Td " << number(r.design) << " N of Sc " << number(r.strength) << " N";
        out << ": " << resultOf(r) << "\n";
        if (std::isnan(r.utilisation))
            out << "WARNING: The utilisation of " << line << " could not be worked out at s = " << number(r.s)
                << " m (no characteristic maximum or life there, see the statistics tables), so it does not pass.\n";
    }
    const std::vector<std::string> failing = failingLines();
    const std::size_t count = lines().size();
    out << "Design check: " << count << (count == 1 ? " line, " : " lines, ");
    if (failing.empty()) return out.str() + "all pass\n";
    out << failing.size() << " fail:";
    for (std::size_t i = 0; i < failing.size(); ++i) out << (i ? ", " : " ") << failing[i];
    return out.str() + "\n";
}

std::string designCheck::html() const {
    std::string out = "<h2>Design check</h2>\n<p>Utilisation of every line in each limit state against " +
                      markupText::xml(m_design.path()) +
                      "; above 1 the line fails.</p>\n<table id=\"checkTable\">\n<tr>";
    for (const char* h : {"line", "limit state", "group", "method", "s [m]", "Tmean [N]", "Tmax [N]", "Tdyn [N]",
                          "Td [N]", "Sc [N]", "utilisation", "result"})
        out += std::string("<th>") + h + "</th>";
    out += "</tr>\n";
    for (const row& r : m_rows) {
        out += "<tr>";
        for (const std::string& cell : {r.line, r.limitState, r.group, r.method, number(r.s), number(r.mean),
                                        number(r.max), number(r.dynamic), number(r.design), number(r.strength)})
            out += "<td>" + markupText::xml(cell) + "</td>";
        out += utilisationCell(r.utilisation) + "<td>" + resultOf(r) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

int designCheck::exitStatus(bool strict) const {
    if (!strict) return 0;
    for (const row& r : m_rows)
        if (!r.passes()) return 3;
    return 0;
}

}  // namespace kelva
