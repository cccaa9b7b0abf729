// The design file of a design check: the strength of every line, the partial
// safety factors of the limit states, the capacity factor, the fatigue
// design factor and service life, and the limit state of each campaign group.
// A text file, one statement a line, words separated by blanks, `%` or `#`
// starting a comment; every error names the file, line and column and ends
// the run before anything is written.
//   line <cable> chain <grade> <d> [corrosion <c>]
//                                    MBS of a studless chain of nominal diameter d (m),
//                                    at d - c when c (m) of it is lost over the service life
//   line <cable> mbs <N>             MBS given directly (N)
//   uls <gammaMean> <gammaDyn>       partial factors of the ultimate limit state
//   als <gammaMean> <gammaDyn>       partial factors of the accidental limit state
//   capacity <k>                     characteristic strength = k * MBS (default 1)
//   fls <dff> <years>                design fatigue factor and service life
//   state <group> uls|als            the limit state a campaign group is checked in (default uls)
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelva {

class designFile {
public:
    struct factors {
        double mean = 0.0;     // gamma on the mean tension
        double dynamic = 0.0;  // gamma on the dynamic tension
    };
    struct fatigue {
        double dff = 0.0;
        double years = 0.0;
    };

    // Reads and checks the statements; a fault ends the run naming file, line and column.
    static designFile read(const std::string& path);

    // Every cable needs a line and every line a cable; ends the run naming what is missing or unknown.
    void requireCables(const std::vector<std::string>& cables) const;
    // A state for a group that is not in the campaign ends the run.
    void requireGroups(const std::vector<std::string>& groups) const;
    // A check needs uls or als; with fatigue, fls too.
    void requireStatements(bool withFatigue) const;
    // Every group is checked in a limit state whose factors are given.
    void requireStates(const std::vector<std::string>& groups) const;

    // On a results folder, which has no groups: a warning for every state statement.
    void warnStatesIgnored() const;

    // Minimum breaking strength of a chain, N: c * d^2 * (44 - 0.08 d) kN with d in mm.
    static double chainMBS(double gradeFactor, double diameterMetres);
    // T_d = gammaMean * T_mean + gammaDyn * (T_max,c - T_mean), N.
    static double designTension(const factors& f, double mean, double characteristicMax);
    // The grades a chain line may name, with their factors c.
    static const std::vector<std::pair<std::string, double>>& chainGrades();

    // How a line's strength was given: a chain's grade, diameter and corrosion, or the MBS itself.
    struct lineStrength {
        std::string grade;       // empty for an mbs line
        double diameter = 0.0;   // nominal, m; 0 for an mbs line
        double corrosion = 0.0;  // diameter lost, m
        double mbs = 0.0;        // N, at the corroded diameter
    };

    const std::string& path() const { return m_path; }
    double mbs(const std::string& cable) const { return m_lines.at(cable).mbs; }
    const std::map<std::string, lineStrength>& lines() const { return m_lines; }
    // "chain R4 d 0.084 m corrosion 0.004 m MBS 5.9e+06 N", or "MBS 6.5e+06 N" for an mbs line.
    static std::string describe(const lineStrength& line);
    // Characteristic strength S_c = capacity * MBS.
    double strength(const std::string& cable) const { return m_capacity * mbs(cable); }
    double capacity() const { return m_capacity; }
    const std::optional<factors>& uls() const { return m_uls; }
    const std::optional<factors>& als() const { return m_als; }
    const std::optional<fatigue>& fls() const { return m_fls; }
    // "uls" or "als" for a campaign group; groups not named are checked in ULS.
    std::string stateOf(const std::string& group) const;

private:
    struct where {
        int line = 0;
        int column = 0;
    };
    struct word {
        std::string text;
        int column = 0;  // from 1
    };

    [[noreturn]] void fail(const where& at, const std::string& what) const;
    double positive(const word& w, int line, const std::string& what) const;
    void take(const std::vector<word>& words, int line);
    void takeLine(const std::vector<word>& words, int line);
    lineStrength takeChain(const std::vector<word>& words, int line) const;
    double takeCorrosion(const std::vector<word>& words, int line, double diameter) const;
    factors takeFactors(const std::vector<word>& words, int line) const;
    void requireStrengths() const;
    void expectWords(const std::vector<word>& words, std::size_t count, int line, const std::string& form) const;

    std::string m_path;
    std::map<std::string, lineStrength> m_lines;  // by cable
    std::map<std::string, where> m_lineWhere;   // where each cable's line stands
    std::map<std::string, where> m_strengthWhere;  // where each line's MBS or chain diameter stands
    std::map<std::string, std::string> m_states;  // by group
    std::map<std::string, where> m_stateWhere;
    double m_capacity = 1.0;
    std::optional<factors> m_uls;
    std::optional<factors> m_als;
    std::optional<fatigue> m_fls;
};

}  // namespace kelva
