// A T-N curve N(S) = aD * S^-m: the number of cycles of nominal stress range
// S (MPa) that a mooring component endures. Either one of the named curves of
// mooring chain and wire rope, or a pair (aD,m) given by the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelva {

class tnCurve {
public:
    tnCurve(std::string name, double aD, double m);

    // A curve name or a pair such as (6e10,3); nothing when the text is
    // neither a known name nor a pair of positive finite numbers.
    static std::optional<tnCurve> parse(const std::string& text);
    // The named curves, in the order they are listed for the user.
    static const std::vector<tnCurve>& named();
    // The curve used when none is given.
    static const tnCurve& standard();

    const std::string& name() const { return m_name; }  // "(aD,m)" for a given pair
    double aD() const { return m_aD; }
    double m() const { return m_m; }
    // "chain-studless (aD 6e+10, m 3)", as the table headers say it.
    std::string describe() const;

private:
    std::string m_name;
    double m_aD;
    double m_m;
};

}  // namespace kelva
