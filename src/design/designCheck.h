// The design check of every line: its utilisation in each limit state (the
// design tension made of the mean and dynamic parts with the state's partial
// factors, over the characteristic strength), taken at the point and group
// where it is largest, and with fatigue the design fatigue factor times the
// service life over the shortest life. Fed with the figures of a folder or a
// campaign, it makes check.dat, the console lines, the report's section and
// the exit status a pipeline acts on.
#pragma once

#include <string>
#include <vector>

#include "design/designFile.h"

namespace kelva {

class designCheck {
public:
    // The mean and the characteristic maximum of the tension at one point, N.
    struct point {
        double s = 0.0;  // arc length, m
        double mean = 0.0;
        double max = 0.0;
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
        bool passes() const { return utilisation <= 1.0; }  // NaN does not pass
    };

    // duration: the target duration of the characteristic maxima, s.
    designCheck(const designFile& design, double duration) : m_design(design), m_duration(duration) {}

    // A line's row in a limit state: the largest utilisation over the
    // candidates' points. A point whose utilisation cannot be worked out
    // (no characteristic maximum) makes the row's utilisation NaN, at that
    // point: a check that could not be made is no pass.
    void addState(const std::string& line, const std::string& state, const std::vector<candidate>& candidates);
    // A line's fatigue row: life in years at every point (inf without damage).
    void addFatigue(const std::string& line, const std::vector<double>& s, const std::vector<double>& lifeYears,
                    const std::string& group);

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
    row stateRow(const std::string& line, const std::string& state, const candidate& c, const point& p) const;

    const designFile& m_design;
    double m_duration;
    std::vector<row> m_rows;
};

}  // namespace kelva
