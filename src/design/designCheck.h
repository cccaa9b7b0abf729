// The design check of every line: its utilisation in each limit state (the
// design tension made of the mean and dynamic parts with the state's partial
// factors, over the characteristic strength), taken at the point and group
// where it is largest, and with fatigue the design fatigue factor times the
// service life over the shortest life. Fed with the figures of a folder or a
// campaign, it makes check.dat, the console lines, the report's section and
// the exit status a pipeline acts on.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "design/designFile.h"

namespace kelva {

class designCheck {
public:
    static constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

    // The figures of one point, N: the mean, the characteristic maximum and
    // what the record says of them.
    struct point {
        double s = 0.0;  // arc length, m
        double mean = 0.0;
        double max = 0.0;
        // The largest recorded tension; above S_c the line broke in the simulation.
        double observed = notANumber;
        // The recorded maximum of the record (in a campaign, of the seed) that
        // lies furthest above the 0.99 quantile of its fitted peaks for its own
        // duration, and that quantile: above it the fit misses the tail.
        double recorded = notANumber;
        double tail = notANumber;
        long leftOut = 0;  // NaN values left out of the figures
        long peaks = -1;   // the fewest peaks a fit behind max rests on; -1 when none does
    };
    // The figures of a line in one group (a campaign condition, or "-" for a
    // folder), with the method that gave the characteristic maxima.
    struct candidate {
        std::string group;
        std::string method;  // "gumbel" or "weibull"
        std::vector<point> points;
    };
    struct row {
        std::string line;
        std::string limitState;  // "uls", "als" or "fls"
        std::string group;
        std::string method;
        double s = 0.0;
        double mean = 0.0;      // N; NaN for fls
        double max = 0.0;       // N; NaN for fls
        double dynamic = 0.0;   // N; NaN for fls
        double design = 0.0;    // N; NaN for fls
        double strength = 0.0;  // N; NaN for fls
        double utilisation = 0.0;
        double observed = notANumber;  // N; NaN for fls
        long leftOut = 0;
        long peaks = -1;
        // The recorded tension is above the strength, whatever the fit says.
        bool broken() const { return observed > strength; }
        bool incomplete() const { return leftOut > 0; }
        bool weak() const { return peaks >= 0 && peaks < fewPeaks; }
        // NaN does not pass, nor does a check made without some of the values.
        bool passes() const { return utilisation <= 1.0 && !broken() && !incomplete(); }
        // "pass", "FAIL" or "incomplete".
        const char* result() const;
    };
    // Below this many peaks a characteristic maximum is weak, as the
    // short-term statistics warn.
    static constexpr long fewPeaks = 20;

    // duration: the target duration of the characteristic maxima, s.
    designCheck(const designFile& design, double duration) : m_design(design), m_duration(duration) {}

    // A line's row in a limit state: the largest utilisation over the
    // candidates' points, but a point whose recorded tension broke the line
    // before any other. A point whose utilisation cannot be worked out
    // (no characteristic maximum) makes the row's utilisation NaN, at that
    // point: a check that could not be made is no pass. A row is incomplete
    // when any point it was judged over lost values.
    void addState(const std::string& line, const std::string& state, const std::vector<candidate>& candidates);
    // A line's fatigue row: life in years at every point (inf without damage)
    // and the NaN values left out there (none when empty).
    void addFatigue(const std::string& line, const std::vector<double>& s, const std::vector<double>& lifeYears,
                    const std::string& group, const std::vector<long>& leftOut = {});

    // The run was made without -fatigue: a design file that asks for the
    // fatigue check (fls) is told, on the console, in check.dat and in the report,
    // that it was not made.
    void withoutFatigue() { m_fatigueSkipped = m_design.fls().has_value(); }

    const std::vector<row>& rows() const { return m_rows; }
    // The lines, in the order they were first added.
    std::vector<std::string> lines() const;
    std::vector<std::string> failingLines() const;
    // The row of the line with the largest utilisation (NaN first).
    const row& governing(const std::string& line) const;

    // check.dat: header lines naming the design file, the factors, the
    // duration and what was checked, then a row per line and limit state.
    std::string table(const std::string& checked) const;
    // The governing row of every line, then the closing line.
    std::string console() const;
    // The report's first section: the rows as a table coloured by utilisation.
    std::string html() const;
    // 3 when strict and any row fails, else 0.
    int exitStatus(bool strict) const;

    static std::string number(double x);

private:
    // Where a recorded maximum lies furthest above its tail quantile.
    struct tailMiss {
        std::string group;
        double s = 0.0;
        double recorded = 0.0;
        double tail = 0.0;
    };

    row stateRow(const std::string& line, const std::string& state, const candidate& c, const point& p) const;
    void noteTail(const std::string& line, const candidate& c, const point& p);
    void noteLeftOut(const std::string& line, const std::string& group, std::size_t point, long count);
    long leftOutOf(const std::string& line) const;
    std::string leftOutText() const;
    std::string warnings(const row& r) const;

    const designFile& m_design;
    double m_duration;
    std::vector<row> m_rows;
    bool m_fatigueSkipped = false;
    std::map<std::string, tailMiss> m_tailMisses;  // by line
    // NaN values left out, by line, group and point (its index), each point
    // counted once however many limit states judge it.
    std::map<std::tuple<std::string, std::string, std::size_t>, long> m_leftOut;
};

}  // namespace kelva
